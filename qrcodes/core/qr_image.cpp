#include "qrcodes/core/qr_image.h"

#include <QBuffer>
#include <algorithm>
#include <memory>
#include <qrencode.h>

namespace qrcodes {
namespace {

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeDeleter>;

QRecLevel to_qrencode_level(QrLevel level) {
    return level == QrLevel::L ? QR_ECLEVEL_L : QR_ECLEVEL_M;
}

} // namespace

QImage make_qr_image(const QString& text, QrLevel level) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return {};
    // Version 0 = the smallest that fits; case-sensitive 8-bit mode keeps the text byte for byte.
    const QrCodePtr code(
        QRcode_encodeString(utf8.constData(), 0, to_qrencode_level(level), QR_MODE_8, 1));
    if (!code)
        return {};

    const int modules = code->width;
    const int side = (modules + 2 * kQrQuietZoneModules) * kQrModulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int row = 0; row < modules; ++row) {
        for (int col = 0; col < modules; ++col) {
            // Bit 0 of each byte tells whether the module is dark.
            if ((code->data[row * modules + col] & 1) == 0)
                continue;
            const int x0 = (col + kQrQuietZoneModules) * kQrModulePixels;
            const int y0 = (row + kQrQuietZoneModules) * kQrModulePixels;
            for (int y = y0; y < y0 + kQrModulePixels; ++y)
                std::fill_n(image.scanLine(y) + x0, kQrModulePixels, uchar{0});
        }
    }
    return image;
}

QByteArray make_qr_png(const QString& text, QrLevel level) {
    return encode_png(make_qr_image(text, level));
}

QByteArray encode_png(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace qrcodes
