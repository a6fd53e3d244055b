// The search index behind the seven search fields: case and umlauts, blanks kept, AND of the
// fields, columns found by header name, and the UUID never searched.
#include "records/lower_case.h"
#include "records/record_filter.h"

#include <QTest>

namespace {

// Names of the seven search fields, in the order the search texts are passed to matchingRows;
// kHeader puts the UUID in front, so field i sits in column i + 1.
const QStringList kFields = {"Anrede",     "Vorname", "Nachname",    "Strasse",
                             "Hausnummer", "Ort",     "Postleitzahl"};
const QStringList kHeader = QStringList{"UUID"} + kFields;

// Row 4 has no cells and row 5 only three, so their missing fields count as empty. Row 6 holds
// "herr" in its UUID cell, so an Anrede search for "herr" shows that the UUID column stays out of
// the index.
const QList<QStringList> kRows = {
    {"u-0", "Herr", "Jürgen", "Müller", "Hauptstraße", "1", "Velmarode", "00000"},
    {"u-1", "Frau", "Anna", "Schmidt", "Bergweg", "12a", "Kassel", "34117"},
    {"u-2", "Herr", "Ömer", "ÖZDEMIR", "Am Markt", "3", "Velmarode", "00000"},
    {"u-3", "Frau", "Maria", "Weber", "Lange Straße", "7", "Baunatal", "34225"},
    {},                     // a blank line of the file
    {"u-5", "Herr", "Max"}, // a short row
    {"herr", "Divers", "İlkay", "Yıldız", "Weg", "2", "Kassel", "34119"},
};

// Builds one search text per field, all empty except the named ones. Each name must be one of
// kFields, because indexOf yields -1 for any other.
QStringList search(std::initializer_list<std::pair<QString, QString>> texts) {
    QStringList all(kFields.size());
    for (const auto& [field, text] : texts)
        all[kFields.indexOf(field)] = text;
    return all;
}

} // namespace

