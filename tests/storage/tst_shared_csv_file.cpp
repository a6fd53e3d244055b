#include "storage/rollback_journal.h"
#include "storage/shared_csv_file.h"
#include "storage/storage_error.h"
#include "storage_test_util.h"

#include <QTemporaryDir>
#include <QtTest>

using storageTest::readBytes;
using storageTest::writeBytes;
using Kind = StorageError::Kind;

Q_DECLARE_METATYPE(Kind)

namespace {

const csv::Row kHeader{"UUID", "Name"};

template <typename F> Kind errorKindOf(F&& f) {
    try {
        f();
    } catch (const StorageError& error) {
        return error.kind();
    }
    qFatal("no StorageError thrown");
}

} // namespace

class TestSharedCsvFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    SharedCsvFile file() const { return SharedCsvFile(m_path, kHeader); }

private slots:
    void init() {
        m_path = m_dir.filePath(
            QStringLiteral("%1-%2.csv").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    }
    void cleanup() { storage::testing::failNextContentWriteAfter(-1); }

    void appendCreatesMissingOrEmptyFileWithHeader_data() {
        QTest::addColumn<bool>("existsEmpty");
        QTest::newRow("missing") << false;
        QTest::newRow("empty") << true;
    }
    void appendCreatesMissingOrEmptyFileWithHeader() {
        QFETCH(bool, existsEmpty);
        if (existsEmpty)
            writeBytes(m_path, {});
        file().append({"u1", "a;b"});
        QCOMPARE(readBytes(m_path), QByteArray("UUID;Name\r\nu1;\"a;b\"\r\n"));
    }

    void appendEndsAnUnterminatedLastLineFirst_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no line end")
            << QByteArray("UUID;Name\r\nu1;x") << QByteArray("UUID;Name\r\nu1;x\r\nu2;y\r\n");
        QTest::newRow("lf kept") << QByteArray("UUID;Name\nu1;x\n")
                                 << QByteArray("UUID;Name\nu1;x\nu2;y\r\n");
        QTest::newRow("cr kept") << QByteArray("UUID;Name\r") << QByteArray("UUID;Name\ru2;y\r\n");
    }
    void appendEndsAnUnterminatedLastLineFirst() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeBytes(m_path, before);
        file().append({"u2", "y"});
        QCOMPARE(readBytes(m_path), after);
    }

    void readGivesHeaderAndRows() {
        writeBytes(m_path, "\xEF\xBB\xBFUUID;Name\n\nu1\r\n");
        const csv::Table table = file().read();
        QCOMPARE(table.header, kHeader);
        QCOMPARE(table.rows, (QList<csv::Row>{{}, {"u1"}}));
    }

    void rewriteNormalisesAndKeepsHeaderAsRead() {
        writeBytes(m_path, "uuid;NAME\n\"u1\";x\n\nu2;\"a\"\"b\"\r");
        QVERIFY(file().rewrite([](csv::Table& t) {
            t.rows[0][1] = "new";
            return true;
        }));
        QCOMPARE(readBytes(m_path), QByteArray("uuid;NAME\r\nu1;new\r\n\r\nu2;\"a\"\"b\"\r\n"));
        QVERIFY(!storage::journal::exists(m_path));
    }

    void rewriteDeclinedWritesNothing() {
        const QByteArray before("UUID;Name\nu1;x\n");
        writeBytes(m_path, before);
        QVERIFY(!file().rewrite([](csv::Table&) { return false; }));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, file().rewrite([](csv::Table&) -> bool {
            throw std::logic_error("change failed");
        }));
        QCOMPARE(readBytes(m_path), before);
    }

    void badFilesGiveClearErrorsAndStayUntouched_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("not utf-8") << QByteArray("UUID;Ort\r\nu1;K\xF6ln\r\n") << Kind::NotUtf8;
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1A\n\0\0\xFF\xFE", 12)
                                 << Kind::NotUtf8;
        QTest::newRow("empty") << QByteArray() << Kind::NoHeader;
        QTest::newRow("blank first line") << QByteArray("\r\nu1;x\r\n") << Kind::NoHeader;
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << Kind::NoHeader;
    }
    void badFilesGiveClearErrorsAndStayUntouched() {
        QFETCH(QByteArray, bytes);
        QFETCH(Kind, kind);
        writeBytes(m_path, bytes);
        QCOMPARE(errorKindOf([&] { file().read(); }), kind);
        QCOMPARE(errorKindOf([&] { file().rewrite([](csv::Table&) { return true; }); }), kind);
        // An append checks what a read checks: a row added to a file nobody can read is lost.
        // A 0-byte file is the one exception: it gets its header row first.
        if (!bytes.isEmpty())
            QCOMPARE(errorKindOf([&] { file().append({"u2", "y"}); }), kind);
        QCOMPARE(readBytes(m_path), bytes);
        QVERIFY(!storage::journal::exists(m_path));
    }

    // For a file whose 0 bytes mean "no rows" (the QR code register).
    void emptyFileWithoutRowsReadsEmptyAndIsNeverRewritten() {
        const SharedCsvFile withoutRows(m_path, kHeader, SharedCsvFile::EmptyFile::HasNoRows);
        writeBytes(m_path, {});
        const csv::Table table = withoutRows.read();
        QVERIFY(table.header.isEmpty());
        QVERIFY(table.rows.isEmpty());
        QVERIFY(!withoutRows.rewrite([](csv::Table&) { return true; }));
        QCOMPARE(readBytes(m_path), QByteArray());
        QVERIFY(!storage::journal::exists(m_path));
        // Only a truly empty file: a blank line or a lone byte-order mark still lacks the header.
        writeBytes(m_path, "\xEF\xBB\xBF");
        QCOMPARE(errorKindOf([&] { withoutRows.read(); }), Kind::NoHeader);
        writeBytes(m_path, {});
        withoutRows.append({"u1", "x"});
        QCOMPARE(readBytes(m_path), QByteArray("UUID;Name\r\nu1;x\r\n"));
    }

    void missingFileIsReportedAndNeverCreatedByReadOrRewrite() {
        QCOMPARE(errorKindOf([&] { file().read(); }), Kind::Missing);
        QCOMPARE(errorKindOf([&] { file().rewrite([](csv::Table&) { return true; }); }),
                 Kind::Missing);
        QVERIFY(!QFile::exists(m_path));
    }

    void failedWriteLeavesOldContent_data() {
        QTest::addColumn<qint64>("failAfter");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("half written") << qint64(20);
    }
    void failedWriteLeavesOldContent() {
        QFETCH(qint64, failAfter);
        const QByteArray before("UUID;Name\r\nu1;old value\r\nu2;other\r\n");
        writeBytes(m_path, before);
        storage::testing::failNextContentWriteAfter(failAfter);
        QCOMPARE(errorKindOf([&] {
                     file().rewrite([](csv::Table& t) {
                         t.rows[0][1] = "a much longer new value than before";
                         return true;
                     });
                 }),
                 Kind::Io);
        QCOMPARE(readBytes(m_path), before);
        QVERIFY(!storage::journal::exists(m_path));
    }

    // The state a rewrite killed after truncating leaves behind: the next access, a read as
    // well as a write, must put the old content back before it looks at the file.
    void leftoverJournalIsRestoredFirst_data() {
        QTest::addColumn<int>("access");
        QTest::newRow("read") << 0;
        QTest::newRow("append") << 1;
        QTest::newRow("rewrite") << 2;
    }
    void leftoverJournalIsRestoredFirst() {
        QFETCH(int, access);
        const QByteArray old("UUID;Name\r\nu1;old\r\n");
        writeBytes(storage::journal::journalPath(m_path), old);
        writeBytes(m_path, "UUID;Name\r\nu1;ha");
        if (access == 0)
            QCOMPARE(file().read().rows, (QList<csv::Row>{{"u1", "old"}}));
        else if (access == 1)
            file().append({"u2", "x"});
        else
            file().rewrite([](csv::Table& t) {
                t.rows.append(csv::Row{"u2", "x"});
                return true;
            });
        QCOMPARE(readBytes(m_path), access == 0 ? old : old + "u2;x\r\n");
        QVERIFY(!storage::journal::exists(m_path));
    }

    // A writer that honours the lock but not the journal appended after a rewrite was killed.
    // Grown past what the rewrite wrote: a finished rewrite stays with the appended rows, a torn
    // one is restored and the file's bytes are kept beside it. Not grown past it: restored (the
    // appended rows are lost; the README names this limit).
    void rowsAppendedAfterAnInterruptedRewrite_data() {
        const QByteArray oldBytes("UUID;Name\r\nu1;old\r\nu2;old\r\n");
        const QByteArray newBytes("UUID;Name\r\nu1;new\r\nu2;new\r\n");
        const QByteArray appended("u3;other\r\n");
        QTest::addColumn<QByteArray>("oldBytes");
        QTest::addColumn<QByteArray>("newBytes");
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("finished, then appended")
            << oldBytes << newBytes << newBytes + appended << newBytes + appended << false;
        QTest::newRow("torn, then appended past its length")
            << oldBytes << newBytes << newBytes.left(20) + "\r\n" + appended + appended << oldBytes
            << true;
        QTest::newRow("torn, then appended within its length")
            << oldBytes << newBytes << newBytes.left(10) + "\r\n" + appended << oldBytes << false;
        QTest::newRow("finished, nothing appended")
            << oldBytes << newBytes << newBytes << oldBytes << false;
    }
    void rowsAppendedAfterAnInterruptedRewrite() {
        QFETCH(QByteArray, oldBytes);
        QFETCH(QByteArray, newBytes);
        QFETCH(QByteArray, found);
        QFETCH(QByteArray, after);
        QFETCH(bool, keptAside);
        QTemporaryDir folder;
        m_path = folder.filePath("register.csv");
        storage::journal::save(m_path, oldBytes, newBytes);
        writeBytes(m_path, found);

        file().read(); // the access that repairs
        QCOMPARE(readBytes(m_path), after);
        QVERIFY(!storage::journal::exists(m_path));
        const QStringList aside =
            QDir(folder.path()).entryList({"register.csv.nach-absturz-*"}, QDir::Files);
        QCOMPARE(aside.size(), keptAside ? 1 : 0);
        if (keptAside)
            QCOMPARE(readBytes(folder.filePath(aside.first())), found);
    }

    void incompleteJournalIsIgnored() {
        const QByteArray content("UUID;Name\r\nu1;current\r\n");
        writeBytes(m_path, content);
        const QString temp = storage::journal::journalPath(m_path) + ".tmp";
        writeBytes(temp, "UUID;Na");
        QCOMPARE(file().read().rows, (QList<csv::Row>{{"u1", "current"}}));
        file().append({"u2", "x"});
        QCOMPARE(readBytes(m_path), content + "u2;x\r\n");
    }
};

QTEST_GUILESS_MAIN(TestSharedCsvFile)
#include "tst_shared_csv_file.moc"
