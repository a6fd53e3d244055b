#pragma once

#include <QElapsedTimer>
#include <QObject>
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
//   a press of its own.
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

signals:
    void keyboardInUseChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UserInput();
    void setKeyboardInUse(bool inUse);
    void noteGesture(QEvent* event);
    void beginGesture();
    void handling();
    bool pressesButton(QObject* watched, QEvent* event);

    bool m_keyboardInUse = false;
    Gesture m_gesture;
    QElapsedTimer m_sinceGesture;
    bool m_handling = false;
    bool m_endPending = false;
};
