import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.Records
import DashboardTest
import RecordsTest

// "Neuen Datensatz hinzufügen": the pre-filled form, the check for blank fields in column order,
// the append of exactly one row, and the retry after a lock failure.
RecordsTestCase {
    name: "AddDialog"

    readonly property string two: header
        + "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
        + "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
    readonly property var fields: ["Anrede", "Vorname", "Nachname", "Strasse", "Hausnummer", "Ort", "Postleitzahl"]

    function openAddDialog() {
        // The previous dialog is gone first (it is destroyed after closing).
        tryVerify(() => findChild(child("mainScreenView"), "addEntryDialog") === null, 5000)
        mousePress(child("addButton")) // the press opens it, not the release
        mouseRelease(child("addButton"))
        const dialog = child("addEntryDialog")
        tryCompare(dialog, "opened", true)
        return dialog
    }

    function fill(values) {
        for (const name in values) {
            const field = child("field_" + name)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(values[name])
        }
    }

    function pressSave() {
        mousePress(child("saveButton"))
        mouseRelease(child("saveButton"))
    }

    function expectAlert(field) {
        tryCompare(alerts, "count", 1, 5000)
        compare(alerts.signalArguments[0][0], "Fehlende Daten")
        compare(alerts.signalArguments[0][1], "Bitte füllen Sie das Feld '" + field + "' aus.")
        alerts.clear()
        const ok = child("okButton")
        waitForPopup(ok)
        mouseClick(ok)
        waitUntilGone("okButton")
    }

    function test_form_starts_prefilled_and_tab_moves_on() {
        startOverview(two)
        openAddDialog()
        for (const name of fields) {
            const field = child("field_" + name)
            compare(field.placeholderText, "Geben Sie " + name + " ein")
            compare(field.height, 40)
            compare(field.text, name === "Ort" ? "Velmarode" : name === "Postleitzahl" ? "00000" : "")
        }
        mouseClick(child("field_Anrede"))
        keyClick(Qt.Key_Tab)
        verify(child("field_Vorname").activeFocus)
        compare(child("field_Anrede").text, "")
    }

    function test_validation_order() {
        startOverview(two)
        const dialog = openAddDialog()
        pressSave()
        expectAlert("Anrede")
        fill({ Anrede: "   " }) // blanks only count as empty
        pressSave()
        expectAlert("Anrede")
        fill({ Anrede: "Herr" })
        pressSave()
        expectAlert("Vorname")
        fill({ Vorname: "Max", Nachname: "Weber", Strasse: "Weg", Hausnummer: "2", Ort: "" })
        pressSave()
        expectAlert("Ort")
        verify(dialog.opened)
        compare(child("field_Vorname").text, "Max")
        compare(Fixture.readFile("datenbank.csv"), two)
    }

    // A double click on the add button opens the dialog once; its second click, beside the
    // dialog, does not click it away. A later click beside it still closes it.
    function test_double_click_on_the_add_button_opens_a_dialog_that_stays() {
        startOverview(two)
        mouseDoubleClickSequence(child("addButton"))
        const dialog = child("addEntryDialog")
        tryCompare(dialog, "opened", true)
        wait(Qt.styleHints.mouseDoubleClickInterval)
        verify(dialog.opened)
        mouseClick(child("addButton"))
        tryCompare(dialog, "opened", false)
    }

    function test_save_appends_one_row_and_shows_it_last() {
        startOverview(two)
        search("Ort", "velm")
        compare(rv().count, 1)
        const dialog = openAddDialog()
        fill({ Anrede: "Frau", Vorname: " Eva ", Nachname: "Krüger", Strasse: "Am Ring; Nord",
               Hausnummer: "4" })
        pressSave()
        tryCompare(dialog, "opened", false, 5000)
        const text = Fixture.readFile("datenbank.csv")
        verify(text.startsWith(two), text)
        const added = text.substring(two.length)
        const match = /^([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12});(.*)\r\n$/.exec(added)
        verify(match, added)
        compare(match[2], "Frau; Eva ;Krüger;\"Am Ring; Nord\";4;Velmarode;00000")
        // The list shows what the search text selects, the new record last.
        compare(rv().count, 2)
        compare(shownCells()[1], ["Frau", "Eva", "Krüger", "Am Ring; Nord", "4", "Velmarode", "00000"])
        compare(child("search_Ort").text, "velm")

        // A second dialog starts afresh and gets another UUID.
        openAddDialog()
        compare(child("field_Anrede").text, "")
        fill({ Anrede: "Herr", Vorname: "Tom", Nachname: "Ode", Strasse: "Weg", Hausnummer: "5" })
        pressSave()
        tryCompare(rv(), "count", 3, 5000)
        const rows = Fixture.readFile("datenbank.csv").split("\r\n")
        compare(rows.length, 6)
        verify(rows[4].substring(0, 36) !== rows[3].substring(0, 36))
    }

    function test_lock_failure_keeps_the_dialog_and_retry_appends_once() {
        startOverview(two)
        const dialog = openAddDialog()
        fill({ Anrede: "Herr", Vorname: "Max", Nachname: "Weber", Strasse: "Weg", Hausnummer: "2" })
        Records.holdLock()
        pressSave()
        tryCompare(retries, "count", 1, 20000) // the waiting mode gives up after its 10 s
        verify(dialog.opened)
        compare(child("field_Vorname").text, "Max")
        Records.releaseLock()
        compare(Fixture.readFile("datenbank.csv"), two)

        waitForPopup(child("retryButton"))
        mouseClick(child("retryButton"))
        tryCompare(dialog, "opened", false, 5000)
        const rows = Fixture.readFile("datenbank.csv").split("\r\n")
        compare(rows.length, 5) // header, two records, the new one, and the end after it
        verify(rows[3].endsWith(";Herr;Max;Weber;Weg;2;Velmarode;00000"), rows[3])
        compare(rv().count, 3)
    }

    // Enter in a field acts as "Speichern", with the check for blank fields; the alert's "OK"
    // has the focus, Enter closes it and the field has the keyboard again.
    function test_enter_in_a_field_saves_with_the_check() {
        startOverview(two)
        const dialog = openAddDialog()
        fill({ Anrede: "Frau", Vorname: "Eva", Nachname: "Krüger", Strasse: "Ring" })
        const hausnummer = child("field_Hausnummer")
        mouseClick(hausnummer)
        keyClick(Qt.Key_Return)
        tryCompare(alerts, "count", 1, 5000)
        compare(alerts.signalArguments[0][1], "Bitte füllen Sie das Feld 'Hausnummer' aus.")
        alerts.clear()
        const ok = child("okButton")
        waitForPopup(ok)
        verify(ok.activeFocus, "OK has the focus")
        keyClick(Qt.Key_Return)
        waitUntilGone("okButton")
        tryVerify(() => hausnummer.activeFocus, 5000, "back in the field")
        typeText("4")
        keyClick(Qt.Key_Enter)
        tryCompare(dialog, "opened", false, 5000)
        compare(rv().count, 3)
        compare(shownCells()[2], ["Frau", "Eva", "Krüger", "Ring", "4", "Velmarode", "00000"])
    }
}
