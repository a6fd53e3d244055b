/*
 * Tracks the device pixel ratio of an item's window. setItem follows the item's window changes,
 * followWindow moves the screen-change connection to the current window, and each step emits
 * valueChanged; value() reads the ratio anew each time, giving 1.0 without an item or window.
 */
#include "shell/device_pixel_ratio.h"

#include <QQuickItem>
#include <QQuickWindow>

DevicePixelRatio::DevicePixelRatio(QObject* parent)
    : QObject(parent) {}

void DevicePixelRatio::setItem(QQuickItem* item) {
    if (item == m_item)
        return;
    // The old item's connection is dropped first, so a window change of an item no longer set
    // cannot reach followWindow.
    disconnect(m_windowConnection);
    m_item = item;
    if (item)
        m_windowConnection =
            connect(item, &QQuickItem::windowChanged, this, &DevicePixelRatio::followWindow);
    followWindow();
    emit itemChanged();
}

qreal DevicePixelRatio::value() const {
    const QQuickWindow* window = m_item ? m_item->window() : nullptr;
    return window ? window->effectiveDevicePixelRatio() : 1.0;
}

void DevicePixelRatio::followWindow() {
    // Only the current window's screen changes count; without a window there is no connection and
    // value() gives 1.0.
    disconnect(m_screenConnection);
    if (QQuickWindow* window = m_item ? m_item->window() : nullptr)
        m_screenConnection =
            connect(window, &QWindow::screenChanged, this, &DevicePixelRatio::valueChanged);
    emit valueChanged();
}
