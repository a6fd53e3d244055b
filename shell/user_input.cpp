#include "shell/user_input.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>

#include <utility>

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

// How far the second press of a double click may lie from the first: the platform's setting.
int doubleClickDistance() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::styleHints()->mouseDoubleClickDistance();
    return 5;
}

bool isMouseEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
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

void UserInput::noteAction() {
    if (m_handling)
        m_gestureActed = true;
}

bool UserInput::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches the window first, then its items: the window's copy counts the gesture, and
    // what is left over of a gesture stops there.
    if (watched->isWindowType()) {
        noteGesture(event);
        if (isLeftOver(event)) {
            event->accept();
            return true;
        }
    }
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
            beginGesture(event);
        handling();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        beginGesture(event);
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

void UserInput::beginGesture(QEvent* event) {
    ++m_gesture.id;
    m_gesture.followsQuickly =
        m_sinceGesture.isValid() && m_sinceGesture.elapsed() < doubleClickInterval();
    m_sinceGesture.restart();

    const bool previousActed = std::exchange(m_gestureActed, false);
    m_gestureIsLeftOver = false;
    if (event->type() != QEvent::MouseButtonPress) {
        m_lastPressButton.reset();
        return;
    }
    const auto* press = static_cast<QMouseEvent*>(event);
    // As the platform judges a double click: the same button, soon after and close to the first
    // press. (The time is measured as the presses arrive, not by their time stamps, which test
    // tools set as they like.)
    const bool secondClick =
        m_gesture.followsQuickly && m_lastPressButton == press->button() &&
        QLineF(m_lastPressPosition, press->scenePosition()).length() <= doubleClickDistance();
    m_gestureIsLeftOver = secondClick && previousActed;
    // A third click is the first of a new double click.
    if (secondClick)
        m_lastPressButton.reset();
    else
        m_lastPressButton = press->button();
    m_lastPressPosition = press->scenePosition();
}

void UserInput::forgetEarlierGestures() {
    m_sinceGesture.invalidate();
    m_gestureActed = false;
    m_lastPressButton.reset();
}

bool UserInput::isLeftOver(QEvent* event) const {
    if (isMouseEvent(event))
        return m_gestureIsLeftOver && m_handling;
    if (event->type() == QEvent::KeyPress)
        return static_cast<QKeyEvent*>(event)->isAutoRepeat() && m_gestureActed;
    return false;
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
