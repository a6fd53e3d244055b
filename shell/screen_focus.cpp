/*
 * Keeps the keyboard focus on a control of the shown screen. ScreenFocus attachments with first
 * set sit in a shared list that firstControlOf searches before it falls back to the view's Tab
 * chain. ScreenFocusRule follows the shown view's window and its active focus item. Each focus
 * change, and the focused item being hidden or destroyed, schedules one deferred check. That check
 * moves the focus to the first control while no keeper popup is open and the focus rests on no
 * control.
 */
#include "shell/screen_focus.h"

#include "shell/popup_keeper.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

// Every ScreenFocus whose control is marked as its view's first one.
QList<ScreenFocus*>& marked() {
    static QList<ScreenFocus*> list;
    return list;
}

bool canTakeFocus(const QQuickItem* item) {
    return item && item->window() && item->isVisible() && item->isEnabled();
}

} // namespace

ScreenFocus::ScreenFocus(QObject* parent)
    : QObject(parent) {}

ScreenFocus::~ScreenFocus() {
    marked().removeAll(this);
}

ScreenFocus* ScreenFocus::qmlAttachedProperties(QObject* object) {
    return new ScreenFocus(object);
}

void ScreenFocus::setFirst(bool first) {
    if (first == m_first)
        return;
    m_first = first;
    if (first)
        marked().append(this);
    else
        marked().removeAll(this);
    emit firstChanged();
}

QQuickItem* ScreenFocus::firstControlOf(QQuickItem* view) {
    if (!view)
        return nullptr;
    // Marks are searched in the order they were set, so with two usable marks in one view the
    // earlier one wins.
    for (const ScreenFocus* mark : std::as_const(marked())) {
        auto* control = qobject_cast<QQuickItem*>(mark->parent());
        if (canTakeFocus(control) && view->isAncestorOf(control))
            return control;
    }
    // Without a usable mark, the next item in the focus chain counts only when it lies inside the
    // view; otherwise the result is null.
    QQuickItem* next = view->nextItemInFocusChain(true);
    return canTakeFocus(next) && view->isAncestorOf(next) ? next : nullptr;
}

ScreenFocusRule::ScreenFocusRule(QObject* parent)
    : QObject(parent) {}

void ScreenFocusRule::show(QQuickItem* view) {
    // Dropping the old view's connection first stops a view no longer shown from moving the
    // watched window.
    disconnect(m_viewConnection);
    m_view = view;
    if (view)
        m_viewConnection = connect(view, &QQuickItem::windowChanged, this,
                                   [this](QQuickWindow* window) { watchWindow(window); });
    watchWindow(view ? view->window() : nullptr);
}

void ScreenFocusRule::enter(QQuickItem* view) {
    show(view);
    QQuickItem* first = ScreenFocus::firstControlOf(view);
    if (!first)
        return;
    // An open popup's keeper would give the focus back to the old screen's control when it closes,
    // so it is handed the new first control instead.
    if (PopupKeeper::openCount() > 0)
        PopupKeeper::giveFocusBackTo(first);
    else
        first->forceActiveFocus(Qt::OtherFocusReason);
}

void ScreenFocusRule::watchWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    disconnect(m_windowConnection);
    m_window = window;
    if (window)
        m_windowConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this,
                                     &ScreenFocusRule::focusItemChanged);
    focusItemChanged();
}

void ScreenFocusRule::focusItemChanged() {
    // Only the current focus item may trigger checks: the previous item's connections are dropped.
    for (const QMetaObject::Connection& connection : std::as_const(m_focusedConnections))
        disconnect(connection);
    m_focusedConnections.clear();
    if (QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr) {
        m_focusedConnections << connect(focused, &QQuickItem::visibleChanged, this,
                                        &ScreenFocusRule::checkLater)
                             << connect(focused, &QObject::destroyed, this,
                                        &ScreenFocusRule::checkLater);
    }
    checkLater();
}

// After the event that moved or hid the focus, so that a view's own choice (a control it focuses
// in answer to the same change) comes first.
void ScreenFocusRule::checkLater() {
    // Several changes within one pass of the event loop lead to a single check.
    if (m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, &ScreenFocusRule::check);
}

void ScreenFocusRule::check() {
    m_checkPending = false;
    if (!m_view || !m_window || PopupKeeper::openCount() > 0)
        return;
    if (restsOnAControl(m_window->activeFocusItem()))
        return;
    if (QQuickItem* first = ScreenFocus::firstControlOf(m_view))
        first->forceActiveFocus(Qt::OtherFocusReason);
}

// Not hidden, and not a container that holds the screens (the window's content, the screen host,
// the shown view itself), which take no keys of their own.
bool ScreenFocusRule::restsOnAControl(QQuickItem* item) const {
    return item && item->isVisible() && item != m_view && !item->isAncestorOf(m_view);
}
