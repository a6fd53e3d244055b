/*
 * Swallows the mouse events of a double click's second click that land beside a popup the first
 * click (or a key) just opened. The constructor installs the guard as an event filter on the
 * window. Each press, double click or release then asks UserInput for the current gesture. Only
 * the gesture numbered one past the opening one, begun quickly, is checked against the popup's
 * rectangle in scene coordinates.
 */
#include "shell/opening_click_guard.h"

#include "shell/user_input.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

OpeningClickGuard::OpeningClickGuard(QQuickWindow* window, QObject* popup, quint64 openingGesture)
    : m_window(window)
    , m_popup(popup)
    , m_openingGesture(openingGesture) {
    if (window)
        window->installEventFilter(this);
}

bool OpeningClickGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    const std::optional<UserInput::Gesture> gesture = UserInput::instance()->currentGesture();
    // Example: a popup opened by gesture 7 eats a quick gesture 8 outside it, while gesture 9 or a
    // slow gesture 8 goes through as usual.
    if (!gesture || gesture->id != m_openingGesture + 1 || !gesture->followsQuickly)
        return false;
    return isOutsidePopup(static_cast<QMouseEvent*>(event)->scenePosition());
}

bool OpeningClickGuard::isOutsidePopup(QPointF scenePosition) const {
    // A popup already destroyed lets every event pass.
    if (!m_popup)
        return false;
    // Popups are QML types of Qt Quick Templates without a public C++ header: their geometry is
    // read through properties, relative to their parent item.
    auto* parentItem = qobject_cast<QQuickItem*>(m_popup->property("parent").value<QObject*>());
    if (!parentItem)
        return false;
    const QRectF area(
        parentItem->mapToScene(
            QPointF(m_popup->property("x").toReal(), m_popup->property("y").toReal())),
        QSizeF(m_popup->property("width").toReal(), m_popup->property("height").toReal()));
    return !area.contains(scenePosition);
}
