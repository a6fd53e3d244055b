/*
 * Checks makeQrImage and makeQrPng. The image's side length follows from the symbol's module
 * count, the quiet zone on both sides and the pixels per module. The symbol must decode back to
 * its text through decodeQrSymbols, and the two error correction levels must give different
 * images. The PNG must carry the same pixels, and text that cannot be encoded must yield a null
 * image or empty bytes.
 */
#include "qrcodes/core/qr_image.h"
#include "tests/qrcodes/core/qr_decode.h"

#include <QTest>

using qrcodes::QrLevel;

class TestQrImage : public QObject {
    Q_OBJECT
private slots:
    void decodesBackAtBothLevels_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("modules");
        const QString uuid = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
        // 36 bytes fit version 3 (29 modules) at both levels; 30 bytes need version 2 at L
        // but version 3 at M.
        QTest::newRow("uuid L") << uuid << int(QrLevel::L) << 29;
        QTest::newRow("uuid M") << uuid << int(QrLevel::M) << 29;
        const QString thirty = "abcdefghijklmnopqrstuvwxyz0123";
        QTest::newRow("30 bytes L") << thirty << int(QrLevel::L) << 25;
        QTest::newRow("30 bytes M") << thirty << int(QrLevel::M) << 29;
        QTest::newRow("short L") << "A" << int(QrLevel::L) << 21;
        // A non-ASCII character checks that the text comes back unchanged after encoding and
        // decoding.
        QTest::newRow("umlaut M") << QString("gültig") << int(QrLevel::M) << 21;
    }
    void decodesBackAtBothLevels() {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(int, modules);
        const QImage image = qrcodes::makeQrImage(text, QrLevel(level));
        QVERIFY(!image.isNull());
        // Side in pixels is the module count plus one quiet zone on each side, times the pixels
        // per module; for version 3 that is (29 + 2 × kQrQuietZoneModules) × kQrModulePixels.
        const int side = (modules + 2 * qrcodes::kQrQuietZoneModules) * qrcodes::kQrModulePixels;
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(decodeQrSymbols(image), QStringList{text});
    }

    void quietZoneIsWhiteAndFinderIsBlack() {
        const QImage image = qrcodes::makeQrImage("x", QrLevel::M);
        const int quiet = qrcodes::kQrQuietZoneModules * qrcodes::kQrModulePixels;
        // Walks the diagonal into the top-left corner and its mirror in the top-right corner:
        // every pixel inside the quiet zone must be white, gray value 255.
        for (int i = 0; i < quiet; ++i) {
            QCOMPARE(qGray(image.pixel(i, i)), 255);
            QCOMPARE(qGray(image.pixel(image.width() - 1 - i, i)), 255);
        }
        // The top-left finder pattern starts right after the quiet zone, one module of black.
        QCOMPARE(qGray(image.pixel(quiet, quiet)), 0);
        QCOMPARE(qGray(image.pixel(quiet + 9, quiet + 9)), 0);
    }

    void levelsDifferForTheSameText() {
        const QString uuid = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
        // Level M carries more error correction data than L, so the same text gives a different
        // module pattern even when both levels use version 3.
        QVERIFY(qrcodes::makeQrImage(uuid, QrLevel::L) != qrcodes::makeQrImage(uuid, QrLevel::M));
    }

    void pngRoundTrips() {
        const QString uuid = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
        const QByteArray png = qrcodes::makeQrPng(uuid, QrLevel::M);
        QVERIFY(png.startsWith("\x89PNG"));
        QImage decoded;
        QVERIFY(decoded.loadFromData(png, "PNG"));
        // Compared in grayscale, so a PNG that loads in a different pixel format still has to
        // match the rendered image pixel for pixel.
        QCOMPARE(decoded.convertToFormat(QImage::Format_Grayscale8),
                 qrcodes::makeQrImage(uuid, QrLevel::M).convertToFormat(QImage::Format_Grayscale8));
        QCOMPARE(decodeQrSymbols(decoded), QStringList{uuid});
    }

    void unencodableTextGivesNothing() {
        // Empty text counts as unencodable: the image comes back null and the PNG as empty bytes.
        QVERIFY(qrcodes::makeQrImage("", QrLevel::L).isNull());
        QVERIFY(qrcodes::makeQrPng("", QrLevel::L).isEmpty());
        // Beyond version 40 at level M.
        QVERIFY(qrcodes::makeQrImage(QString(3000, 'a'), QrLevel::M).isNull());
    }
};

QTEST_GUILESS_MAIN(TestQrImage)
#include "tst_qr_image.moc"
