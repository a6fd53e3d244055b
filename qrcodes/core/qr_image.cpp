#include "qrcodes/core/qr_image.h"

#include <QBuffer>
#include <cstring>
#include <memory>
#include <qrencode.h>

namespace qrcodes {
namespace {

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeDeleter>;

constexpr uint kWhite = 1; // colour table index; 0 is black

QRecLevel toQrencodeLevel(QrLevel level) {
    return level == QrLevel::L ? QR_ECLEVEL_L : QR_ECLEVEL_M;
}

} // namespace

QImage makeQrImage(const QString& text, QrLevel level) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return {};
    // Version 0 = the smallest that fits; case-sensitive 8-bit mode keeps the text byte for byte.
    const QrCodePtr code(
        QRcode_encodeString(utf8.constData(), 0, toQrencodeLevel(level), QR_MODE_8, 1));
    if (!code)
        return {};

    const int modules = code->width;
    const int side = (modules + 2 * kQrQuietZoneModules) * kQrModulePixels;
    // One bit per pixel with exactly this colour table: QPdfWriter then stores the image as a
    // small lossless 1-bit grey image instead of expanding it to RGB.
    QImage image(side, side, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(kWhite);
    const qsizetype lineBytes = image.bytesPerLine();
    for (int row = 0; row < modules; ++row) {
        const int y0 = (row + kQrQuietZoneModules) * kQrModulePixels;
        uchar* line = image.scanLine(y0);
        for (int col = 0; col < modules; ++col) {
            // Bit 0 of each byte tells whether the module is dark.
            if ((code->data[row * modules + col] & 1) == 0)
                continue;
            const int x0 = (col + kQrQuietZoneModules) * kQrModulePixels;
            for (int x = x0; x < x0 + kQrModulePixels; ++x)
                line[x >> 3] &= uchar(~(0x80u >> (x & 7))); // most significant bit first
        }
        for (int y = y0 + 1; y < y0 + kQrModulePixels; ++y)
            std::memcpy(image.scanLine(y), line, size_t(lineBytes));
    }
    return image;
}

QByteArray makeQrPng(const QString& text, QrLevel level) {
    return encodePng(makeQrImage(text, level));
}

QByteArray encodePng(const QImage& image) {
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
