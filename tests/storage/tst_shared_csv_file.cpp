#include "storage/locked_file.h"
#include "storage/rollback_journal.h"
#include "storage/shared_csv_file.h"
#include "storage/storage_error.h"
#include "storage/storage_notices.h"
#include "storage_test_util.h"

#include <QSignalSpy>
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
    void cleanup() {
        storage::testing::failNextContentWriteAfter(-1);
        storage::testing::setMaxFileSize(-1);
    }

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

    // A file that starts with a byte-order mark keeps it (a spreadsheet program reads the
    // umlauts wrongly without it); one without gets none. Behind the mark a first name that
    // starts with U+FEFF needs no quotes: only the one mark is skipped.
    void rewriteKeepsTheByteOrderMarkAsFound_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("with the mark") << QByteArray("\xEF\xBB\xBFUUID;Name\nu1;x\n")
                                       << QByteArray("\xEF\xBB\xBFUUID;Name\r\nu1;new\r\n");
        QTest::newRow("without") << QByteArray("UUID;Name\nu1;x\n")
                                 << QByteArray("UUID;Name\r\nu1;new\r\n");
        QTest::newRow("the mark, then a name starting with U+FEFF")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFUUID;Name\r\nu1;x\r\n")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFUUID;Name\r\nu1;new\r\n");
        QTest::newRow("no mark, a quoted name starting with U+FEFF")
            << QByteArray("\"\xEF\xBB\xBFUUID\";Name\r\nu1;x\r\n")
            << QByteArray("\"\xEF\xBB\xBFUUID\";Name\r\nu1;new\r\n");
        QTest::newRow("the mark, nothing to change")
            << QByteArray("\xEF\xBB\xBFUUID;Name\r\nu1;new\r\n")
            << QByteArray("\xEF\xBB\xBFUUID;Name\r\nu1;new\r\n");
    }
    void rewriteKeepsTheByteOrderMarkAsFound() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeBytes(m_path, before);
        const csv::Row header = file().read().header;
        QVERIFY(file().rewrite([](csv::Table& t) {
            t.rows[0][1] = "new";
            return true;
        }));
        QCOMPARE(readBytes(m_path), after);
        QCOMPARE(file().read().header, header);
        // An append behind it changes nothing at its start.
        file().append({"u2", "y"});
        QCOMPARE(readBytes(m_path), after + "u2;y\r\n");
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

    // A row added behind a last line that ends inside a quoted cell would become part of that
    // cell, and every reader would lose it: the append refuses, and writes nothing.
    void appendIntoAnOpenQuotedCellIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("open at the end") << QByteArray("UUID;Name\r\nu1;\"1234") << true;
        QTest::newRow("open over line ends")
            << QByteArray("UUID;Name\r\nu1;\"12\r\n34\r\n") << true;
        QTest::newRow("open header") << QByteArray("\xEF\xBB\xBF\"UUID;Name\r\n") << true;
        QTest::newRow("closed") << QByteArray("UUID;Name\r\nu1;\"a\r\nb\"") << false;
        QTest::newRow("quote inside a plain cell")
            << QByteArray("UUID;Name\r\nu1;5\" Zoll\r\n") << false;
    }
    void appendIntoAnOpenQuotedCellIsRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        writeBytes(m_path, bytes);
        const int rowsBefore = file().read().rows.size();
        if (refused) {
            QCOMPARE(errorKindOf([&] { file().append({"u2", "y"}); }), Kind::UnclosedQuote);
            QCOMPARE(readBytes(m_path), bytes);
        } else {
            file().append({"u2", "y"});
            QCOMPARE(file().read().rows.size(), rowsBefore + 1);
            QCOMPARE(file().read().rows.last(), (csv::Row{"u2", "y"}));
        }
    }

    // Beyond what a read can hold (a sparse file, nothing of it in memory): every access refuses
    // it before reading, and an append writes nothing where no read could ever show it.
    void fileTooLargeForAReadIsRefusedByEveryAccess() {
        const qint64 size = csv::kMaxFileSize + 1;
        {
            QFile sparse(m_path);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            QVERIFY(sparse.write("UUID;Name\r\nu1;x\r\n") > 0);
            QVERIFY(sparse.resize(size));
        }
        QCOMPARE(errorKindOf([&] { file().read(); }), Kind::TooLarge);
        QCOMPARE(errorKindOf([&] { file().readCells(); }), Kind::TooLarge);
        QCOMPARE(errorKindOf([&] { file().append({"u2", "y"}); }), Kind::TooLarge);
        QCOMPARE(errorKindOf([&] { file().rewrite([](csv::Table&) { return true; }); }),
                 Kind::TooLarge);
        QCOMPARE(QFileInfo(m_path).size(), size);
        QVERIFY(!storage::journal::exists(m_path));
        QVERIFY(QFile::remove(m_path));
    }

    // A write never leaves a file larger than a read takes (a smaller limit here, the same code
    // as for 2 GiB): up to the limit it is written and read back; one byte more and nothing is
    // written, or no workstation could read or add to the file any more.
    void writePastTheSizeLimitIsRefused_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("append"); // or a rewrite that makes u1's value longer
        QTest::addColumn<QByteArray>("after");
        const QByteArray rows("UUID;Name\r\nu1;x\r\n");
        QTest::newRow("append") << rows << true << rows + "u2;y\r\n";
        QTest::newRow("append behind an unended line")
            << QByteArray("UUID;Name\r\nu1;x") << true << rows + "u2;y\r\n";
        QTest::newRow("append to an empty file")
            << QByteArray() << true << QByteArray("UUID;Name\r\nu2;y\r\n");
        QTest::newRow("rewrite") << rows << false
                                 << QByteArray("UUID;Name\r\nu1;a longer value\r\n");
        QTest::newRow("rewrite that adds the mark's length")
            << QByteArray("\xEF\xBB\xBFUUID;Name\nu1;x\n") << false
            << QByteArray("\xEF\xBB\xBFUUID;Name\r\nu1;a longer value\r\n");
    }
    void writePastTheSizeLimitIsRefused() {
        QFETCH(QByteArray, before);
        QFETCH(bool, append);
        QFETCH(QByteArray, after);
        const auto write = [&] {
            if (append)
                file().append({"u2", "y"});
            else
                file().rewrite([](csv::Table& t) {
                    t.rows[0][1] = "a longer value";
                    return true;
                });
        };
        writeBytes(m_path, before);
        storage::testing::setMaxFileSize(after.size() - 1);
        QCOMPARE(errorKindOf(write), Kind::WouldBeTooLarge);
        QCOMPARE(readBytes(m_path), before);
        QVERIFY(!storage::journal::exists(m_path));

        storage::testing::setMaxFileSize(after.size());
        write();
        QCOMPARE(readBytes(m_path), after);
        QCOMPARE(file().read().rows.last().at(1), append ? "y" : "a longer value");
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

    // A rewrite was killed with its journal on disk, and then perhaps a writer that honours the
    // lock but not the journal appended. A file that still starts with the old or with the whole
    // new content is kept as it is; a torn one gets the old content back, and when it is longer
    // than the new content its bytes are kept beside it and the user is told. Rows appended to a
    // torn file within that length are lost (the README names this limit). The restore itself
    // may be killed too: it leaves a beginning of the old content, which gets the rest of it
    // back without a side file, however long it is.
    void interruptedRewriteIsJudgedByWhatTheFileHolds_data() {
        QTest::addColumn<QByteArray>("oldBytes");
        QTest::addColumn<QByteArray>("newBytes");
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("keptAside");
        const QByteArray appended("u3;other\r\nu4;more\r\n");
        const QByteArray shortBytes("UUID;Name\r\nu1;old\r\nu2;old\r\n");
        const QByteArray longBytes("UUID;Name\r\nu1;a new value much longer than before\r\n"
                                   "u2;new\r\n");
        for (const bool growing : {true, false}) {
            const QByteArray oldBytes = growing ? shortBytes : longBytes;
            const QByteArray newBytes = growing ? longBytes : shortBytes;
            const QByteArray torn = newBytes.left(15);
            const QByteArray oneRow("u3;x\r\n");
            QByteArray pastItsLength = torn;
            while (pastItsLength.size() <= newBytes.size())
                pastItsLength += appended;
            const char* const rewrite = growing ? "growing" : "shrinking";
            const auto row = [&](const char* state) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(rewrite, state)));
            };
            *row("untouched") << oldBytes << newBytes << oldBytes << oldBytes << false;
            *row("untouched, appended")
                << oldBytes << newBytes << oldBytes + appended << oldBytes + appended << false;
            *row("torn") << oldBytes << newBytes << torn << oldBytes << false;
            *row("torn, appended within its length")
                << oldBytes << newBytes << torn + oneRow << oldBytes << false;
            *row("torn, appended past its length")
                << oldBytes << newBytes << pastItsLength << oldBytes << true;
            *row("finished") << oldBytes << newBytes << newBytes << newBytes << false;
            *row("finished, appended")
                << oldBytes << newBytes << newBytes + appended << newBytes + appended << false;
            *row("restore cut short early")
                << oldBytes << newBytes << oldBytes.left(20) << oldBytes << false;
            *row("restore cut short late")
                << oldBytes << newBytes << oldBytes.chopped(3) << oldBytes << false;
        }
        // Behind a byte-order mark, which both contents keep: the mark is content like any other.
        const QByteArray mark("\xEF\xBB\xBF");
        const QByteArray markedOld = mark + shortBytes, markedNew = mark + longBytes;
        QTest::newRow("with the mark: torn inside it")
            << markedOld << markedNew << mark.left(2) << markedOld << false;
        QTest::newRow("with the mark: untouched, appended")
            << markedOld << markedNew << markedOld + appended << markedOld + appended << false;
        QTest::newRow("with the mark: finished")
            << markedOld << markedNew << markedNew << markedNew << false;
        // The new content only adds to the old (its last line had no line end): a torn file
        // starts with the old content as well, and the bytes behind it tell the two apart.
        const QByteArray open("UUID;Name\r\nu1;old");
        const QByteArray extended("UUID;Name\r\nu1;old;added\r\n");
        QTest::newRow("extending: untouched") << open << extended << open << open << false;
        QTest::newRow("extending: untouched, appended")
            << open << extended << open + "\r\n" + appended << open + "\r\n" + appended << false;
        QTest::newRow("extending: torn") << open << extended << open + ";ad" << open << false;
        QTest::newRow("extending: torn, appended")
            << open << extended << open + ";ad" + appended << open << true;
        QTest::newRow("extending: finished") << open << extended << extended << extended << false;
        QTest::newRow("extending: restore cut short")
            << open << extended << open.chopped(2) << open << false;
    }
    void interruptedRewriteIsJudgedByWhatTheFileHolds() {
        QFETCH(QByteArray, oldBytes);
        QFETCH(QByteArray, newBytes);
        QFETCH(QByteArray, found);
        QFETCH(QByteArray, after);
        QFETCH(bool, keptAside);
        QTemporaryDir folder;
        m_path = folder.filePath("register.csv");
        storage::journal::save(m_path, oldBytes, newBytes);
        writeBytes(m_path, found);
        QSignalSpy notices(StorageNotices::instance(), &StorageNotices::sideFileKept);

        file().read(); // the access that judges
        QCOMPARE(readBytes(m_path), after);
        QVERIFY(!storage::journal::exists(m_path));
        const QStringList aside =
            QDir(folder.path()).entryList({"register.csv.nach-absturz-*"}, QDir::Files);
        QCOMPARE(aside.size(), keptAside ? 1 : 0);
        QCOMPARE(notices.size(), aside.size());
        if (keptAside) {
            QCOMPARE(readBytes(folder.filePath(aside.first())), found);
            QCOMPARE(notices.first().at(0).toString(), m_path);
            QCOMPARE(notices.first().at(1).toString(), folder.filePath(aside.first()));
        }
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
