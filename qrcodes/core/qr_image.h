#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace qrcodes {

// Error-correction level of a QR image: the QR list uses L, certificates M.
enum class QrLevel { L, M };

inline constexpr int kQrModulePixels = 10;
inline constexpr int kQrQuietZoneModules = 4;

// A 1-bit image (colour 0 black, 1 white): black modules on white, 10 px per module, a quiet zone
// of 4 modules, the smallest version that holds the UTF-8 bytes of `text`. A null image when the
// text cannot be encoded (empty or too long).
QImage makeQrImage(const QString& text, QrLevel level);

// The same image as PNG bytes; empty when the text cannot be encoded.
QByteArray makeQrPng(const QString& text, QrLevel level);

// PNG bytes of an image already made; empty for a null image.
QByteArray encodePng(const QImage& image);

} // namespace qrcodes
