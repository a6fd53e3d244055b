// The record list as a model: rows as cells, record positions under a filter, the selection that
// stays with its record, and the row menu's entry.
#include "records/rv.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QStringList kHeader = {"UUID",    "Anrede",     "Vorname", "Nachname",
                             "Strasse", "Hausnummer", "Ort",     "Postleitzahl"};

csv::CellTable table(const QList<QStringList>& rows) {
    return csv::CellTable::fromRows(rows);
}

QList<QStringList> sampleRows() {
    return {
        {"u-0", "Herr", "Jürgen", "Müller", "Hauptstraße", "1", "Velmarode", "00000"},
        {"u-1", "Frau", "Anna", "Schmidt, geb. Ober", "Bergweg", "12a", "Kassel", "34117"},
        {"u-2", "Herr", " Max ", "Weber", "Am Markt", "3", "Velmarode", "00000"},
        {},
        {"u-4", "Frau"},
    };
}

QVariant role(const RV& rv, int row, RV::Role role) {
    return rv.data(rv.index(row), role);
}

// The ways the list is filled anew.
enum class Refill { Reload, Refresh, AddMatching, AddOther, EditToOther };

QList<int> shownRecords(const RV& rv) {
    QList<int> records;
    for (int row = 0; row < rv.rowCount(); ++row)
        records.append(role(rv, row, RV::RecordIndexRole).toInt());
    return records;
}

} // namespace

