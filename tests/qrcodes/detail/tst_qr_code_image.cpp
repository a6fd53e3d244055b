#include "qrcodes/qr_code_image.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <zbar.h>

#include <memory>

namespace {

// The texts zbar finds in a picture.
QStringList decode(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < gray.height(); ++y) {
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    }
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)>
        scanner(zbar::zbar_image_scanner_create(), &zbar::zbar_image_scanner_destroy);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> image(
        zbar::zbar_image_create(), &zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(gray.width()),
                              static_cast<unsigned>(gray.height()));
    zbar::zbar_image_set_data(image.get(), pixels.constData(),
                              static_cast<unsigned long>(pixels.size()), nullptr);
    zbar::zbar_scan_image(scanner.get(), image.get());
    QStringList texts;
    for (auto* symbol = zbar::zbar_image_first_symbol(image.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        texts << QString::fromUtf8(zbar::zbar_symbol_get_data(symbol));
    }
    return texts;
}

} // namespace

// The QR image of a list row, as drawn into its 100 x 100 place, reads back as the code's UUID.
class TestQrCodeImage : public QObject {
    Q_OBJECT

private slots:
    void drawnImageDecodesToTheUuid() {
        // A fixed code: the smallest version depends on the text (the encoder packs runs of
        // digits tighter), so a random UUID would sometimes fit version 2.
        const QString uuid = QStringLiteral("3f2a9c4e-b7d1-4e8a-9c6f-ab12cd34ef56");
        QrCodeImage item;
        item.setText(uuid);
        item.setSize(QSizeF(100, 100));

        // Level L, 10 px modules and a quiet zone of 4 modules: a 36-character text needs
        // version 3.
        QCOMPARE(item.image().size(), QSize((29 + 8) * 10, (29 + 8) * 10));
        QCOMPARE(item.image().pixelColor(5, 5), QColor(Qt::white));
        QCOMPARE(decode(item.image()), QStringList{uuid});

        QImage shown(100, 100, QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter painter(&shown);
        item.paint(&painter);
        painter.end();
        QCOMPARE(decode(shown), QStringList{uuid});
    }

    void emptyTextDrawsNothing() {
        QrCodeImage item;
        item.setText(QString());
        QVERIFY(item.image().isNull());
    }
};

QTEST_MAIN(TestQrCodeImage)
#include "tst_qr_code_image.moc"
