/*
 * Checks how load_qr_data reads the QR-code register. Given a path it reads that file; without one
 * it takes the path from config.ini in the working folder. All slots share one temporary folder
 * made current once in initTestCase, and Qt runs the slots in declaration order. So the config.ini
 * written by configuredRegisterFeedsTheTable is still there when the last slot overwrites it.
 */
#include "config/config_error.h"
#include "config/config_file.h"
#include "qrcodes/core/statistics.h"
#include "qrcodes/core/statistics_load.h"
#include "storage/storage_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opening with WriteOnly truncates, so a reused file name holds only the given bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestStatisticsLoad : public QObject {
    Q_OBJECT
private:
    QTemporaryDir tmp;

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        QVERIFY(QDir::setCurrent(tmp.path())); // config.ini is read from the working folder
    }

    void missingRegisterGivesNoRowsAndIsNotCreated() {
        const QString path = tmp.filePath("missing.csv");
        // A missing file gives an empty list instead of an error, and the loader must not create
        // it.
        QCOMPARE(qrcodes::load_qr_data(path), QList<csv::Row>{});
        QVERIFY(!QFile::exists(path));
    }

    void emptyOrHeaderOnlyRegisterGivesNoRows_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // Both a zero-byte file and a lone header give an empty list, because the header line is
        // never returned as a row.
        QTest::newRow("header only") << QByteArray("UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n");
    }
    void emptyOrHeaderOnlyRegisterGivesNoRows() {
        QFETCH(QByteArray, content);
        const QString path = tmp.filePath("short.csv");
        writeFile(path, content);
        QCOMPARE(qrcodes::load_qr_data(path), QList<csv::Row>{});
    }

    // A register that every other reader refuses is reported, not counted as empty.
    void registerWithoutHeaderRowThrows_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("blank first line")
            << QByteArray("\r\na;o;c;2024-03-05T10:00:00.000Z;verwendet\r\n");
        // Unlike the zero-byte file above, a file holding only a byte-order mark must throw
        // NoHeader.
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void registerWithoutHeaderRowThrows() {
        QFETCH(QByteArray, content);
        const QString path = tmp.filePath("headless.csv");
        writeFile(path, content);
        try {
            qrcodes::load_qr_data(path);
            // Reached only when load_qr_data returned instead of throwing.
            QFAIL("no error");
        } catch (const StorageError& error) {
            QCOMPARE(error.kind(), StorageError::Kind::NoHeader);
        }
    }

    // The configured register is read afresh; the Part's example gives 2 x März, 1 x Dezember.
    void configuredRegisterFeedsTheTable() {
        const QString path = tmp.filePath("qrcodes.csv");
        // These header titles differ from the other tests' header. The third data row quotes a
        // field that contains the separator, and the last row carries a UTF-8 encoded ü.
        writeFile(path, "UUID;Besitzer;Erstellt;UseDate;Status\r\n"
                        "a;o;2024-01-01T00:00:00.000Z;2024-03-05T10:00:00.000Z;verwendet\r\n"
                        "b;o;2024-01-01T00:00:00.000Z;2025-03-31T23:59:59.5Z;Verwendet\r\n"
                        "\"c;x\";o;c;2024-12-01T00:00:00.123456Z;verwendet\r\n"
                        "d;o;c;kein Aktualisierungsdatum;g\xc3\xbcltig\r\n");
        // Starts from the default settings, overrides only the register path, and writes
        // config.ini into the temporary working folder.
        IniFile ini = config::defaults();
        ini.setValue("DATABASE", "path_qrcodes", path);
        ini.write(config::kFileName);

        const QList<csv::Row> rows = qrcodes::load_qr_data();
        // There are four data rows: the header is not one of them, the quotes around c;x are
        // stripped, and ü is decoded from its two UTF-8 bytes.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[2][0], "c;x");
        QCOMPARE(rows[3][4], "gültig");
        const auto table = qrcodes::monthTable(qrcodes::analyze_data(rows));
        QCOMPARE(table.size(), 13);
        // Two March use dates from different years and one December date give 2 and 1. Row d's
        // placeholder is not counted, so the total is 3.
        QCOMPARE(table[2], (QPair<QString, int>{"März", 2}));
        QCOMPARE(table[11], (QPair<QString, int>{"Dezember", 1}));
        QCOMPARE(table[12], (QPair<QString, int>{"Insgesamt", 3}));
    }

    void configurationWithoutTheRegisterPathThrows() {
        // This config has only an API section and no register path, so the no-argument load throws
        // ConfigError.
        writeFile(config::kFileName, "[API]\r\nurl = https://x\r\n");
        QVERIFY_THROWS_EXCEPTION(ConfigError, qrcodes::load_qr_data());
    }
};

QTEST_GUILESS_MAIN(TestStatisticsLoad)
#include "tst_statistics_load.moc"
