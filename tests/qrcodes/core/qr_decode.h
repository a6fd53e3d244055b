#pragma once

#include <QImage>
#include <QStringList>
#include <cstring>
#include <memory>
#include <zbar.h>

// Decodes every QR symbol zbar finds in `image` (any format; converted to 8-bit grey).
inline QStringList decodeQrSymbols(const QImage& image) {
    using namespace zbar; // zbar.h puts its C API in this namespace when compiled as C++
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int height = grey.height();
    // zbar wants tightly packed rows; QImage pads each line to 32 bits.
    QByteArray pixels(qsizetype(width) * height, '\0');
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + qsizetype(y) * width, grey.constScanLine(y), size_t(width));

    std::unique_ptr<zbar_image_scanner_t, decltype(&zbar_image_scanner_destroy)> scanner(
        zbar_image_scanner_create(), &zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    // Raw bytes: zbar would otherwise guess a character set for non-ASCII data.
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    std::unique_ptr<zbar_image_t, decltype(&zbar_image_destroy)> zimage(zbar_image_create(),
                                                                        &zbar_image_destroy);
    zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimage.get(), unsigned(width), unsigned(height));
    zbar_image_set_data(zimage.get(), pixels.constData(), unsigned(pixels.size()), nullptr);

    QStringList texts;
    if (zbar_scan_image(scanner.get(), zimage.get()) <= 0)
        return texts;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(zimage.get()); symbol;
         symbol = zbar_symbol_next(symbol))
        texts << QString::fromUtf8(zbar_symbol_get_data(symbol),
                                   int(zbar_symbol_get_data_length(symbol)));
    return texts;
}
