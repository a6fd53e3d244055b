import QtQuick
import QtQuick.Controls
import QtTest
import Dashboard.Shell
import Dashboard.Records
import DashboardTest
import RecordsTest

// Common ground of the overview tests: a working folder with config.ini and a record database,
// the window content as the program has it, the overview current, and helpers to read the list.
TestCase {
    id: testCase

    property Item shell
    readonly property string header: "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n"

    when: windowShown
    visible: true
    width: 1400
    height: 800

    Component {
        id: shellComponent
        AppShell {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: alerts
        target: Feedback
        signalName: "alertRequested"
    }

    SignalSpy {
        id: retries
        target: Feedback
        signalName: "retryDialogRequested"
    }

    property alias alerts: alerts
    property alias retries: retries

    // The overview after a login, with `database` as the record database's text.
    function startOverview(database) {
        Fixture.clearFolder()
        Fixture.writeConfig()
        Fixture.writeFile("datenbank.csv", database)
        Records.startOverview()
        shell = createTemporaryObject(shellComponent, testCase)
        verify(shell)
        tryCompare(Busy, "active", false, 10000)
        tryVerify(() => findChild(shell, "recordList") !== null, 5000)
        alerts.clear()
        retries.clear()
    }

    function cleanup() {
        tryCompare(Busy, "active", false, 20000)
        Records.releaseLock()
    }

    // An object by name: in the window's content, in the popups above it (menus, dialogs and
    // their fields), or among the overview's own objects (the dialogs it created).
    function child(name) {
        let found = findChild(shell, name) || findChild(Overlay.overlay, name)
        if (!found) {
            const view = findChild(shell, "mainScreenView")
            found = view ? findChild(view, name) : null
        }
        verify(found, name)
        return found
    }

    // The popup holding `item` has finished opening (popups take no input while they open).
    function waitForPopup(item) {
        let popupItem = item
        while (popupItem.parent && popupItem.parent !== Overlay.overlay)
            popupItem = popupItem.parent
        // The enter transition's easing may stop a hair short of a scale of 1.
        tryVerify(() => popupItem.opacity > 0.999 && Math.abs(popupItem.scale - 1) < 0.001, 5000,
                  "popup opened")
    }

    // The popup holding the object named `name` has closed and been destroyed, so that the next
    // search for that name finds the next popup's.
    function waitUntilGone(name) {
        tryVerify(() => !findChild(shell, name) && !findChild(Overlay.overlay, name), 5000,
                  name + " gone")
    }

    function rv() {
        return child("recordList").rv
    }

    // The shown records as lists of cells (after the UUID), in display order.
    function shownCells() {
        const model = rv()
        const rows = []
        for (let row = 0; row < model.count; ++row)
            rows.push(model.data(model.index(row, 0), RV.CellsRole))
        return rows
    }

    function shownRecordIndexes() {
        const model = rv()
        const rows = []
        for (let row = 0; row < model.count; ++row)
            rows.push(model.data(model.index(row, 0), RV.RecordIndexRole))
        return rows
    }

    // The row delegate showing display row `row` (scrolled into view).
    function card(row) {
        const list = child("recordList")
        list.forceLayout()
        list.positionViewAtIndex(row, ListView.Contain)
        tryVerify(() => list.itemAtIndex(row) !== null, 5000, "row " + row)
        return list.itemAtIndex(row)
    }

    // Keys for ASCII; other characters (umlauts) as an input method would insert them.
    function typeText(text) {
        for (const character of text) {
            if (character.charCodeAt(0) < 128) {
                keyClick(character)
            } else {
                const item = testCase.Window.activeFocusItem
                item.insert(item.cursorPosition, character)
            }
        }
    }

    function search(field, text) {
        const input = child("search_" + field)
        mouseClick(input)
        input.selectAll()
        keyClick(Qt.Key_Delete)
        typeText(text)
    }
}
