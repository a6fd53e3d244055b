/*
 * Tests of platform::FileLock on one file in a temporary directory. acquire yields a result that
 * tests true when the lock is held and releases the lock when destroyed. tryLock reports Locked or
 * Failed. A held lock must exclude a separate open of the same file in this process.
 */
#include "platform/file_lock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using platform::FileLock;

class TestFileLock : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path() const { return m_dir.filePath("locked.csv"); }

private slots:
    void initTestCase() {
        // Creates the empty file once; each test then opens it by path.
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // The UI thread and the sync thread open the file separately; the lock must keep them apart.
    void secondOpenInSameProcessIsExcluded() {
        QFile first(path()), second(path());
        QVERIFY(first.open(QIODevice::ReadOnly));
        QVERIFY(second.open(QIODevice::ReadWrite));
        {
            auto held = FileLock::acquire(first.handle());
            QVERIFY(held);
            QCOMPARE(FileLock::tryLock(second.handle()), FileLock::Result::Failed);
            // With a 50 ms limit, acquire gives up and returns a false result while the first lock
            // is held.
            QVERIFY(!FileLock::acquire(second.handle(), std::chrono::milliseconds(50)));
        }
        // held was destroyed at the closing brace, which must have released the lock.
        auto now = FileLock::acquire(second.handle(), std::chrono::milliseconds(50));
        QVERIFY(now);
    }

    // Per-process record locks are dropped by ANY close of the file; ours must survive that.
    void closingAnotherOpenDoesNotRelease() {
        QFile holder(path()), other(path()), third(path());
        QVERIFY(holder.open(QIODevice::ReadOnly));
        auto held = FileLock::acquire(holder.handle());
        QVERIFY(held);
        QVERIFY(other.open(QIODevice::ReadOnly));
        other.close();
        QVERIFY(third.open(QIODevice::ReadOnly));
        // Closing other must not have dropped holder's lock.
        QCOMPARE(FileLock::tryLock(third.handle()), FileLock::Result::Failed);
    }

    void releaseAndMoveHandOver() {
        QFile a(path()), b(path());
        QVERIFY(a.open(QIODevice::ReadOnly));
        QVERIFY(b.open(QIODevice::ReadOnly));
        auto first = FileLock::acquire(a.handle());
        QVERIFY(first);
        FileLock moved = std::move(*first);
        // The lock moved into moved; resetting the empty source must leave it held.
        first.reset(); // the moved-from lock must not unlock
        QCOMPARE(FileLock::tryLock(b.handle()), FileLock::Result::Failed);
        moved.release();
        // Only release() on the new owner frees it for another open.
        QCOMPARE(FileLock::tryLock(b.handle()), FileLock::Result::Locked);
    }
};

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_file_lock.moc"
