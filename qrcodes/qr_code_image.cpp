/*
 * A Quick item that shows its text as a level-L QR code: setText encodes it once into an image,
 * and paint stretches that image over the item's current size.
 */
#include "qrcodes/qr_code_image.h"

#include "qrcodes/core/qr_image.h"

#include <QPainter>

QrCodeImage::QrCodeImage(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void QrCodeImage::setText(const QString& text) {
    // Equal text skips re-encoding, the change signal and the repaint.
    if (text == m_text) {
        return;
    }
    m_text = text;
    // fromData gives a null image when the PNG cannot be decoded, and paint then draws nothing.
    m_image = QImage::fromData(qrcodes::makeQrPng(text, qrcodes::QrLevel::L), "PNG");
    emit textChanged();
    update();
}

void QrCodeImage::paint(QPainter* painter) {
    if (m_image.isNull()) {
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_image);
}
