/*
 * Table-driven checks of the pure text helpers behind a QR row. formatCardCell turns one register
 * cell into its display text. cardLabels applies it to a register row, leaving out the owner
 * column. wrappableCardLabel joins the "Datum:" and "Uhrzeit:" words to their values. uuidOfLabels
 * finds the code's UUID among the labels again. None of these needs application state.
 */
#include "qrcodes/qr_card_text.h"

#include <QTest>

// What a QR row shows for the register's cells.
class TestQrCardText : public QObject {
    Q_OBJECT

private slots:
    // Only a date, an upper-case 'T', a time, a fraction of 1 to 6 digits and an upper-case 'Z'
    // are rewritten. The fraction is dropped and the fields zero-padded, so
    // "2024-1-2T3:04:05.000Z" becomes "Datum: 2024-01-02 Uhrzeit: 03:04:05". Any other cell comes
    // back trimmed but otherwise as it is.
    void formatsCell_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("millis") << "2024-03-05T07:08:09.123Z"
                                << "Datum: 2024-03-05 Uhrzeit: 07:08:09";
        QTest::newRow("one digit fraction") << "2024-12-31T23:59:59.1Z"
                                            << "Datum: 2024-12-31 Uhrzeit: 23:59:59";
        QTest::newRow("six digit fraction") << "2024-01-02T00:00:00.123456Z"
                                            << "Datum: 2024-01-02 Uhrzeit: 00:00:00";
        QTest::newRow("blanks around") << " 2024-01-02T03:04:05.6Z "
                                       << "Datum: 2024-01-02 Uhrzeit: 03:04:05";
        // The fraction is required: without one the cell is returned unchanged.
        QTest::newRow("no fraction stays") << "2024-01-02T03:04:05Z"
                                           << "2024-01-02T03:04:05Z";
        QTest::newRow("seven digit fraction stays") << "2024-01-02T03:04:05.1234567Z"
                                                    << "2024-01-02T03:04:05.1234567Z";
        // The fields must form a real date and time, not merely have the right shape: month 13 and
        // hour 24 fall back to the raw cell.
        QTest::newRow("month 13 stays") << "2024-13-02T03:04:05.000Z"
                                        << "2024-13-02T03:04:05.000Z";
        QTest::newRow("hour 24 stays") << "2024-01-02T24:00:00.000Z"
                                       << "2024-01-02T24:00:00.000Z";
        QTest::newRow("one digit month") << "2024-1-2T3:04:05.000Z"
                                         << "Datum: 2024-01-02 Uhrzeit: 03:04:05";
        QTest::newRow("offset instead of Z stays") << "2024-01-02T03:04:05.000+01:00"
                                                   << "2024-01-02T03:04:05.000+01:00";
        QTest::newRow("no use date") << "kein Aktualisierungsdatum"
                                     << "kein Aktualisierungsdatum";
        // Cells that are not timestamps are trimmed too.
        QTest::newRow("status trimmed") << " gültig "
                                        << "gültig";
        QTest::newRow("lower-case t and z stay") << "2024-01-02t03:04:05.000z"
                                                 << "2024-01-02t03:04:05.000z";
    }
    // QFETCH binds the current data row's columns by name and type.
    void formatsCell() {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        QCOMPARE(qrcodes::formatCardCell(cell), shown);
    }

    // Five cells in, four labels out. The owner cell at index 1 is dropped, the code is trimmed,
    // the date is formatted, and a status containing a comma stays one label.
    void labelsLeaveOutTheOwnerAndKeepCellsWhole() {
        const QStringList cells{" 11111111-2222-4333-8444-555555555555 ",
                                "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee", "2024-03-05T07:08:09.123Z",
                                "kein Aktualisierungsdatum", "gültig, aber gesperrt"};
        QCOMPARE(qrcodes::cardLabels(cells),
                 (QStringList{"11111111-2222-4333-8444-555555555555",
                              "Datum: 2024-03-05 Uhrzeit: 07:08:09", "kein Aktualisierungsdatum",
                              "gültig, aber gesperrt"}));
        // With only two cells, just the empty first cell remains as a label.
        QCOMPARE(qrcodes::cardLabels({"", "owner"}), QStringList{""});
    }

    // A narrow row may break "Datum: … Uhrzeit: …" only between date and time.
    void wrappableLabelHoldsDateAndTimeTogether() {
        // U+00A0 is the no-break space.
        const QString nbsp(QChar(0x00a0));
        // Only the blanks after "Datum:" and after "Uhrzeit:" become no-break spaces. The blank
        // before "Uhrzeit:" stays a normal space, so that is the one place a narrow row can break.
        QCOMPARE(qrcodes::wrappableCardLabel("Datum: 2024-03-05 Uhrzeit: 07:08:09"),
                 "Datum:" + nbsp + "2024-03-05 Uhrzeit:" + nbsp + "07:08:09");
        QCOMPARE(qrcodes::wrappableCardLabel("kein Aktualisierungsdatum"),
                 QString("kein Aktualisierungsdatum"));
        // Without the "Uhrzeit:" part the label is returned unchanged.
        QCOMPARE(qrcodes::wrappableCardLabel("Datum: 2024-03-05"), QString("Datum: 2024-03-05"));
    }

    void uuidOfLabelsIsTheLastUuidLabel() {
        QCOMPARE(qrcodes::uuidOfLabels({"11111111-2222-4333-8444-555555555555", "Datum: x",
                                        "kein Aktualisierungsdatum", "gültig"}),
                 QString("11111111-2222-4333-8444-555555555555"));
        // An empty cell or a text that is not a UUID gives a null QString, not a guess.
        QCOMPARE(qrcodes::uuidOfLabels({"", "Datum: x", "gültig"}), QString());
        QCOMPARE(qrcodes::uuidOfLabels({"kein-uuid", "gültig"}), QString());
        // The last label that is a UUID wins, as the row is read from its end.
        QCOMPARE(qrcodes::uuidOfLabels({"11111111-2222-4333-8444-555555555555",
                                        "{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}"}),
                 QString("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}"));
    }
};

// Only a core application, since these helpers draw nothing.
QTEST_GUILESS_MAIN(TestQrCardText)
#include "tst_qr_card_text.moc"