class TestRV : public QObject {
    Q_OBJECT

private slots:
    void rowsShowCellsAfterTheUuid() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        QCOMPARE(rv.rowCount(), 5);
        // A cell holding "," stays one label; labels show the cell trimmed.
        QCOMPARE(role(rv, 1, RV::CellsRole).toStringList(),
                 (QStringList{"Frau", "Anna", "Schmidt, geb. Ober", "Bergweg", "12a", "Kassel",
                              "34117"}));
        QCOMPARE(role(rv, 2, RV::CellsRole).toStringList().at(1), "Max");
        QCOMPARE(role(rv, 3, RV::CellsRole).toStringList(), QStringList{});
        QCOMPARE(role(rv, 4, RV::CellsRole).toStringList(), QStringList{"Frau"});
        QCOMPARE(role(rv, 1, RV::UuidRole).toString(), "u-1");
        // The in-memory copy keeps the cells as read.
        QCOMPARE(rv.original_data().cell(2, 2), " Max ");
    }

    void filteredRowsKeepTheirDatabasePosition() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        rv.setSearchText(5, "velm");
        QCOMPARE(shownRecords(rv), (QList<int>{0, 2}));
        rv.setSearchText(0, "HERR");
        rv.setSearchText(1, "max");
        QCOMPARE(shownRecords(rv), QList<int>{2});
    }

    // Whatever refills the list (a load, an added or an edited record) shows the records that
    // the search texts select, as the search fields still show those texts.
    void refilledListShowsWhatTheSearchTextsSelect_data() {
        QTest::addColumn<int>("refill");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("reload") << int(Refill::Reload) << QList<int>{0, 2, 3};
        QTest::newRow("refresh") << int(Refill::Refresh) << QList<int>{0, 2};
        QTest::newRow("added record that matches")
            << int(Refill::AddMatching) << QList<int>{0, 2, 5};
        QTest::newRow("added record that does not") << int(Refill::AddOther) << QList<int>{0, 2};
        QTest::newRow("edited out of the search") << int(Refill::EditToOther) << QList<int>{2};
    }
    void refilledListShowsWhatTheSearchTextsSelect() {
        QFETCH(int, refill);
        QFETCH(QList<int>, shown);
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        rv.setSearchText(5, "velm");
        QCOMPARE(shownRecords(rv), (QList<int>{0, 2}));
        const QStringList kassel{"u-5", "Frau", "Eva", "Krüger", "Ring", "4", "Kassel", "1"};
        const QStringList velmarode{"u-5", "Frau", "Eva", "Krüger", "Ring", "4", "Velmarode", "1"};
        switch (Refill(refill)) {
        case Refill::Reload: {
            QList<QStringList> rows = sampleRows();
            rows[3] = velmarode;
            rv.setTable(kHeader, table(rows));
            break;
        }
        case Refill::Refresh:
            rv.update_table();
            break;
        case Refill::AddMatching:
            rv.appendRecord(velmarode);
            break;
        case Refill::AddOther:
            rv.appendRecord(kassel);
            break;
        case Refill::EditToOther:
            rv.replaceRecord(0, kassel);
            break;
        }
        QCOMPARE(shownRecords(rv), shown);
        QCOMPARE(rv.count(), shown.size());
        QCOMPARE(rv.searchTexts().at(5), "velm");
    }

    // A keystroke changes the rows in view in place and removes or inserts only at the end, so
    // the view keeps its row items; a key that keeps the same matches changes nothing.
    void keystrokesChangeRowsInPlace() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        QSignalSpy reset(&rv, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&rv, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rv, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&rv, &QAbstractItemModel::dataChanged);
        QSignalSpy toTop(&rv, &RV::rowsReplaced);
        const auto rows = [](const QSignalSpy& spy) {
            QList<QPair<int, int>> all;
            for (const QList<QVariant>& signal : spy) {
                const bool byIndex = signal.at(0).canConvert<QModelIndex>() &&
                                     signal.at(0).value<QModelIndex>().isValid();
                all.append(byIndex ? qMakePair(signal.at(0).value<QModelIndex>().row(),
                                               signal.at(1).value<QModelIndex>().row())
                                   : qMakePair(signal.at(1).toInt(), signal.at(2).toInt()));
            }
            return all;
        };

        rv.setSearchText(5, "velm"); // records 0 and 2
        QCOMPARE(rows(removed), (QList<QPair<int, int>>{{2, 4}}));
        QCOMPARE(rows(changed), (QList<QPair<int, int>>{{1, 1}}));
        QCOMPARE(toTop.count(), 1);

        rv.setSearchText(5, "velmarode"); // the same records
        QCOMPARE(removed.count() + inserted.count() + changed.count() + toTop.count(), 3);

        rv.setSearchText(5, "");
        QCOMPARE(rows(inserted), (QList<QPair<int, int>>{{2, 4}}));
        QCOMPARE(rows(changed), (QList<QPair<int, int>>{{1, 1}, {1, 1}}));
        QCOMPARE(reset.count(), 0);
        QCOMPARE(shownRecords(rv), (QList<int>{0, 1, 2, 3, 4}));
    }

    void selectionFollowsTheRecord() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        rv.selectRecord(2);
        rv.setSearchText(2, "weber");
        QCOMPARE(shownRecords(rv), QList<int>{2});
        QVERIFY(role(rv, 0, RV::SelectedRole).toBool());
        rv.setSearchText(2, "");
        QCOMPARE(role(rv, 0, RV::SelectedRole).toBool(), false);
        QVERIFY(role(rv, 2, RV::SelectedRole).toBool());

        // A left click on another row moves the selection; one record is selected at a time.
        QSignalSpy changed(&rv, &QAbstractItemModel::dataChanged);
        rv.selectRecord(0);
        QCOMPARE(changed.count(), 2);
        QList<bool> selected;
        for (int row = 0; row < rv.rowCount(); ++row)
            selected.append(role(rv, row, RV::SelectedRole).toBool());
        QCOMPARE(selected, (QList<bool>{true, false, false, false, false}));
    }

    // A reload moves the selection with its record, named by UUID and occurrence, so
    // "Bearbeiten" never edits the record that now sits at the old place.
    void reloadSelectionFollowsTheRecord() {
        const QStringList anna{"u-1", "Frau", "Anna"};
        const QStringList berta{"u-1", "Frau", "Berta"};
        const QStringList other{"u-9", "Herr", "Otto"};
        RV rv;
        rv.setTable(kHeader, table({{"u-0"}, anna, {}, berta}));
        rv.selectRecord(3); // the second row with u-1
        QSignalSpy changed(&rv, &RV::selectedIndexChanged);

        rv.setTable(kHeader, table({other, {"u-0"}, anna, {}, {"u-0", "Herr"}, berta}));
        QCOMPARE(rv.selectedIndex(), 5);
        QCOMPARE(rv.card_data(rv.selectedIndex()).at(2), "Berta");
        QCOMPARE(role(rv, 5, RV::SelectedRole).toBool(), true);
        QCOMPARE(role(rv, 2, RV::SelectedRole).toBool(), false);

        rv.setTable(kHeader, table({berta, anna})); // both moved; the occurrence counts
        QCOMPARE(rv.selectedIndex(), 1);
        rv.setTable(kHeader, table({anna, other})); // the second u-1 is gone: nothing selected
        QCOMPARE(rv.selectedIndex(), -1);
        QCOMPARE(changed.count(), 3);

        rv.setTable(kHeader, table({{"u-0"}, {}, {}}));
        rv.selectRecord(2); // a blank row: the second blank row, not a row with an empty UUID
        rv.setTable(kHeader, table({{"", "x"}, {}, {"", "y"}, {}}));
        QCOMPARE(rv.selectedIndex(), 3);
    }

    void menuEntryEditsTheSelectedRecord() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        QSignalSpy edit(&rv, &RV::editRequested);
        QVERIFY(!rv.menu_callback("Bearbeiten")); // nothing selected: the menu stays open
        QCOMPARE(edit.count(), 0);
        rv.selectRecord(4);
        QVERIFY(rv.menu_callback("Bearbeiten"));
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit.at(0).at(0).toInt(), 4);

        // The menu opened at another row than the one clicked last edits the row it is at.
        rv.selectRecord(1);
        rv.prepareRowMenu(2);
        QCOMPARE(rv.selectedIndex(), 2);
        QVERIFY(rv.menu_callback("Bearbeiten"));
        QCOMPARE(edit.last().at(0).toInt(), 2);
        // The dialog gets the record as stored, filled up to the UUID and seven fields.
        QCOMPARE(rv.card_data(4), (QStringList{"u-4", "Frau", "", "", "", "", "", ""}));
    }

    // Up and Down move the selection over the rows shown; the selected row follows filters.
    void arrowKeysMoveTheSelectionOverTheShownRows() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        QCOMPARE(rv.selectedRow(), -1);
        rv.moveSelection(-1); // without a selection: the first row, whichever key
        QCOMPARE(rv.selectedIndex(), 0);
        rv.moveSelection(1);
        rv.moveSelection(1);
        QCOMPARE(rv.selectedIndex(), 2);
        rv.moveSelection(10);
        QCOMPARE(rv.selectedIndex(), 4);
        rv.moveSelection(-10);
        QCOMPARE(rv.selectedIndex(), 0);

        rv.setSearchText(5, "velm"); // shows records 0 and 2
        QSignalSpy rowChanges(&rv, &RV::selectedRowChanged);
        rv.moveSelection(1);
        QCOMPARE(rv.selectedIndex(), 2);
        QCOMPARE(rv.selectedRow(), 1);
        QVERIFY(rowChanges.count() >= 1);
        rv.setSearchText(5, "kassel"); // the selected record is no longer shown
        QCOMPARE(rv.selectedRow(), -1);
        QVERIFY(!rv.openSelected());
        rv.moveSelection(1);
        QCOMPARE(rv.selectedIndex(), 1);
    }

    // Home and End select the first and the last shown row, with or without a selection before,
    // and a page move stops at either end.
    void homeEndAndPageKeysMoveTheSelectionOverTheShownRows() {
        RV rv;
        QList<QStringList> rows;
        for (int i = 0; i < 30; ++i)
            rows.append({QStringLiteral("u-%1").arg(i), i % 3 == 0 ? "Herr" : "Frau"});
        rv.setTable(kHeader, table(rows));
        rv.setSearchText(0, "frau"); // shows records 1, 2, 4, 5, ..., 28, 29: twenty rows
        QCOMPARE(rv.count(), 20);

        rv.selectLastRow();
        QCOMPARE(rv.selectedIndex(), 29);
        rv.selectFirstRow();
        QCOMPARE(rv.selectedIndex(), 1);
        rv.moveSelection(8); // one page of eight rows: the ninth shown row
        QCOMPARE(rv.selectedRow(), 8);
        QCOMPARE(rv.selectedIndex(), 13);
        rv.moveSelection(8);
        rv.moveSelection(8);
        QCOMPARE(rv.selectedRow(), 19);
        rv.moveSelection(-8);
        QCOMPARE(rv.selectedRow(), 11);
        rv.moveSelection(-8);
        rv.moveSelection(-8);
        QCOMPARE(rv.selectedRow(), 0);

        // A selected record that the search hides: End and Home still find the shown rows.
        rv.selectRecord(3); // "Herr"
        QCOMPARE(rv.selectedRow(), -1);
        rv.selectLastRow();
        QCOMPARE(rv.selectedIndex(), 29);
        rv.selectRecord(3);
        rv.selectFirstRow();
        QCOMPARE(rv.selectedIndex(), 1);

        // No rows shown: nothing to select.
        rv.setSearchText(0, "niemand");
        rv.selectFirstRow();
        rv.selectLastRow();
        QCOMPARE(rv.selectedIndex(), 1);
    }

    void addedAndEditedRecordsAreShownAndSearched() {
        RV rv;
        rv.setTable(kHeader, table(sampleRows()));
        rv.setSearchText(2, "krüger");
        QCOMPARE(rv.rowCount(), 0);
        rv.appendRecord({"u-5", "Frau", "Eva", "Krüger", "Ring", "4", "Velmarode", "00000"});
        QCOMPARE(shownRecords(rv), QList<int>{5});
        rv.replaceRecord(0, {"u-0", "Herr", "Jürgen", "Krüger", "Weg", "1", "Kassel", "1"});
        QCOMPARE(role(rv, 0, RV::CellsRole).toStringList().at(2), "Krüger");
        QCOMPARE(shownRecords(rv), (QList<int>{0, 5}));
        rv.setSearchText(2, "");
        QCOMPARE(role(rv, 5, RV::CellsRole).toStringList().at(2), "Krüger");
    }
};

QTEST_GUILESS_MAIN(TestRV)
#include "tst_rv.moc"
