#include "records/core/record_database.h"
#include "storage/storage_error.h"
#include "tests/storage/storage_test_util.h"

#include <QTemporaryDir>
#include <QtTest>

using records::FieldList;
using records::RecordDatabase;
using storageTest::readBytes;
using storageTest::writeBytes;

namespace {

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
        m_path = m_dir.filePath(QStringLiteral("db-%1.csv").arg(QTest::currentTestFunction()));
        writeBytes(m_path, kFile);
    }

    void loadKeepsRowsAsTheyAre() {
        const csv::Table table = RecordDatabase(m_path).load();
        QCOMPARE(table.header, records::kRecordHeader);
        QCOMPARE(table.rows.size(), 4);
        QCOMPARE(table.rows.at(1), csv::Row{});
        QCOMPARE(table.rows.at(2), (csv::Row{"u2", "Frau", "Eva"}));
    }

    void findByUuidGivesFirstMatchByHeaderName() {
        const RecordDatabase db(m_path);
        const auto first = db.findByUuid("u1");
        QVERIFY(first);
        QCOMPARE(first->size(), 8);
        QCOMPARE(first->at(2), (QPair<QString, QString>("Vorname", "Max")));
        const auto shortRow = db.findByUuid("u2");
        QVERIFY(shortRow);
        QCOMPARE(shortRow->at(7), (QPair<QString, QString>("Postleitzahl", "")));
        QVERIFY(!db.findByUuid("nope"));
        QVERIFY(!db.findByUuid(""));
    }

    void findByUuidUsesTheUuidColumnWherever() {
        writeBytes(m_path, "Name;UUID\r\nAnna;u9\r\n");
        const auto found = RecordDatabase(m_path).findByUuid("u9");
        QVERIFY(found);
        QCOMPARE(found->at(0), (QPair<QString, QString>("Name", "Anna")));
    }

    void findByUuidWithoutUuidColumnIsAnError() {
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
        expected.replace("u1;Herr;Max;Muster;Weg;1;Köln;50667", "u1;Frau;Maxi;M;S;2;\"K;ln\";1");
        QCOMPARE(readBytes(m_path), expected + "u4;Frau;Neu\r\n");
        QCOMPARE(loaded.rows.size(), 4);
    }

    void replaceOfUnknownUuidWritesNothing() {
        const RecordDatabase db(m_path);
        QVERIFY(!db.replaceRecord("nope", {"nope"}));
        QVERIFY(!db.replaceFields("nope", {{"Ort", "x"}}));
        QCOMPARE(readBytes(m_path), kFile);
    }

    void replaceFieldsSetsNamedColumnsOfFirstMatch() {
        const RecordDatabase db(m_path);
        QVERIFY(db.replaceFields("u1", {{"Ort", "Aachen"}, {"Vorname", "Moritz \"Mo\""}}));
        QVERIFY(db.replaceFields("u2", {{"Ort", "Trier"}}));
        QByteArray expected = kFile;
        expected.replace("u1;Herr;Max;Muster;Weg;1;Köln",
                         "u1;Herr;\"Moritz \"\"Mo\"\"\";Muster;Weg;1;Aachen");
        expected.replace("u2;Frau;Eva\r\n", "u2;Frau;Eva;;;;Trier\r\n");
        QCOMPARE(readBytes(m_path), expected);
    }

    void replaceFieldsWithUnknownColumnWritesNothing() {
        try {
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
