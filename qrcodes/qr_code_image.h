#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The QR image of one code in the QR list: level L, 10 px modules, quiet zone 4, black on white,
// made as a PNG in memory and drawn scaled into the item.
class QrCodeImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit QrCodeImage(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The decoded PNG at its full size; null while the text is empty or cannot be encoded.
    const QImage& image() const { return m_image; }

    void paint(QPainter* painter) override;

signals:
    void textChanged();

private:
    QString m_text;
    QImage m_image;
};
