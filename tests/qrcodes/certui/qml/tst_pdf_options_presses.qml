import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.QrCodes
import DashboardTest
import DashboardCertTest

// "PDF Optionen" by keys and by quick presses: it opens with "Drucken" focused, Enter chooses,
// and each choice pressed twice in quick succession builds and hands over one certificate.
CertTestCase {
    id: testCase
    name: "PdfOptionenPresses"

    readonly property var record: ({
        UUID: "0f8fad5b-d9cb-469f-a165-70867728950e", Anrede: "Frau", Vorname: "Erika",
        Nachname: "Mustermann", Strasse: "Hauptstraße", Hausnummer: "5", Ort: "Köln",
        Postleitzahl: "50667"
    })

    function openOptions() {
        startApp()
        CertTest.generatePdf(record, ["7c9e6679-7425-40de-944b-e07fc1f90ae7"])
        return waitForDialog("PDF Optionen")
    }

    function test_opens_with_drucken_focused_and_enter_chooses_it() {
        const dialog = openOptions()
        const print = child(dialog.contentItem, "printItem")
        verify(print.activeFocus, testCase.Window.activeFocusItem)
        keyClick(Qt.Key_Return)
        tryCompare(Busy, "active", false, 15000)
        compare(CertTest.openedAddresses().length, 1)
        verify(dialog.opened)
    }

    // Up and Down move between the choices and "Abbrechen", as in any list dialog.
    function test_arrow_keys_move_between_the_choices_data() {
        return [
            { tag: "Down", keys: [Qt.Key_Down], focused: "emailItem" },
            { tag: "Down, Down", keys: [Qt.Key_Down, Qt.Key_Down], focused: "saveItem" },
            { tag: "Down three times", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down],
              focused: "cancelButton" },
            { tag: "Down four times", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down],
              focused: "cancelButton" },
            { tag: "Down three times, Up", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Up],
              focused: "saveItem" },
            { tag: "Down, Up", keys: [Qt.Key_Down, Qt.Key_Up], focused: "printItem" },
            { tag: "Up", keys: [Qt.Key_Up], focused: "printItem" }
        ]
    }

    function test_arrow_keys_move_between_the_choices(data) {
        const dialog = openOptions()
        for (const key of data.keys)
            keyClick(key)
        const focused = findChild(dialog.contentItem, data.focused) ?? findChild(dialog.footer, data.focused)
        verify(focused.activeFocus, testCase.Window.activeFocusItem)
        verify(child(focused, "focusFrame").visible, "and shows it")
    }

    // Down, Down, Enter chooses "Speichern": the save-as dialog is asked, nothing is printed.
    function test_down_down_enter_saves() {
        const dialog = openOptions()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => CertTest.saveAsRequests().length === 1, 15000, "the save-as dialog is asked")
        tryCompare(Busy, "active", false, 15000)
        compare(CertTest.openedAddresses().length, 0, "nothing printed or mailed")
        verify(dialog.opened)
    }

    function test_each_choice_builds_once_per_press_data() {
        return [
            { tag: "Drucken: click + click", item: "printItem", presses: "click" },
            { tag: "Drucken: Enter + click", item: "printItem", presses: "enter" },
            { tag: "E-Mail senden: click + click", item: "emailItem", presses: "click" },
            { tag: "E-Mail senden: Enter + click", item: "emailItem", presses: "enter" }
        ]
    }

    function test_each_choice_builds_once_per_press(data) {
        const dialog = openOptions()
        const item = child(dialog.contentItem, data.item)
        if (data.presses === "click") {
            mouseClick(item)
        } else {
            item.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
        }
        wait(30)
        mouseClick(item)
        tryCompare(Busy, "active", false, 15000)
        wait(300)
        tryCompare(Busy, "active", false, 15000)
        compare(CertTest.openedAddresses().length, 1)
    }
}
