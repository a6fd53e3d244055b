/*
 * Checks that registerCertificateFonts registers the font faces it finds under a resource folder
 * and returns a name for each face it could read. It also checks that certificateFont turns each
 * of those names into a QFont that resolves to the expected family and style. One test builds a
 * folder in a temporary directory with two copied faces, one damaged file and one absent file. The
 * other test registers the real resource folder and resolves each name from a data table.
 */
#include "qrcodes/core/certificate_fonts.h"

#include <QDir>
#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the path to the res folder inside the directory named by the DZ_SOURCE_DIR environment
// variable.
QString sourceRes() {
    return QDir(qEnvironmentVariable("DZ_SOURCE_DIR")).filePath("res");
}

} // namespace

class TestCertificateFonts : public QObject {
    Q_OBJECT
private:
    // Registered font files must outlive the test: the font database reads them lazily.
    QTemporaryDir res;

private slots:
    // A start must go on when a font file is damaged or missing: only the readable faces count.
    void unreadableFacesAreSkipped() {
        QVERIFY(res.isValid());
        const QString folder = res.filePath("fonts/Expletus_Sans");
        QVERIFY(QDir().mkpath(folder));
        const QDir source(QDir(sourceRes()).filePath("fonts/Expletus_Sans"));
        QVERIFY(QFile::copy(source.filePath("ExpletusSans-Regular.ttf"),
                            folder + "/ExpletusSans-Regular.ttf"));
        QVERIFY(QFile::copy(source.filePath("ExpletusSans-BoldItalic.ttf"),
                            folder + "/ExpletusSans-BoldItalic.ttf"));
        // The damaged Bold file and the absent Italic file leave only Regular and BoldItalic
        // readable, which is why the expected list holds just two names.
        QFile damaged(folder + "/ExpletusSans-Bold.ttf");
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a font");
        damaged.close();
        // ExpletusSans-Italic.ttf is missing.

        QCOMPARE(qrcodes::registerCertificateFonts(res.path()),
                 (QStringList{"Expletus_Sans", "Expletus_SansBI"}));
        // A folder that does not exist yields an empty list rather than an error.
        QCOMPARE(qrcodes::registerCertificateFonts(res.filePath("nowhere")), QStringList{});
    }

    void eachNameResolvesToItsFace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("style");
        QTest::newRow("regular") << "Expletus_Sans"
                                 << "Regular";
        QTest::newRow("bold") << "Expletus_SansBd"
                              << "Bold";
        QTest::newRow("italic") << "Expletus_SansIt"
                                << "Italic";
        QTest::newRow("bold italic") << "Expletus_SansBI"
                                     << "Bold Italic";
    }
    void eachNameResolvesToItsFace() {
        QFETCH(QString, name);
        QFETCH(QString, style);
        // Registration runs again for each data row; the real folder holds all four faces, so
        // every row expects four names.
        QCOMPARE(qrcodes::registerCertificateFonts(sourceRes()).size(), 4);
        const QFont font = qrcodes::certificateFont(name, 10);
        QCOMPARE(font.pointSizeF(), 10.0);
        // QRawFont reports the face the font database actually picked, so a name mapped to the
        // wrong face shows up as a wrong style name.
        const QRawFont resolved = QRawFont::fromFont(font);
        QCOMPARE(resolved.familyName(), "Expletus Sans");
        QCOMPARE(resolved.styleName(), style);
    }
};

QTEST_MAIN(TestCertificateFonts)
#include "tst_certificate_fonts.moc"