class TestRecordFilter : public QObject {
    Q_OBJECT

private slots:
    // Each row is a text where records::lowerCase must agree with QString::toLower: umlauts, the
    // capital sharp s, dotted capital I, titlecase digraphs and characters outside the BMP, which
    // QString holds as surrogate pairs.
    void lowerCaseMatchesQt_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << "Hauptstraße 12A";
        QTest::newRow("umlauts") << "ÄÖÜ äöü ẞ";
        QTest::newRow("dotted capital I") << "İSTANBUL";
        QTest::newRow("greek and cyrillic") << "ΣΟΦΊΑ Москва";
        QTest::newRow("titlecase digraph") << "ǅemal";
        QTest::newRow("outside the BMP") << QString::fromUcs4(U"\U00010400\U00010401 X");
        QTest::newRow("empty") << "";
    }
    void lowerCaseMatchesQt() {
        QFETCH(QString, text);
        // The result is read back as UTF-8, so lowerCase must produce UTF-8 bytes.
        const std::string lowered = records::lowerCase(text);
        QCOMPARE(QString::fromStdString(lowered), text.toLower());
    }

    void matchingRows_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("expected");
        // An empty text sets no condition on its field, so every row matches, the blank and the
        // short one too.
        QTest::newRow("all fields empty") << search({}) << QList<int>{0, 1, 2, 3, 4, 5, 6};
        QTest::newRow("lower-case text") << search({{"Nachname", "müller"}}) << QList<int>{0};
        QTest::newRow("upper-case text") << search({{"Nachname", "MÜLLER"}}) << QList<int>{0};
        QTest::newRow("umlaut in upper-case value")
            << search({{"Nachname", "öz"}}) << QList<int>{2};
        // Lowering "STRASSE" gives "strasse", and no Strasse cell contains that, since ß is kept
        // and not folded to "ss".
        QTest::newRow("ß is not ss") << search({{"Strasse", "STRASSE"}}) << QList<int>{};
        QTest::newRow("anywhere in the value")
            << search({{"Strasse", "straße"}}) << QList<int>{0, 3};
        // The blank is part of the text, so " straße" matches "Lange Straße" but not
        // "Hauptstraße".
        QTest::newRow("leading blank kept") << search({{"Strasse", " straße"}}) << QList<int>{3};
        // "anna " is not trimmed, and "Anna" has no trailing blank, so nothing matches.
        QTest::newRow("trailing blank kept") << search({{"Vorname", "anna "}}) << QList<int>{};
        QTest::newRow("two fields, both match")
            << search({{"Anrede", "herr"}, {"Ort", "velm"}}) << QList<int>{0, 2};
        QTest::newRow("two fields, one fails")
            << search({{"Anrede", "frau"}, {"Ort", "velm"}}) << QList<int>{};
        QTest::newRow("UUID is not searched") << search({{"Anrede", "u-1"}}) << QList<int>{};
        QTest::newRow("short row: present field") << search({{"Vorname", "max"}}) << QList<int>{5};
        // Müller, özdemir and Weber contain "e"; row 5 has no Nachname cell, so it counts as empty
        // and does not match.
        QTest::newRow("short row: missing field is empty")
            << search({{"Nachname", "e"}}) << QList<int>{0, 2, 3};
        // Lowering İ gives i followed by a combining dot, both in the text and in "İlkay", so row
        // 6 matches. Plain "il" fails because the dot sits between i and l.
        QTest::newRow("dotted capital I") << search({{"Vorname", "İl"}}) << QList<int>{6};
        QTest::newRow("plain i does not match İ") << search({{"Vorname", "il"}}) << QList<int>{};
    }
    void matchingRows() {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, expected);
        records::RecordFilter filter(kFields);
        filter.rebuild(kHeader, csv::CellTable::fromRows(kRows));
        QCOMPARE(filter.matchingRows(texts), expected);
    }

    // The first "Vorname" column (0) is used, so "zoe" finds only row 1. The missing Ort column
    // acts as empty cells: "x" matches nothing, "" matches both rows.
    void columnsAreFoundByFirstHeaderName() {
        records::RecordFilter filter(kFields);
        // Vorname twice (the first one counts), Ort missing, columns in another order.
        const QStringList header = {"Vorname", "UUID", "Nachname", "Vorname"};
        filter.rebuild(header, csv::CellTable::fromRows(
                                   {{"Eva", "u-0", "Berg", "Zoe"}, {"Zoe", "u-1", "Tal", "Eva"}}));
        QCOMPARE(filter.matchingRows(search({{"Vorname", "zoe"}})), QList<int>{1});
        QCOMPARE(filter.matchingRows(search({{"Ort", "x"}})), QList<int>{});
        QCOMPARE(filter.matchingRows(search({{"Ort", ""}})), (QList<int>{0, 1}));
    }

    // The appended row gets index 7. The replaced row 0 now holds Meier and Kassel, so "müller"
    // finds nothing and Velmarode leaves rows 2 and 7.
    void appendedAndReplacedRowsAreSearched() {
        records::RecordFilter filter(kFields);
        filter.rebuild(kHeader, csv::CellTable::fromRows(kRows));
        filter.appendRow({"u-7", "Frau", "Zoë", "Krüger", "Ring", "4", "Velmarode", "00000"});
        filter.replaceRow(0, {"u-0", "Herr", "Jürgen", "Meier", "Hauptstraße", "1", "Kassel", "1"});
        QCOMPARE(filter.matchingRows(search({{"Nachname", "KRÜ"}})), QList<int>{7});
        QCOMPARE(filter.matchingRows(search({{"Nachname", "müller"}})), QList<int>{});
        QCOMPARE(filter.matchingRows(search({{"Ort", "velmarode"}})), (QList<int>{2, 7}));
    }

    // The index keeps a field's cells one after another: it must answer as a plain lower-case
    // search over every row does, with no find that runs from one cell into the next ("1ört"),
    // also after a replaced row has shifted the rest of the column.
    void sharedCellTextsAreSearchedLikeCopies() {
        // 3000 town names, where i = 7 and i = 1507 both give "Ört 7", so one text occurs twice.
        QStringList towns;
        for (int i = 0; i < 3000; ++i)
            towns.append(QStringLiteral("Ört %1").arg(i % 1500 == 7 ? 7 : i));
        QList<QStringList> rows;
        for (int i = 0; i < 6000; ++i) {
            // 7 and 3000 have no common factor, so (i * 7) % 3000 reaches every town, and over
            // 6000 rows each town is used exactly twice.
            const QString& town = towns[(i * 7) % towns.size()];
            rows.append({QString::number(i), "Herr", town, town.toUpper(), "", "1", town, ""});
        }
        records::RecordFilter filter(kFields);
        filter.rebuild(kHeader, csv::CellTable::fromRows(rows));
        const QStringList replacement = {"r", "Frau", "Neu", "NEU", "", "2", "Anderswo", ""};
        // The same replacement goes into the reference rows, so the expected lists are built from
        // the data the filter holds.
        filter.replaceRow(7, replacement);
        rows[7] = replacement;

        // "1ört" could only be found by running from a cell ending in "1" into the next "Ört …"
        // cell, so a per-cell search expects no rows.
        for (const QString& text :
             QStringList{"ört 7", "ÖRT 14", "rt 2999", "anders", "ört", "1ört"}) {
            for (const QString& field : QStringList{"Vorname", "Nachname", "Ort"}) {
                QList<int> expected;
                for (int i = 0; i < rows.size(); ++i) {
                    // The reference search lowers each cell on its own with QString::toLower;
                    // kHeader.indexOf already counts the UUID column.
                    if (rows[i][kHeader.indexOf(field)].toLower().contains(text.toLower()))
                        expected.append(i);
                }
                QCOMPARE(filter.matchingRows(search({{field, text}})), expected);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordFilter)
#include "tst_record_filter.moc"
