import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.Records
import DashboardTest
import RecordsTest

// "Datensatz bearbeiten": the record's values, no check, Tab typed as a tab, and the rewrite that
// changes this record only.
RecordsTestCase {
    name: "EditDialog"

    readonly property string people: header
        + "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
        + "u-1;Frau; Anna ;\"Schmidt; Ober\";Bergweg;12a;Kassel;34117\r\n"
        + "u-2;Herr;Max;Weber;Am Markt;3;Velmarode;00000\r\n"

    function openEditDialog(row) {
        mouseClick(card(row))
        mouseClick(card(row), 20, 20, Qt.RightButton)
        tryCompare(child("rowMenu"), "opened", true)
        mouseClick(child("editMenuEntry"))
        const dialog = child("editEntryDialog")
        tryCompare(dialog, "opened", true)
        return dialog
    }

    function pressSave() {
        mousePress(child("saveButton"))
        mouseRelease(child("saveButton"))
    }

    // The same record, stored by another program with LF line ends and needless quotes: the
    // rewrite that "Speichern" makes writes it in the program's own form, so a save that wrote
    // nothing would leave these bytes and fail here.
    readonly property string peopleAsStoredElsewhere: header
        + "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\n"
        + "\"u-1\";Frau;\" Anna \";\"Schmidt; Ober\";Bergweg;12a;Kassel;34117\n"
        + "u-2;Herr;Max;Weber;Am Markt;3;Velmarode;00000\n"

    function test_save_without_change_writes_the_record_back_unchanged() {
        startOverview(peopleAsStoredElsewhere)
        const dialog = openEditDialog(1)
        compare(child("field_Vorname").text, " Anna ")
        compare(child("field_Nachname").text, "Schmidt; Ober")
        pressSave()
        tryCompare(dialog, "opened", false, 5000)
        tryCompare(Busy, "active", false, 5000)
        compare(Fixture.readFile("datenbank.csv"), people)
        compare(rv().card_data(1), ["u-1", "Frau", " Anna ", "Schmidt; Ober", "Bergweg", "12a",
                                    "Kassel", "34117"])
    }

    function test_edit_under_filter_changes_that_record_only() {
        startOverview(people)
        search("Ort", "velm")
        compare(shownRecordIndexes(), [0, 2])
        const dialog = openEditDialog(1) // record 2
        compare(child("field_Vorname").text, "Max")
        const field = child("field_Nachname")
        mouseClick(field)
        field.selectAll()
        keyClick(Qt.Key_Delete) // emptied: stored empty, no alert
        pressSave()
        tryCompare(dialog, "opened", false, 5000)
        tryCompare(Busy, "active", false, 5000)
        compare(alerts.count, 0)
        compare(Fixture.readFile("datenbank.csv"), header
                + "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
                + "u-1;Frau; Anna ;\"Schmidt; Ober\";Bergweg;12a;Kassel;34117\r\n"
                + "u-2;Herr;Max;;Am Markt;3;Velmarode;00000\r\n")
        // The list still shows what the search text selects, the edited record at its place.
        compare(shownRecordIndexes(), [0, 2])
        compare(shownCells()[1][2], "")
    }

    function test_tab_types_a_tab() {
        startOverview(people)
        const dialog = openEditDialog(0)
        const field = child("field_Strasse")
        mouseClick(field)
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_Tab)
        typeText("b")
        verify(field.activeFocus)
        compare(field.text, "Hauptstraße\tb")
        pressSave()
        tryCompare(dialog, "opened", false, 5000)
        tryCompare(Busy, "active", false, 5000)
        verify(Fixture.readFile("datenbank.csv").includes("u-0;Herr;Jürgen;Müller;Hauptstraße\tb;1;"))
    }

    // A double click on "Bearbeiten" opens the dialog once; its second click, where the menu
    // was, does not click the dialog away.
    function test_double_click_on_the_menu_entry_opens_a_dialog_that_stays() {
        startOverview(people)
        mouseClick(card(1), 20, 20, Qt.RightButton)
        tryCompare(child("rowMenu"), "opened", true)
        mouseDoubleClickSequence(child("editMenuEntry"))
        const dialog = child("editEntryDialog")
        tryCompare(dialog, "opened", true)
        wait(Qt.styleHints.mouseDoubleClickInterval)
        verify(dialog.opened)
        compare(child("field_Vorname").text, " Anna ")
    }

    function test_cancel_changes_nothing() {
        startOverview(people)
        const dialog = openEditDialog(0)
        mouseClick(child("field_Vorname"))
        typeText("x")
        mouseClick(child("cancelButton"))
        tryCompare(dialog, "opened", false, 5000)
        compare(rv().card_data(0)[2], "Jürgen")
        compare(Fixture.readFile("datenbank.csv"), people)
    }
}
