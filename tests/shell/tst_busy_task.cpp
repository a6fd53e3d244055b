/*
 * Checks that BusyTask::run does its work off the calling thread and hands the result to `done` on
 * the calling thread, with the shared Busy flag raised for the whole run. Queued operations run
 * one after another in the order they were given. An operation ends without `done` when its
 * context object is destroyed first or its work throws.
 */
#include "shell/busy_task.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

class BusyTaskTest : public QObject {
    Q_OBJECT

private slots:
    void resultIsAppliedOnTheUiThreadWhileBusy() {
        QObject context;
        QThread* workerThread = nullptr;
        QThread* doneThread = nullptr;
        int result = 0;
        // The spy is made before run so both the switch on and the switch off are counted.
        QSignalSpy activeChanged(Busy::instance(), &Busy::activeChanged);
        BusyTask::run(
            &context,
            [&workerThread] {
                workerThread = QThread::currentThread();
                return 42;
            },
            [&](int value) {
                doneThread = QThread::currentThread();
                result = value;
            });
        // Active is already true when run returns, before the worker has finished.
        QVERIFY(Busy::instance()->active());
        QTRY_COMPARE(result, 42);
        QVERIFY(workerThread != QThread::currentThread());
        QCOMPARE(doneThread, QThread::currentThread());
        QTRY_VERIFY(!Busy::instance()->active());
        // Exactly two changes: one on and one off for the whole operation.
        QCOMPARE(activeChanged.count(), 2);
    }

    void operationsRunOneAtATimeInOrder() {
        QObject context;
        std::atomic<int> running{0};
        std::atomic<int> mostAtOnce{0};
        QList<int> order;
        for (int i = 0; i < 4; ++i) {
            BusyTask::run(
                &context,
                [&running, &mostAtOnce, i] {
                    // Records the highest number of works seen running at the same moment; a final
                    // value of 1 shows they never overlapped.
                    mostAtOnce = std::max(mostAtOnce.load(), ++running);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    --running;
                    return i;
                },
                [&order](int value) { order.append(value); });
        }
        QTRY_COMPARE(order.size(), 4);
        QCOMPARE(order, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(mostAtOnce.load(), 1);
        QTRY_VERIFY(!Busy::instance()->active());
    }

    void doneIsSkippedWhenTheContextIsGone() {
        auto context = std::make_unique<QObject>();
        bool called = false;
        BusyTask::run(
            context.get(),
            [] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return 1;
            },
            [&called](int) { called = true; });
        // The context is destroyed while the work still sleeps its 50 ms.
        context.reset();
        QTRY_VERIFY(!Busy::instance()->active());
        // Gives any `done` call still queued after Busy turns off time to arrive before checking.
        QTest::qWait(20);
        QVERIFY(!called);
    }

    void anEscapingExceptionEndsTheOperationWithoutDone() {
        QObject context;
        bool called = false;
        BusyTask::run(
            &context, []() -> int { throw std::runtime_error("kaputt"); },
            [&called](int) { called = true; });
        QTRY_VERIFY(!Busy::instance()->active());
        QVERIFY(!called);
        // The queue still works afterwards.
        int value = 0;
        // A later operation still gets its result, so the throw did not leave the queue stuck.
        BusyTask::run(
            &context, [] { return 7; }, [&value](int v) { value = v; });
        QTRY_COMPARE(value, 7);
    }
};

QTEST_GUILESS_MAIN(BusyTaskTest)
#include "tst_busy_task.moc"
