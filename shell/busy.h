#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <functional>

class QQmlEngine;
class QJSEngine;

// The one waiting operation at a time. While `active`, BusyOverlay.qml covers the window and takes
// all input. Operations are started through BusyTask::run; a second one waits for the first.
class Busy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    // Starts an operation; it must call `finished` exactly once, on the user-interface thread.
    using Start = std::function<void(std::function<void()> finished)>;

    static Busy* instance();
    static Busy* create(QQmlEngine*, QJSEngine*);

    bool active() const { return m_active; }
    void enqueue(Start start);

signals:
    void activeChanged();

private:
    Busy() = default;
    void startNext();
    void setActive(bool active);

    std::deque<Start> m_queue;
    bool m_active = false;
};
