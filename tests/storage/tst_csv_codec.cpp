/*
 * Table-driven and randomized tests of the CSV dialect: semicolon-separated cells, CRLF written,
 * CR, LF or CRLF read, minimal quoting, a single leading byte-order mark skipped, and strict UTF-8
 * reported as StorageError NotUtf8. Besides parse and serialize they check two cheap scans against
 * the parser. startsWithRow must match parse's first row, and endsInsideQuotedCell must predict
 * whether a row appended behind the bytes reads back on its own. Random round trips check that
 * serialize followed by parse is lossless except for CR inside cells.
 */
#include "storage/csv_codec.h"
#include "storage/storage_error.h"

#include <QRandomGenerator>
#include <QtTest>

using csv::Row;
using Rows = QList<Row>;

class TestCsvCodec : public QObject {
    Q_OBJECT

private slots:
    void parsesDialect_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("crlf") << QByteArray("a;b\r\nc;d\r\n") << Rows{{"a", "b"}, {"c", "d"}};
        // A lone LF and a lone CR each end a row, just as CRLF does.
        QTest::newRow("lf and cr") << QByteArray("a\nb\rc") << Rows{{"a"}, {"b"}, {"c"}};
        QTest::newRow("no final line end") << QByteArray("a;b") << Rows{{"a", "b"}};
        // A blank line is a row with no cells, not one empty cell. An empty cell has to be written
        // quoted, as in "quoted empty cell".
        QTest::newRow("blank line is a row without cells")
            << QByteArray("h\r\n\r\nx\r\n") << Rows{{"h"}, {}, {"x"}};
        QTest::newRow("blank lf line") << QByteArray("h\n\nx\n") << Rows{{"h"}, {}, {"x"}};
        QTest::newRow("empty cells") << QByteArray(";;\r\n") << Rows{{"", "", ""}};
        QTest::newRow("quoted empty cell") << QByteArray("\"\"\r\n") << Rows{{""}};
        QTest::newRow("white space kept") << QByteArray(" a ; b\t\r\n") << Rows{{" a ", " b\t"}};
        QTest::newRow("quoted separator") << QByteArray("\"a;b\";c\r\n") << Rows{{"a;b", "c"}};
        QTest::newRow("doubled quote")
            << QByteArray("\"say \"\"hi\"\"\"\r\n") << Rows{{"say \"hi\""}};
        // Inside quotes every kind of line end becomes one LF, so "1\r\n2\r3\n4" reads as 1, 2, 3,
        // 4 joined by LF.
        QTest::newRow("line ends inside quotes read as LF")
            << QByteArray("\"1\r\n2\r3\n4\";x\r\n") << Rows{{"1\n2\n3\n4", "x"}};
        // A quote counts as opening a quoted cell only at the start of the cell.
        QTest::newRow("quote inside plain cell is text")
            << QByteArray("ab\"c;d\r\n") << Rows{{"ab\"c", "d"}};
        // After the closing quote the cell goes on as plain text, so "ab"cd reads as abcd.
        QTest::newRow("text after closing quote kept")
            << QByteArray("\"ab\"cd;e\r\n") << Rows{{"abcd", "e"}};
        // An open quote runs to the end of the input, taking the final CRLF in as one LF.
        QTest::newRow("unterminated quote keeps text")
            << QByteArray("a;\"bc\r\n") << Rows{{"a", "bc\n"}};
        QTest::newRow("leading BOM skipped")
            << QByteArray("\xEF\xBB\xBFUUID;X\r\n") << Rows{{"UUID", "X"}};
        // Only one mark is dropped. The second one stays as U+FEFF at the start of the first cell.
        QTest::newRow("only the first BOM is skipped")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFU\r\n")
            << Rows{{QChar(0xFEFF) + QStringLiteral("U")}};
        QTest::newRow("umlauts") << QByteArray("g\xC3\xBCltig;\xC3\x9F\r\n")
                                 << Rows{{QString::fromUtf8("gültig"), QString::fromUtf8("ß")}};
        QTest::newRow("four-byte sequence")
            << QByteArray("\xF0\x9F\x98\x80;\xF4\x8F\xBF\xBF")
            << Rows{{QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF4\x8F\xBF\xBF")}};
        // Empty input yields no rows at all, not one empty row.
        QTest::newRow("empty file") << QByteArray() << Rows{};
    }
    void parsesDialect() {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        QCOMPARE(csv::parse(bytes), rows);
    }

    // Equal cells are read once and shared: values that repeat, nearly repeat (same length,
    // same ends) or never repeat, in one column, must read back exactly as written.
    void repeatedCellsReadBack() {
        // The pool holds pairs of equal length that differ in only a character or two, so shared
        // cells must be matched on their full text.
        const QStringList pool = {"a",
                                  "b",
                                  "ab",
                                  "ba",
                                  "abc",
                                  "acc",
                                  "abcd",
                                  "abdd",
                                  "Köln",
                                  "Kölm",
                                  "x;y",
                                  "\"q\"",
                                  "Hauptstraße",
                                  "Hauptstrasse",
                                  "12345678",
                                  "1234567-",
                                  "Müller-Lüdenscheidt",
                                  "Müller-Lüdenscheidr"};
        Rows rows;
        for (int i = 0; i < 8000; ++i) {
            // Every other cell repeats; the others are all different: of 1 to 18 characters, or
            // differing only in their middle, or only in their start.
            const QString unique = QString::number(i, 36).rightJustified(1 + i % 18, QChar(u'0')) +
                                   QString(i % 3, u'.');
            // i = 100 gives "a003z": same length and same ends, differing only in the digits.
            const QString middle = QStringLiteral("a%1z").arg(i % 97, 3, 10, QChar(u'0'));
            const QString start = QString::number(i, 36) + QStringLiteral("-Müller-Lüdenscheidt");
            // Odd rows read from the pool at three different strides, so one row's cells usually
            // differ from each other. The fourth cell is always empty and is written as a bare
            // trailing separator.
            rows.append({i % 2 ? pool[(i / 2) % pool.size()] : unique,
                         i % 2 ? pool[(i * 7) % pool.size()] : middle,
                         i % 2 ? pool[(i * 5) % pool.size()] : start, QString()});
        }
        QCOMPARE(csv::parse(csv::serialize(rows)), rows);
    }

    void rejectsInvalidUtf8_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("latin-1 umlaut") << QByteArray("UUID;Ort\r\n1;K\xF6ln\r\n");
        QTest::newRow("truncated sequence") << QByteArray("a;\xC3");
        QTest::newRow("overlong") << QByteArray("\xC0\xAF");
        QTest::newRow("overlong three bytes") << QByteArray("a\xE0\x80\xAF");
        // This case and the next are rejected even though their byte patterns are otherwise well
        // formed.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80");
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("stray continuation byte") << QByteArray("abcdefgh\x80");
        QTest::newRow("quoted cell") << QByteArray("\"x\xFF\"");
    }
    void rejectsInvalidUtf8() {
        QFETCH(QByteArray, bytes);
        // The unary plus turns each captureless lambda into a plain function pointer, so both
        // share one type and fit one initializer list. Both readers must reject the same bytes
        // with the same kind of error.
        for (const auto& read : {+[](const QByteArray& b) { csv::parse(b); },
                                 +[](const QByteArray& b) { csv::startsWithRow(b); }}) {
            try {
                read(bytes);
                // QFAIL returns from the test, so reaching this line means no exception was
                // thrown.
                QFAIL("invalid UTF-8 was accepted");
            } catch (const StorageError& error) {
                QCOMPARE(error.kind(), StorageError::Kind::NotUtf8);
            }
        }
    }

