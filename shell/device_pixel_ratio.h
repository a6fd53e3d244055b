#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The device pixels per logical pixel of the window that shows `item`, kept up to date when the
// item moves to another window or the window to another screen. Sizes given in device pixels
// (the sidebar's shadow) divide by it.
class DevicePixelRatio : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(qreal value READ value NOTIFY valueChanged)

public:
    explicit DevicePixelRatio(QObject* parent = nullptr);

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    qreal value() const;

signals:
    void itemChanged();
    void valueChanged();

private:
    void followWindow();

    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_screenConnection;
};
