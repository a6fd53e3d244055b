/*
 * Stress tests for concurrent access to one record file: four appenders and one replacer work on
 * it at once, either as storage_child processes or as threads of this process, while a BusyReader
 * loads it in a loop. Each test seeds three rows, waits for every writer, then requires that no
 * writer or reader saw a StorageError and that verifyNothingLost finds each appended record
 * exactly once, the target row holding the last replacement and no journal left behind.
 */
#include "child_process.h"
#include "records/core/record_database.h"
#include "storage/rollback_journal.h"
#include "storage/storage_error.h"
#include "storage_test_util.h"

#include <QHash>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

using records::RecordDatabase;
using storageTest::ChildProcess;

namespace {

constexpr int kAppenders = 4;
// With four appenders of 200 rows, the process test expects 3 + 4 × 200 = 803 rows; the thread
// test, with one tag, expects 3 + 200 = 203.
constexpr int kRowsPerAppender = 200;
constexpr int kReplacements = 50;
const QString kTarget = QStringLiteral("target");

// Reads the database over and over on its own thread while the writers work; every read must
// see a well-formed file.
class BusyReader {
public:
    explicit BusyReader(const QString& path)
        : m_thread([this, path] {
            const RecordDatabase db(path);
            while (!m_stop) {
                try {
                    db.load();
                    ++m_reads;
                } catch (const StorageError& error) {
                    // The first failed load ends the thread, so error() holds the first failure
                    // and reads() stops counting.
                    m_error = error.detail();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }) {}
    ~BusyReader() { stop(); }
    // Calling this twice is harmless: after the first join the thread is no longer joinable. This
    // lets a test stop the reader early and still leave the destructor to run.
    void stop() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int reads() const { return m_reads; }
    // m_error is a plain QString written by the thread. Read it only after stop(): the join orders
    // that write before this read.
    QString error() const { return m_error; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reads{0};
    QString m_error;
    std::thread m_thread;
};

void writeStartFile(const QString& path) {
    storageTest::writeBytes(
        path, csv::serialize(csv::Table{records::kRecordHeader,
                                        {{"first", "x"}, {kTarget, "initial"}, {"last", "y"}}}));
}

void verifyNothingLost(const QString& path, const QStringList& tags, int rowsPerTag) {
    const csv::Table table = RecordDatabase(path).load();
    QHash<QString, int> seen;
    for (const csv::Row& row : table.rows)
        ++seen[row.value(0)];
    for (const QString& tag : tags) {
        for (int i = 0; i < rowsPerTag; ++i)
            QCOMPARE(seen.value(QStringLiteral("%1-%2").arg(tag).arg(i)), 1);
    }
    // Three seeded rows plus every appended one, each counted once above, so nothing was
    // duplicated or dropped.
    QCOMPARE(table.rows.size(), 3 + tags.size() * rowsPerTag);
    // The seeded rows must stay at the top in order. Appends go behind them, and rewrites keep row
    // positions.
    QCOMPARE(table.rows.at(0), (csv::Row{"first", "x"}));
    // The target holds the value of the last replacement, v49.
    QCOMPARE(table.rows.at(1), (csv::Row{kTarget, QStringLiteral("v%1").arg(kReplacements - 1)}));
    QCOMPARE(table.rows.at(2), (csv::Row{"last", "y"}));
    // Whichever appender came first, its cells with separator and quote must read back unchanged.
    QCOMPARE(table.rows.at(3).mid(1), (csv::Row{"Herr", "Vor;name", "Nach\"name"}));
    QVERIFY(!storage::journal::exists(path));
}

} // namespace

class TestContention : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void processesAppendWhileAnotherRewrites() {
        const QString path = m_dir.filePath("processes.csv");
        writeStartFile(path);
        std::vector<ChildProcess> children;
        QStringList tags;
        for (int i = 0; i < kAppenders; ++i) {
            tags << QStringLiteral("p%1").arg(i);
            children.emplace_back(
                QStringList{"append", path, tags.last(), QString::number(kRowsPerAppender)});
        }
        children.emplace_back(
            QStringList{"replace", path, kTarget, QString::number(kReplacements)});
        BusyReader reader(path);
        // Each child gets up to 120 s. A timeout, crash or non-zero exit makes finish return
        // something other than 0.
        for (ChildProcess& child : children)
            QCOMPARE(child.finish(120000), 0);
        reader.stop();
        QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
        QVERIFY(reader.reads() > 0);
        verifyNothingLost(path, tags, kRowsPerAppender);
    }

    void threadsOfOneProcessExcludeEachOther() {
        const QString path = m_dir.filePath("threads.csv");
        writeStartFile(path);
        // Both strings are written by the worker threads and read only after the joins below.
        QString appendError, replaceError;
        std::thread appender([&] {
            try {
                const RecordDatabase db(path);
                for (int i = 0; i < kRowsPerAppender; ++i)
                    db.appendRecord(
                        {QStringLiteral("t-%1").arg(i), "Herr", "Vor;name", "Nach\"name"});
            } catch (const StorageError& error) {
                appendError = error.detail();
            }
        });
        std::thread rewriter([&] {
            try {
                const RecordDatabase db(path);
                for (int i = 0; i < kReplacements; ++i) {
                    // A false return means the target row was not found during a replace.
                    if (!db.replaceRecord(kTarget, {kTarget, QStringLiteral("v%1").arg(i)}))
                        replaceError = "record vanished";
                }
            } catch (const StorageError& error) {
                replaceError = error.detail();
            }
        });
        BusyReader reader(path);
        appender.join();
        rewriter.join();
        reader.stop();
        QVERIFY2(appendError.isEmpty(), qPrintable(appendError));
        QVERIFY2(replaceError.isEmpty(), qPrintable(replaceError));
        QVERIFY2(reader.error().isEmpty(), qPrintable(reader.error()));
        verifyNothingLost(path, {"t"}, kRowsPerAppender);
    }
};

QTEST_GUILESS_MAIN(TestContention)
#include "tst_contention.moc"
