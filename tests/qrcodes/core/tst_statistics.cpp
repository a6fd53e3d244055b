/*
 * Checks the statistics code in three steps. parseRestTimestamp decides which use-date texts are
 * valid. analyze_data turns register rows into a map from month number to count. monthTable turns
 * that map into twelve German month rows plus a total row. Each later test feeds on the earlier
 * steps, so a change in the accepted timestamp form shows up in all three.
 */
#include "qrcodes/core/rest_timestamp.h"
#include "qrcodes/core/statistics.h"

#include <QTest>

using qrcodes::parseRestTimestamp;

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void timestampForm_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid = must not parse
        QTest::addColumn<QTime>("time");
        // A default-constructed QDate and QTime are invalid, and rows that pair them with a text
        // expect that text to be rejected.
        const QDate no;
        const QTime noTime;
        // The accepted form is a four-digit year, date and time fields, a dot with one to six
        // fraction digits, and a closing Z. The expected times carry no milliseconds, so the
        // fraction is dropped: a text ending in 59.5Z must give exactly 23:59:59.
        QTest::newRow("milliseconds")
            << "2024-03-05T10:00:00.000Z" << QDate(2024, 3, 5) << QTime(10, 0);
        QTest::newRow("one fraction digit")
            << "2025-03-31T23:59:59.5Z" << QDate(2025, 3, 31) << QTime(23, 59, 59);
        QTest::newRow("six fraction digits")
            << "2024-12-01T00:00:00.123456Z" << QDate(2024, 12, 1) << QTime(0, 0);
        // Single-digit month, day and clock fields are accepted as long as their values are in
        // range.
        QTest::newRow("one-digit parts")
            << "2024-3-5T1:2:3.4Z" << QDate(2024, 3, 5) << QTime(1, 2, 3);
        QTest::newRow("leap day") << "2024-02-29T12:00:00.1Z" << QDate(2024, 2, 29) << QTime(12, 0);
        // Each row from here on breaks one rule: a missing, empty or seven-digit fraction, a
        // missing Z or an offset, a calendar or clock value out of range, a wrong field width,
        // surrounding blanks, a blank instead of T, or digits outside ASCII.
        QTest::newRow("no fraction") << "2024-04-01T00:00:00Z" << no << noTime;
        QTest::newRow("no Z") << "2024-04-01T00:00:00.000" << no << noTime;
        QTest::newRow("offset") << "2024-04-01T00:00:00.000+01:00" << no << noTime;
        QTest::newRow("seven fraction digits") << "2024-04-01T00:00:00.1234567Z" << no << noTime;
        QTest::newRow("empty fraction") << "2024-04-01T00:00:00.Z" << no << noTime;
        QTest::newRow("placeholder") << "kein Aktualisierungsdatum" << no << noTime;
        QTest::newRow("empty") << "" << no << noTime;
        QTest::newRow("no such day") << "2023-02-29T00:00:00.0Z" << no << noTime;
        QTest::newRow("month 13") << "2024-13-01T00:00:00.0Z" << no << noTime;
        QTest::newRow("hour 24") << "2024-04-01T24:00:00.0Z" << no << noTime;
        QTest::newRow("second 60") << "2024-04-01T23:59:60.0Z" << no << noTime;
        QTest::newRow("three-digit day") << "2024-04-001T00:00:00.0Z" << no << noTime;
        QTest::newRow("five-digit year") << "12024-04-01T00:00:00.0Z" << no << noTime;
        QTest::newRow("year 0") << "0000-04-01T00:00:00.0Z" << no << noTime;
        QTest::newRow("leading blank") << " 2024-04-01T00:00:00.0Z" << no << noTime;
        QTest::newRow("trailing blank") << "2024-04-01T00:00:00.0Z " << no << noTime;
        QTest::newRow("space for T") << "2024-04-01 00:00:00.0Z" << no << noTime;
        QTest::newRow("other digits")
            << QString::fromUtf8("٢٠٢٤-04-01T00:00:00.0Z") << no << noTime;
    }
    void timestampForm() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const auto parsed = parseRestTimestamp(text);
        // Parsing must succeed exactly when the expected date is valid, and date and time are
        // compared only for accepted texts.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed) {
            QCOMPARE(parsed->date, date);
            QCOMPARE(parsed->time, time);
        }
    }

    void countsUsedRowsPerMonthOverAllYears() {
        // Column 3 holds the use date. Row d is skipped because its stamp has no fraction, and row
        // e because it holds the placeholder. Row h still counts although it has a sixth field.
        const QList<csv::Row> rows{
            {"a", "o", "c", "2024-03-05T10:00:00.000Z", "verwendet"},
            {"b", "o", "c", "2025-03-31T23:59:59.5Z", "Verwendet"},
            {"c", "o", "c", "2024-12-01T00:00:00.123456Z", "verwendet"},
            {"d", "o", "c", "2024-04-01T00:00:00Z", "verwendet"},
            {"e", "o", "c", "kein Aktualisierungsdatum", "gültig"},
            // The status is not consulted: a parsable use date counts.
            {"f", "o", "c", "2024-07-14T08:30:00.1Z", "gültig"},
            // Short rows are not counted, even when a time stamp stands elsewhere.
            {"g", "o", "2024-07-14T08:30:00.1Z"},
            {},
            // The month as written: no shift to local time.
            {"h", "o", "c", "2024-01-31T23:59:59.999Z", "verwendet", "extra"},
        };
        // Years are merged, so the March rows from two different years both land on key 3. Months
        // without a count are absent from the map rather than stored as zero.
        const QMap<int, int> counts = qrcodes::analyze_data(rows);
        QCOMPARE(counts, (QMap<int, int>{{1, 1}, {3, 2}, {7, 1}, {12, 1}}));
        // totalCount sums the map values: 1 + 2 + 1 + 1 = 5.
        QCOMPARE(qrcodes::totalCount(counts), 5);
    }

    void tableHasTwelveMonthsAndTheTotal_data() {
        QTest::addColumn<QList<csv::Row>>("rows");
        // Only March and December are checked by value; the sum check below shows that every other
        // month is zero.
        QTest::addColumn<int>("maerz");
        QTest::addColumn<int>("dezember");
        QTest::addColumn<int>("total");
        QTest::newRow("example")
            << QList<csv::Row>{{"a", "o", "c", "2024-03-05T10:00:00.000Z", "v"},
                               {"b", "o", "c", "2025-03-31T23:59:59.5Z", "v"},
                               {"c", "o", "c", "2024-12-01T00:00:00.123456Z", "v"}}
            << 2 << 1 << 3;
        // An all-placeholder register and an empty one must still give the full table, so months
        // missing from the map appear with 0.
        QTest::newRow("nothing used")
            << QList<csv::Row>{{"a", "o", "c", "kein Aktualisierungsdatum", "gültig"}} << 0 << 0
            << 0;
        QTest::newRow("empty register") << QList<csv::Row>{} << 0 << 0 << 0;
    }
    void tableHasTwelveMonthsAndTheTotal() {
        QFETCH(QList<csv::Row>, rows);
        QFETCH(int, maerz);
        QFETCH(int, dezember);
        QFETCH(int, total);
        const auto table = qrcodes::monthTable(qrcodes::analyze_data(rows));
        QCOMPARE(table.size(), 13);
        const QStringList names{"Januar",   "Februar",  "März",     "April",     "Mai",
                                "Juni",     "Juli",     "August",   "September", "Oktober",
                                "November", "Dezember", "Insgesamt"};
        int sum = 0;
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(table[i].first, names[i]);
            // Index 12 is the total row, so it is kept out of the month sum.
            if (i < 12)
                sum += table[i].second;
        }
        QCOMPARE(table[2].second, maerz);
        QCOMPARE(table[11].second, dezember);
        // If any month other than März or Dezember held a count, this sum would exceed the two
        // checked values.
        QCOMPARE(sum, maerz + dezember);
        QCOMPARE(table[12].second, total);
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
