#include "shell/user_input.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>

namespace {

bool isActivationKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A push button (Button, RoundButton, ToolButton) that has the keyboard focus. Check boxes and
// list items keep their own keys.
QQuickItem* focusedButton(QObject* watched) {
    auto* item = qobject_cast<QQuickItem*>(watched);
    if (!item || !item->inherits("QQuickButton") || !item->window())
        return nullptr;
    return item->window()->activeFocusItem() == item ? item : nullptr;
}

// How soon the second press of a double click may follow the first: the platform's setting.
int doubleClickInterval() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return 400;
}

} // namespace

UserInput::UserInput() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

UserInput* UserInput::instance() {
    static UserInput* const userInput = new UserInput(); // lives as long as the process
    return userInput;
}

UserInput* UserInput::create(QQmlEngine*, QJSEngine*) {
    UserInput* userInput = instance();
    QJSEngine::setObjectOwnership(userInput, QJSEngine::CppOwnership);
    return userInput;
}

std::optional<UserInput::Gesture> UserInput::currentGesture() const {
    return m_handling ? std::optional<Gesture>(m_gesture) : std::nullopt;
}

bool UserInput::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches the window first, then its items: the window's copy counts the gesture.
    if (watched->isWindowType())
        noteGesture(event);
    switch (event->type()) {
    case QEvent::KeyPress:
        setKeyboardInUse(true);
        return pressesButton(watched, event);
    case QEvent::KeyRelease:
        return pressesButton(watched, event);
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setKeyboardInUse(false);
        return false;
    default:
        return false;
    }
}

void UserInput::noteGesture(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            beginGesture();
        handling();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        beginGesture();
        handling();
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchEnd:
        handling();
        break;
    default:
        break;
    }
}

void UserInput::beginGesture() {
    ++m_gesture.id;
    m_gesture.followsQuickly =
        m_sinceGesture.isValid() && m_sinceGesture.elapsed() < doubleClickInterval();
    m_sinceGesture.restart();
}

// The event is handled synchronously, with everything it sets off; the gesture's handling ends
// when control is back in the event loop.
void UserInput::handling() {
    m_handling = true;
    if (m_endPending)
        return;
    m_endPending = true;
    QTimer::singleShot(0, this, [this] {
        m_handling = false;
        m_endPending = false;
    });
}

// Handles a key event on its way to a focused button; true when the event has been dealt with
// here and is to go no further.
bool UserInput::pressesButton(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isActivationKey(key->key()))
        return false;
    QQuickItem* button = focusedButton(watched);
    if (!button)
        return false;
    if (key->isAutoRepeat() && !button->property("autoRepeat").toBool()) {
        event->accept(); // held down: the first press was the press
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Space || modifiers != Qt::NoModifier)
        return false;
    QKeyEvent space(key->type(), Qt::Key_Space, modifiers, QStringLiteral(" "), key->isAutoRepeat(),
                    key->count());
    QCoreApplication::sendEvent(button, &space);
    event->setAccepted(space.isAccepted());
    return space.isAccepted();
}

void UserInput::setKeyboardInUse(bool inUse) {
    if (inUse == m_keyboardInUse)
        return;
    m_keyboardInUse = inUse;
    emit keyboardInUseChanged();
}
