/*
 * Tests RecordDatabase on semicolon-separated files with CRLF line ends: load, findByUuid,
 * appendRecord, replaceRecord and replaceFields. init writes kFile to a per-test file before every
 * test and data row, and each test compares the result byte for byte. Replacements act on what the
 * file holds at the time of the call and leave every untouched line unchanged.
 */
#include "records/core/record_database.h"
#include "storage/storage_error.h"
#include "tests/storage/storage_test_util.h"

#include <QTemporaryDir>
#include <QtTest>

using records::FieldList;
using records::RecordDatabase;
using storageTest::readBytes;
using storageTest::writeBytes;

// Lets RowKey serve as a QTest data column.
Q_DECLARE_METATYPE(records::RowKey)

namespace {

// Covers a blank line, a short row of three cells and a duplicate UUID "u1" whose first match is
// the Köln row.
const QByteArray kFile = "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n"
                         "u1;Herr;Max;Muster;Weg;1;Köln;50667\r\n"
                         "\r\n"
                         "u2;Frau;Eva\r\n"
                         "u1;Herr;Zweit;Muster;Weg;1;Bonn;53111\r\n";

} // namespace

class TestRecordDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void init() {
        // Named after the test function, so no two tests share a file.
        m_path = m_dir.filePath(QStringLiteral("db-%1.csv").arg(QTest::currentTestFunction()));
        writeBytes(m_path, kFile);
    }

    void loadKeepsRowsAsTheyAre() {
        const csv::Table table = RecordDatabase(m_path).load();
        QCOMPARE(table.header, records::kRecordHeader);
        // The four lines after the header, the blank one kept as a row without cells and the short
        // row left unpadded.
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(table.rows.at(1), csv::Row{});
        QCOMPARE(table.rows.at(2), (csv::Row{"u2", "Frau", "Eva"}));
    }

    void findByUuidGivesFirstMatchByHeaderName() {
        const RecordDatabase db(m_path);
        // The first u1 ("Max"), not the later "Zweit" row.
        const auto first = db.findByUuid("u1");
        QVERIFY(first);
        QCOMPARE(first->size(), 8);
        QCOMPARE(first->at(2), (QPair<QString, QString>("Vorname", "Max")));
        const auto shortRow = db.findByUuid("u2");
        QVERIFY(shortRow);
        // The short row is padded with empty values up to the header's eight names.
        QCOMPARE(shortRow->at(7), (QPair<QString, QString>("Postleitzahl", "")));
        QVERIFY(!db.findByUuid("nope"));
        // kFile has no empty-UUID row, and its blank line does not count as one.
        QVERIFY(!db.findByUuid(""));
    }

    void findByUuidUsesTheUuidColumnWherever() {
        writeBytes(m_path, "Name;UUID\r\nAnna;u9\r\n");
        const auto found = RecordDatabase(m_path).findByUuid("u9");
        QVERIFY(found);
        // The pairs follow header order, so the UUID column at index 1 does not move.
        QCOMPARE(found->at(0), (QPair<QString, QString>("Name", "Anna")));
    }

    void findByUuidWithoutUuidColumnIsAnError() {
        // A byte-order mark is accepted elsewhere, so the failure here comes from the lowercase
        // "uuid" header.
        writeBytes(m_path, "\xEF\xBB\xBFuuid;Name\r\nu1;x\r\n");
        try {
            RecordDatabase(m_path).findByUuid("u1");
            QFAIL("no error");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), StorageError::Kind::MissingColumn);
        }
    }

    void appendToMissingFileWritesTheHeaderFirst() {
        QFile::remove(m_path);
        RecordDatabase(m_path).appendRecord({"u3", "Herr", "A", "B", "C", "1", "D", "12345"});
        QCOMPARE(readBytes(m_path),
                 QByteArray("UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n"
                            "u3;Herr;A;B;C;1;D;12345\r\n"));
    }

    // The edit was made on a copy loaded earlier; another workstation appended since. The
    // replace works on what the file holds now, so that row survives.
    void replaceRecordKeepsRowsAddedSinceTheLoad() {
        const RecordDatabase db(m_path);
        const csv::Table loaded = db.load();
        db.appendRecord({"u4", "Frau", "Neu"});
        QVERIFY(db.replaceRecord("u1", {"u1", "Frau", "Maxi", "M", "S", "2", "K;ln", "1"}));
        QByteArray expected = kFile;
        // The value containing the separator is quoted, and only the first u1 row changes.
        expected.replace("u1;Herr;Max;Muster;Weg;1;Köln;50667", "u1;Frau;Maxi;M;S;2;\"K;ln\";1");
        QCOMPARE(readBytes(m_path), expected + "u4;Frau;Neu\r\n");
        // The earlier load is a snapshot the replacement does not touch.
        QCOMPARE(loaded.rows.size(), 4);
    }

    void replaceOfUnknownUuidWritesNothing() {
        const RecordDatabase db(m_path);
        QVERIFY(!db.replaceRecord("nope", {"nope"}));
        QVERIFY(!db.replaceFields("nope", {{"Ort", "x"}}));
        QCOMPARE(readBytes(m_path), kFile);
    }

    // A blank line is a row without cells, not a row whose UUID is empty: a key names one or
    // the other, and every other line stays byte for byte.
    void replaceRecordTellsABlankLineFromAnEmptyUuid_data() {
        QTest::addColumn<records::RowKey>("key");
        QTest::addColumn<int>("line"); // of the file, the header being line 0; -1: none
        QTest::newRow("first blank line") << records::RowKey{std::nullopt, 0} << 1;
        QTest::newRow("second blank line") << records::RowKey{std::nullopt, 1} << 3;
        QTest::newRow("empty UUID") << records::RowKey{QString(""), 0} << 2;
        QTest::newRow("no second empty UUID") << records::RowKey{QString(""), 1} << -1;
        QTest::newRow("no third blank line") << records::RowKey{std::nullopt, 2} << -1;
    }
    void replaceRecordTellsABlankLineFromAnEmptyUuid() {
        QFETCH(records::RowKey, key);
        QFETCH(int, line);
        const QList<QByteArray> lines = {
            "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n", "\r\n",
            ";Herr;Max;Weber;Am Markt;3;Velmarode;00000\r\n", "\r\n",
            "u1;Frau;Eva;Krüger;Ring;4;Velmarode;00000\r\n"};
        writeBytes(m_path, lines.join());
        const csv::Row record{"", "Frau", "Neu", "N", "S", "1", "O", "1"};
        // true exactly when a target line exists; otherwise the file stays unchanged.
        QCOMPARE(RecordDatabase(m_path).replaceRecord(key, record), line >= 0);
        QList<QByteArray> expected = lines;
        if (line >= 0)
            expected[line] = ";Frau;Neu;N;S;1;O;1\r\n";
        QCOMPARE(readBytes(m_path), expected.join());
    }

    // The detail screen shows the first record with a UUID read by name, blank lines skipped;
    // its save must land on that row, never on a blank line before it.
    void replaceFieldsSkipsBlankLines() {
        const QByteArray before = "UUID;Anrede;Vorname\r\n\r\n;Herr;Max\r\n";
        writeBytes(m_path, before);
        const RecordDatabase db(m_path);
        // The blank line is skipped, and the empty UUID matches the ";Herr;Max" row.
        QCOMPARE(db.findByUuid("")->at(2), (QPair<QString, QString>("Vorname", "Max")));
        QVERIFY(db.replaceFields("", {{"Vorname", "Moritz"}}));
        QCOMPARE(readBytes(m_path), QByteArray("UUID;Anrede;Vorname\r\n\r\n;Herr;Moritz\r\n"));
    }

    void replaceFieldsSetsNamedColumnsOfFirstMatch() {
        const RecordDatabase db(m_path);
        // Embedded quotes are doubled and the cell is wrapped in quotes.
        QVERIFY(db.replaceFields("u1", {{"Ort", "Aachen"}, {"Vorname", "Moritz \"Mo\""}}));
        QVERIFY(db.replaceFields("u2", {{"Ort", "Trier"}}));
        QByteArray expected = kFile;
        expected.replace("u1;Herr;Max;Muster;Weg;1;Köln",
                         "u1;Herr;\"Moritz \"\"Mo\"\"\";Muster;Weg;1;Aachen");
        // The short row is padded only up to Ort, the seventh column, giving seven cells, not
        // eight.
        expected.replace("u2;Frau;Eva\r\n", "u2;Frau;Eva;;;;Trier\r\n");
        QCOMPARE(readBytes(m_path), expected);
    }

    // The office opens the file in a spreadsheet program, which reads the umlauts wrongly
    // without the byte-order mark: the edit dialog's and the detail screen's edits keep it.
    void editsKeepTheByteOrderMark() {
        const QByteArray mark("\xEF\xBB\xBF");
        writeBytes(m_path, mark + kFile);
        const RecordDatabase db(m_path);
        // Four cells are written as four; replaceRecord does not pad.
        QVERIFY(db.replaceRecord("u2", {"u2", "Frau", "Eva", "Krüger"}));
        QVERIFY(db.replaceFields("u1", {{"Ort", "Aachen"}}));
        QByteArray expected = mark + kFile;
        expected.replace("u2;Frau;Eva\r\n", "u2;Frau;Eva;Krüger\r\n");
        expected.replace("Köln", "Aachen");
        QCOMPARE(readBytes(m_path), expected);
    }

    void replaceFieldsWithUnknownColumnWritesNothing() {
        try {
            // Ort is a valid column, but the unknown Telefon column makes the whole call fail
            // before anything is written.
            RecordDatabase(m_path).replaceFields("u1", {{"Ort", "x"}, {"Telefon", "1"}});
            QFAIL("no error");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), StorageError::Kind::MissingColumn);
        }
        QCOMPARE(readBytes(m_path), kFile);
    }
};

QTEST_GUILESS_MAIN(TestRecordDatabase)
#include "tst_record_database.moc"
