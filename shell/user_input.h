#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// How the user's keys and clicks reach the controls, for the whole program at once:
// - Enter and Return press a focused button as Space does (Windows users press Enter on a
//   focused button), whether the button acts on press or on release;
// - a key held down presses a button once: its repeats are dropped (unless the button repeats
//   by design, autoRepeat);
// - `keyboardInUse` tells whether the last input came from the keyboard, so that focus frames
//   show after keyboard use only (a mouse click hides them until the next key);
// - which gesture (one mouse press or key press with its release and repeats) is being handled
//   right now, for Press: the second click of a double click or a click right after Enter is not
//   a press of its own;
// - a gesture that did something (started an action, opened a dialog, switched the screen:
//   noteAction) ends there: the second click of a double click whose first click did something
//   reaches nothing (not the list that now lies under the pointer, not the space beside the
//   dialog that just opened), and the repeats of a key held down after its press did something
//   reach nothing either (not the list that has the focus once the dialog is gone).
// It watches the application's input from its first use on: AppShell makes sure of that.
class UserInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboardInUse READ keyboardInUse NOTIFY keyboardInUseChanged)

public:
    struct Gesture {
        quint64 id = 0;
        // Began within a double click's time after the gesture before it.
        bool followsQuickly = false;
    };

    static UserInput* instance();
    static UserInput* create(QQmlEngine*, QJSEngine*);

    bool keyboardInUse() const { return m_keyboardInUse; }
    // The gesture whose events are being handled now; none when no input event is (a call from
    // code, a timer, the answer of a worker).
    std::optional<Gesture> currentGesture() const;
    // The gesture being handled did something. Calls from code outside of input change nothing.
    void noteAction();
    // A new start of the window's content (the test harness starts the program many times in
    // one window): no gesture before it counts for the next one.
    void forgetEarlierGestures();

signals:
    void keyboardInUseChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserInput();
    void setKeyboardInUse(bool inUse);
    void noteGesture(QEvent* event);
    void beginGesture(QEvent* event);
    void handling();
    bool pressesButton(QObject* watched, QEvent* event);

    bool isLeftOver(QEvent* event) const;

    bool m_keyboardInUse = false;
    Gesture m_gesture;
    QElapsedTimer m_sinceGesture;
    bool m_gestureActed = false;
    // The gesture is the second click of a double click (the same button, within the platform's
    // time and distance) whose first click did something: its events go nowhere.
    bool m_gestureIsLeftOver = false;
    std::optional<Qt::MouseButton> m_lastPressButton; // none: the last gesture was no mouse press
    QPointF m_lastPressPosition;
    bool m_handling = false;
    bool m_endPending = false;
};
