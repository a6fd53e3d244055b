/*
 * Runs queued operations one at a time. enqueue appends and starts an operation at once only when
 * none is active; each operation's `finished` callback starts the next one, and `active` drops
 * only once the queue is empty. describe turns a caught exception into text for diagnostic lines.
 */
#include "shell/busy.h"

#include "shell/busy_task.h"

#include <QUnhandledException>

#include <QJSEngine>

Busy* Busy::instance() {
    static Busy* const busy = new Busy(); // lives as long as the process
    return busy;
}

Busy* Busy::create(QQmlEngine*, QJSEngine*) {
    Busy* busy = instance();
    // Keeps the QML engine from deleting the shared instance that C++ code also uses.
    QJSEngine::setObjectOwnership(busy, QJSEngine::CppOwnership);
    return busy;
}

void Busy::enqueue(Start start) {
    m_queue.push_back(std::move(start));
    if (!m_active)
        startNext();
}

void Busy::startNext() {
    if (m_queue.empty()) {
        // `active` stays true from one queued operation straight to the next, so the overlay does
        // not drop and return between them.
        setActive(false);
        return;
    }
    Start start = std::move(m_queue.front());
    m_queue.pop_front();
    setActive(true);
    start([this] { startNext(); });
}

void Busy::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

namespace busyDetail {
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        // Looks through the wrapper to the worker's own exception; a wrapper holding none gives
        // "unbekannt".
        return wrapped.exception() ? describe(wrapped.exception()) : QStringLiteral("unbekannt");
    } catch (const std::exception& plain) {
        return QString::fromLocal8Bit(plain.what());
    } catch (...) {
        return QStringLiteral("unbekannt");
    }
}
} // namespace busyDetail
