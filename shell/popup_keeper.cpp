#include "shell/popup_keeper.h"

#include "shell/user_input.h"

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The keepers of the open popups, in the order they opened (lowest first).
QList<PopupKeeper*>& openKeepers() {
    static QList<PopupKeeper*> keepers;
    return keepers;
}

bool isModal(const PopupKeeper* keeper) {
    return keeper->popup() && keeper->popup()->property("modal").toBool();
}

// A dialog, not the busy overlay or a menu.
bool isDialog(const PopupKeeper* keeper) {
    return keeper->popup() && keeper->popup()->inherits("QQuickDialog");
}

QQuickWindow* windowOf(QObject* popup) {
    auto* parentItem = qobject_cast<QQuickItem*>(popup->property("parent").value<QObject*>());
    return parentItem ? parentItem->window() : nullptr;
}

} // namespace

PopupKeeper::PopupKeeper(QObject* parent)
    : QObject(parent) {}

PopupKeeper::~PopupKeeper() {
    leaveStack();
}

void PopupKeeper::setPopup(QObject* popup) {
    if (popup == m_popup)
        return;
    if (m_popup)
        disconnect(m_popup, nullptr, this, nullptr);
    m_popup = popup;
    if (popup) {
        // Popups are QML types of Qt Quick Templates without a public C++ header.
        connect(popup, SIGNAL(aboutToShow()), this, SLOT(remember()));
        connect(popup, SIGNAL(closed()), this, SLOT(giveFocusBack()));
    }
    emit popupChanged();
}

bool PopupKeeper::dims() const {
    for (const PopupKeeper* keeper : openKeepers()) {
        if (isModal(keeper))
            return keeper == this;
    }
    return true;
}

bool PopupKeeper::castsShadow() const {
    const QList<PopupKeeper*>& keepers = openKeepers();
    for (auto keeper = keepers.crbegin(); keeper != keepers.crend(); ++keeper) {
        if (isDialog(*keeper))
            return *keeper == this;
    }
    return true;
}

int PopupKeeper::openCount() {
    return static_cast<int>(openKeepers().size());
}

void PopupKeeper::giveFocusBackTo(QQuickItem* item) {
    if (openKeepers().isEmpty() || !item)
        return;
    PopupKeeper* lowest = openKeepers().first();
    lowest->m_focusBefore = item;
    lowest->m_reasonBefore = Qt::OtherFocusReason;
}

void PopupKeeper::remember() {
    if (!m_popup)
        return;
    if (QQuickWindow* window = windowOf(m_popup)) {
        m_focusBefore = window->activeFocusItem();
        const QVariant reason = m_focusBefore ? m_focusBefore->property("focusReason") : QVariant();
        m_reasonBefore =
            reason.isValid() ? static_cast<Qt::FocusReason>(reason.toInt()) : Qt::OtherFocusReason;
    }
    if (isModal(this))
        UserInput::instance()->noteAction();
    if (!openKeepers().contains(this)) {
        openKeepers().append(this);
        notifyStack();
    }
}

void PopupKeeper::giveFocusBack() {
    QList<PopupKeeper*>& keepers = openKeepers();
    const qsizetype position = keepers.indexOf(this);
    QQuickItem* item = m_focusBefore;
    m_focusBefore = nullptr;
    leaveStack();
    if (position >= 0 && position < keepers.size()) {
        // A popup opened above this one (the edit dialog above the row menu) is still open: it
        // gets the focus now and gives back, when it closes, what this one would have.
        PopupKeeper* above = keepers.at(position);
        if (!above->m_focusBefore || !above->m_focusBefore->isVisible()) {
            above->m_focusBefore = item;
            above->m_reasonBefore = m_reasonBefore;
        }
        return;
    }
    // A control that is gone, hidden (its screen was left) or disabled keeps what Qt gives it.
    if (item && item->isVisible() && item->isEnabled() && item->window())
        item->forceActiveFocus(m_reasonBefore);
}

void PopupKeeper::leaveStack() {
    if (openKeepers().removeAll(this) > 0)
        notifyStack();
}

void PopupKeeper::notifyStack() {
    for (PopupKeeper* keeper : openKeepers())
        emit keeper->stackChanged();
}
