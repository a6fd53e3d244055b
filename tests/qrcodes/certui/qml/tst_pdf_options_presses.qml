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
