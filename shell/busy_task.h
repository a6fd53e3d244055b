#pragma once

#include "platform/diagnostic_line.h"
#include "shell/busy.h"
#include "shell/one_press.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace busyDetail {
// The text of an exception, looking through QUnhandledException to what the worker threw.
QString describe(std::exception_ptr error);
} // namespace busyDetail

// Runs an operation that waits (network, shared file lock) off the user-interface thread:
//   BusyTask::run(this, [request] { return send(request); },          // worker thread
//                 [this](const Answer& answer) { show(answer); });     // user-interface thread
// While it runs, the busy overlay takes all input; operations run one at a time, in order.
// `work` must not touch QML objects or widgets and should report failures as values: an exception
// that escapes it is written as a diagnostic line and `done` is not called. `done` is skipped when
// `context` was deleted meanwhile.
//
// A user's action runs with its Press (shell/one_press.h) in place of the context: the press's
// owner is the context, and the press lasts until `done` has run, so that a further press of the
// action does nothing meanwhile.
class BusyTask {
public:
    template <typename Work, typename Done>
    static void run(const Press& press, Work work, Done done) {
        // The copy held here goes with the operation, once `done` has run.
        run(press.owner(), std::move(work),
            [press, done = std::move(done)](const auto&... result) mutable { done(result...); });
    }

    template <typename Work, typename Done>
    static void run(QObject* context, Work work, Done done) {
        using Result = std::invoke_result_t<Work>;
        QPointer<QObject> guard(context);
        Busy::instance()->enqueue([guard, work = std::move(work),
                                   done = std::move(done)](std::function<void()> finished) mutable {
            auto* watcher = new QFutureWatcher<Result>(Busy::instance());
            QObject::connect(
                watcher, &QFutureWatcherBase::finished, Busy::instance(),
                [watcher, guard, done = std::move(done), finished = std::move(finished)]() mutable {
                    watcher->deleteLater();
                    finished(); // the overlay goes before the result shows (dialogs, focus)
                    if (!guard)
                        return;
                    try {
                        if constexpr (std::is_void_v<Result>) {
                            watcher->waitForFinished();
                            done();
                        } else {
                            done(watcher->result());
                        }
                    } catch (...) {
                        platform::printDiagnostic(QStringLiteral("Fehler im Hintergrundvorgang: ") +
                                                  busyDetail::describe(std::current_exception()));
                    }
                });
            watcher->setFuture(QtConcurrent::run(std::move(work)));
        });
    }
};
