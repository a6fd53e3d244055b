/*
 * Checks that an append to a CSV file locked by another process waits about ten seconds, then
 * fails with a lock error and leaves the bytes unchanged. A child process holds the lock for
 * twelve seconds, so the wait ends first.
 */
#include "child_process.h"
#include "storage/shared_csv_file.h"
#include "storage/storage_error.h"
#include "storage_test_util.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

class TestLockWait : public QObject {
    Q_OBJECT

private slots:
    // Another process keeps the file for 12 s: the waiting access gives up after its 10 s and
    // reports the lock failure, with the file untouched.
    void waiterGivesUpAfterTenSeconds() {
        QTemporaryDir dir;
        const QString path = dir.filePath("held.csv");
        const QByteArray content("UUID;Name\r\nu1;x\r\n");
        storageTest::writeBytes(path, content);
        storageTest::ChildProcess holder({"hold", path, "12000"});
        // Waiting for the child's line makes sure the lock is held before the timer starts.
        QVERIFY(holder.waitForLine("locked"));

        QElapsedTimer waited;
        waited.start();
        try {
            SharedCsvFile(path, {"UUID", "Name"}).append({"u2", "y"});
            QFAIL("append got through a held lock");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), StorageError::Kind::LockFailed);
        }
        // The window allows 100 ms below and 1500 ms above ten seconds, as slack for timers and
        // scheduling.
        QVERIFY2(waited.elapsed() >= 9900 && waited.elapsed() < 11500,
                 qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(storageTest::readBytes(path), content);
        QCOMPARE(holder.finish(5000), 0);
    }
};

QTEST_GUILESS_MAIN(TestLockWait)
#include "tst_lock_wait.moc"