    // The append's cheap check must say what parse() says of the first row.
    void startsWithRowAgreesWithParse_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray("");
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("mark, then a line end") << QByteArray("\xEF\xBB\xBF\r\nUUID\r\n");
        QTest::newRow("two marks") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\r\n");
        QTest::newRow("blank first line, CR LF") << QByteArray("\r\nUUID;Name\r\n");
        QTest::newRow("blank first line, LF") << QByteArray("\nUUID;Name\n");
        QTest::newRow("blank first line, CR") << QByteArray("\rUUID;Name\r");
        QTest::newRow("header") << QByteArray("UUID;Name\r\n");
        QTest::newRow("empty quoted cell") << QByteArray("\"\"\r\n");
        QTest::newRow("separator only") << QByteArray(";");
        QTest::newRow("blank") << QByteArray(" \r\n");
    }
    // For example, "\r\nUUID;Name\r\n" parses to a cell-less row first, so the expected result is
    // false. "\"\"\r\n" and " \r\n" each start with one cell, so they expect true. A lone mark
    // parses to no rows and expects false.
    void startsWithRowAgreesWithParse() {
        QFETCH(QByteArray, bytes);
        const Rows rows = csv::parse(bytes);
        QCOMPARE(csv::startsWithRow(bytes), !rows.isEmpty() && !rows.first().isEmpty());
    }

    void serializesMinimalQuoting_data() {
        QTest::addColumn<Row>("row");
        QTest::addColumn<QByteArray>("bytes");
        // The trailing empty cell needs no quotes, because its row already has a separator.
        QTest::newRow("plain") << Row{"a", " b ", ""} << QByteArray("a; b ;\r\n");
        QTest::newRow("no cells is an empty line") << Row{} << QByteArray("\r\n");
        // Quoting keeps this row apart from the cell-less row written in the case above.
        QTest::newRow("one empty cell is quoted") << Row{""} << QByteArray("\"\"\r\n");
        QTest::newRow("separator") << Row{"a;b"} << QByteArray("\"a;b\"\r\n");
        QTest::newRow("quote") << Row{"x\"y"} << QByteArray("\"x\"\"y\"\r\n");
        QTest::newRow("lf") << Row{"1\n2"} << QByteArray("\"1\n2\"\r\n");
        QTest::newRow("cr") << Row{"1\r2"} << QByteArray("\"1\r2\"\r\n");
        // Only the semicolon separates cells, so a comma needs no quoting.
        QTest::newRow("comma is not quoted") << Row{"a,b"} << QByteArray("a,b\r\n");
        QTest::newRow("utf-8") << Row{QString::fromUtf8("gültig")}
                               << QByteArray("g\xC3\xBCltig\r\n");
    }
    void serializesMinimalQuoting() {
        QFETCH(Row, row);
        QFETCH(QByteArray, bytes);
        QCOMPARE(csv::serializeRow(row), bytes);
        // Serializing rows concatenates their serialized forms, each ending in CRLF.
        QCOMPARE(csv::serialize(Rows{row, row}), bytes + bytes);
    }

    // A first cell that starts with U+FEFF must not be read back as a byte-order mark (and
    // dropped): at the start of the file it is quoted. Anywhere else quoting stays minimal.
    void leadingByteOrderMarkCharacterReadsBack_data() {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QByteArray>("bytes");
        const QString mark(QChar(0xFEFF));
        // At the start of the file the leading mark character is quoted, so the reader keeps it
        // instead of skipping it as a byte-order mark.
        QTest::newRow("header name") << Rows{{mark + "UUID", "Name"}, {"u1", "x"}}
                                     << QByteArray("\"\xEF\xBB\xBFUUID\";Name\r\nu1;x\r\n");
        QTest::newRow("the mark alone")
            << Rows{{mark}, {"u1"}} << QByteArray("\"\xEF\xBB\xBF\"\r\nu1\r\n");
        // Later cells, including the first cell of the next row, cannot be mistaken for a file
        // mark and stay unquoted.
        QTest::newRow("after the first cell")
            << Rows{{"UUID", mark + "Name"}, {mark + "u1"}}
            << QByteArray("UUID;\xEF\xBB\xBFName\r\n\xEF\xBB\xBFu1\r\n");
    }
    void leadingByteOrderMarkCharacterReadsBack() {
        QFETCH(Rows, rows);
        QFETCH(QByteArray, bytes);
        QCOMPARE(csv::serialize(rows), bytes);
        // Serializing a header and its rows must produce the same bytes, so the header goes
        // through the same first-cell rule.
        QCOMPARE(csv::serialize(csv::Table{rows.first(), rows.mid(1)}), bytes);
        QCOMPARE(csv::parse(bytes), rows);
        // The quoted mark cell counts as a real first row.
        QVERIFY(csv::startsWithRow(bytes));
    }

    // Whether a row added behind the bytes would become part of an open quoted cell.
    void endsInsideQuotedCell_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("inside");
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("no quotes") << QByteArray("a;b\r\nc") << false;
        QTest::newRow("open at the end") << QByteArray("h\r\nu1;\"1234") << true;
        QTest::newRow("open over line ends") << QByteArray("h\r\nu1;\"12\r\n34\r\n") << true;
        QTest::newRow("open first cell of a line") << QByteArray("h\r\n\"x") << true;
        QTest::newRow("open at the start") << QByteArray("\"h;x\r\n") << true;
        QTest::newRow("open behind a byte-order mark") << QByteArray("\xEF\xBB\xBF\"h") << true;
        QTest::newRow("closed") << QByteArray("h\r\nu1;\"a;b\"\r\n") << false;
        QTest::newRow("closed, no line end") << QByteArray("h\r\nu1;\"a;b\"") << false;
        // The quote opens, a is read, the doubled quote stands for one quote, and the last quote
        // closes the cell.
        QTest::newRow("doubled quote, closed") << QByteArray("u1;\"a\"\"\"") << false;
        // Here the doubled quote is literal text, and the cell is still open.
        QTest::newRow("doubled quote, open") << QByteArray("u1;\"a\"\"") << true;
        QTest::newRow("empty quoted cell") << QByteArray("u1;\"\"") << false;
        QTest::newRow("quote inside a plain cell") << QByteArray("u1;5\" Zoll\r\n") << false;
        // After the closing quote the cell continues as plain text, so the later quote is literal.
        QTest::newRow("quote after a closing quote") << QByteArray("u1;\"a\"b\"c;d\r\n") << false;
        // The plain cell's quote does not count, but ;"x then opens a new quoted cell.
        QTest::newRow("plain quote, then an open cell") << QByteArray("u1;5\";\"x") << true;
    }
    void endsInsideQuotedCell() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, inside);
        QCOMPARE(csv::endsInsideQuotedCell(bytes), inside);
    }

    // The quote scan must agree with the parser: a row added behind the bytes (after a line end)
    // reads back as a row of its own exactly when the bytes do not end inside a quoted cell.
    void endsInsideQuotedCellAgreesWithParse() {
        // Three of the seven symbols are quotes, so runs of quotes and doubled quotes come up
        // often.
        static const char alphabet[] = {';', '"', '"', '"', '\r', '\n', 'a'};
        QRandomGenerator random(4242);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i)
                bytes += alphabet[random.bounded(int(sizeof alphabet))];
            // The marker row sits behind a CRLF. It survives as its own last row only if the bytes
            // ended outside a quote; otherwise it joins the open cell.
            const Rows rows = csv::parse(bytes + "\r\nZ;Z\r\n");
            // The inequality requires exactly one of the two to hold. The percent-encoded bytes
            // name the failing input.
            QVERIFY2(csv::endsInsideQuotedCell(bytes) != (rows.last() == Row{"Z", "Z"}),
                     bytes.toPercentEncoding().constData());
        }
    }

    void tableKeepsHeaderAsRead() {
        // The header is written as given, trailing space included, and the cell-less row becomes a
        // bare CRLF.
        const csv::Table table{{"uuid", "Name "}, {{"1", "a"}, {}}};
        QCOMPARE(csv::serialize(table), QByteArray("uuid;Name \r\n1;a\r\n\r\n"));
    }

    // Random cells drawn from the characters that matter to the dialect must survive a round
    // trip; CR inside a cell is the one documented change (it reads back as LF).
    void randomRoundTrip() {
        // The alphabet holds both halves of one surrogate pair, along with U+FEFF, which tests the
        // leading-mark quoting.
        static const QString alphabet = QString::fromUtf8(";\"\r\n ,aZ\tüß€\U0001F600\uFEFF");
        QRandomGenerator random(20240607);
        for (int round = 0; round < 2000; ++round) {
            Rows rows;
            const int rowCount = random.bounded(6);
            for (int r = 0; r < rowCount; ++r) {
                Row row;
                const int cellCount = random.bounded(5);
                for (int c = 0; c < cellCount; ++c) {
                    QString cell;
                    const int length = random.bounded(7);
                    for (int i = 0; i < length; ++i) {
                        const int at = random.bounded(alphabet.size());
                        cell += alphabet.at(at);
                        // Drawing the high half appends its low partner. Drawing the low half
                        // undoes the character just added, so no lone surrogate ever enters a
                        // cell.
                        if (alphabet.at(at).isHighSurrogate())
                            cell += alphabet.at(at + 1);
                        else if (alphabet.at(at).isLowSurrogate())
                            cell.chop(1);
                    }
                    row.append(cell);
                }
                rows.append(row);
            }
            Rows expected = rows;
            for (Row& row : expected) {
                // CRLF is folded first so that it becomes one LF. Replacing lone CR first would
                // turn each CRLF into two LFs.
                for (QString& cell : row)
                    cell.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(u'\r', u'\n');
            }
            const QByteArray bytes = csv::serialize(rows);
            QCOMPARE(csv::parse(bytes), expected);
            // Once CR is normalized, the bytes must be stable: serializing the parsed rows
            // reproduces the serialized expectation.
            QCOMPARE(csv::serialize(csv::parse(bytes)), csv::serialize(expected));
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvCodec)
#include "tst_csv_codec.moc"
