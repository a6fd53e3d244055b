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
    QJSEngine::setObjectOwnership(busy, QJSEngine::CppOwnership);
    return busy;
}

void Busy::enqueue(Start start) {
    queue_.push_back(std::move(start));
    if (!active_)
        startNext();
}

void Busy::startNext() {
    if (queue_.empty()) {
        setActive(false);
        return;
    }
    Start start = std::move(queue_.front());
    queue_.pop_front();
    setActive(true);
    start([this] { startNext(); });
}

void Busy::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    emit activeChanged();
}

namespace busy_detail {
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        return wrapped.exception() ? describe(wrapped.exception()) : QStringLiteral("unbekannt");
    } catch (const std::exception& plain) {
        return QString::fromLocal8Bit(plain.what());
    } catch (...) {
        return QStringLiteral("unbekannt");
    }
}
} // namespace busy_detail
