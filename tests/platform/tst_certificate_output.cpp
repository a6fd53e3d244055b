#include "platform/desktop.h"
#include "platform/file_replace.h"
#include "platform/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Records what would reach the desktop instead of opening it.
struct RecordingOpener {
    QStringList addresses;
    platform::AddressOpener previous;
    RecordingOpener() {
        previous = platform::set_address_opener([this](const QString& address) {
            addresses << address;
            return true;
        });
    }
    ~RecordingOpener() { platform::set_address_opener(previous); }
};

} // namespace

class TestCertificateOutput : public QObject {
    Q_OBJECT
private:
    QTemporaryDir tmp;

private slots:
    void openFileHandsTheAbsoluteFileToTheDesktop() {
        RecordingOpener opener;
        const QString path = tmp.filePath("mit Leerzeichen/bescheinigung.pdf");
        QVERIFY(platform::open_file(path));
        QCOMPARE(opener.addresses.size(), 1);
        const QUrl url = QUrl::fromEncoded(opener.addresses[0].toUtf8(), QUrl::StrictMode);
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toLocalFile(), QFileInfo(path).absoluteFilePath());
    }

    // Mail clients read the attachment path literally: no percent-encoding.
    void mailAddressCarriesThePathUnencoded() {
        RecordingOpener opener;
        const QString path = tmp.filePath("Temp Ordner/bescheinigung.pdf");
        QVERIFY(platform::open_mail_with_attachment(path));
        QCOMPARE(opener.addresses, QStringList{"mailto:?attach=" + QDir::toNativeSeparators(path)});
    }

    void mailAddressOfARelativePathIsAbsolute() {
        QCOMPARE(platform::mail_attachment_address("bescheinigung.pdf"),
                 "mailto:?attach=" + QDir::toNativeSeparators(
                                         QDir::current().absoluteFilePath("bescheinigung.pdf")));
    }

    void tempFolderExists() {
        const QFileInfo folder(platform::user_temp_folder());
        QVERIFY(folder.isAbsolute());
        QVERIFY(folder.isDir());
    }

    void moveReplacesAnExistingFile() {
        const QString source = tmp.filePath("a.pdf"), target = tmp.filePath("b.pdf");
        write_file(source, "new");
        write_file(target, "old");
        QCOMPARE(platform::move_file_replacing(source, target), std::nullopt);
        QCOMPARE(read_file(target), "new");
        QVERIFY(!QFile::exists(source));
    }

    // The build folder and the temporary folder may lie on different file systems; a rename
    // alone would fail there.
    void moveCrossesFolders() {
        QTemporaryDir elsewhere(QDir::current().filePath("moveXXXXXX"));
        QVERIFY(elsewhere.isValid());
        const QString source = tmp.filePath("c.pdf"), target = elsewhere.filePath("c.pdf");
        write_file(source, QByteArray(3 << 20, 'x')); // more than one copy chunk
        QCOMPARE(platform::move_file_replacing(source, target), std::nullopt);
        QCOMPARE(read_file(target), QByteArray(3 << 20, 'x'));
        QVERIFY(!QFile::exists(source));
    }

    void moveOntoItselfKeepsTheFile() {
        const QString source = tmp.filePath("same.pdf");
        write_file(source, "same");
        QCOMPARE(platform::move_file_replacing(source, source), std::nullopt);
        QCOMPARE(read_file(source), "same");
    }

    void failedMoveKeepsBothFiles() {
        const QString source = tmp.filePath("d.pdf");
        write_file(source, "keep");
        const auto error = platform::move_file_replacing(source, tmp.filePath("d.pdf/x/y.pdf"));
        QVERIFY(error.has_value());
        QVERIFY2(error->contains("kann nicht angelegt werden"), qPrintable(*error));
        QCOMPARE(read_file(source), "keep");

        const auto missing =
            platform::move_file_replacing(tmp.filePath("none.pdf"), tmp.filePath("e.pdf"));
        QVERIFY(missing.has_value());
        QVERIFY(!QFile::exists(tmp.filePath("e.pdf")));
    }
};

QTEST_MAIN(TestCertificateOutput)
#include "tst_certificate_output.moc"
