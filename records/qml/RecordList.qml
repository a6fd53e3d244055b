pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.Records

// The record list of the overview with its row menu. Rows are 50 high and made only for the
// records in view.
ListView {
    id: list

    required property RV rv

    // Opens the row menu for the record at `recordIndex` with its top left corner at (x, y) of
    // the list, kept inside the list.
    function openRowMenu(recordIndex: int, x: real, y: real) {
        list.rv.prepareRowMenu(recordIndex)
        rowMenu.x = Math.min(x, list.width - rowMenu.width)
        rowMenu.y = Math.min(y, list.height - rowMenu.height)
        rowMenu.open()
    }

    model: rv
    // Rows leaving the view wait in a pool and are rebound to other records, so a keystroke
    // makes no new rows. Only the rows in view exist besides the pool (no cache above or below
    // the view): assistive technology is offered exactly the rows the screen shows.
    reuseItems: true
    cacheBuffer: 0
    // The selection is RV's; a current item of the view's own would keep its row alive (and
    // offered to assistive technology) after it scrolled out of view.
    currentIndex: -1
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: "Datensätze"

    // The view stacks its rows in the order it made them, not as they are shown; assistive
    // technology reads them in their stacking order, so this keeps them stacked top to bottom.
    ShownRowOrder {
        rows: list.contentItem
    }

    delegate: Card {
        id: row
        width: ListView.view.width
        rv: list.rv
        listHasFocus: list.activeFocus
        ListView.onPooled: row.pooled = true
        ListView.onReused: row.pooled = false
        onPressedByMouse: list.forceActiveFocus(Qt.MouseFocusReason)
        onMenuRequested: (x, y) => {
            const point = mapToItem(list, x, y)
            list.openRowMenu(row.recordIndex, point.x, point.y)
        }
    }

    // --- Keyboard use -------------------------------------------------------------------------
    // Tab reaches the list from the search bar; Up/Down, Page Up/Page Down, Home and End move the
    // selection (kept in view), Enter opens the selected record as a double click does, the
    // context-menu key or Shift+F10 opens the row menu at the selected row. RV decides which
    // record that is.
    activeFocusOnTab: true
    keyNavigationEnabled: false
    // One page: the rows (50 high) that the list shows at once.
    readonly property int rowsPerPage: Math.max(1, Math.floor(height / 50))

    function openRowMenuAtSelection() {
        const row = list.itemAtIndex(list.rv.selectedRow)
        if (!row)
            return
        const point = row.mapToItem(list, 24, row.height / 2)
        list.openRowMenu(list.rv.selectedIndex, point.x, point.y)
    }

    Keys.onUpPressed: list.rv.moveSelection(-1)
    Keys.onDownPressed: list.rv.moveSelection(1)
    Keys.onReturnPressed: list.rv.openSelected()
    Keys.onEnterPressed: list.rv.openSelected()
    Keys.onMenuPressed: list.openRowMenuAtSelection()
    Keys.onPressed: event => {
        event.accepted = true
        if (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)
            list.openRowMenuAtSelection()
        else if (event.key === Qt.Key_PageUp)
            list.rv.moveSelection(-list.rowsPerPage)
        else if (event.key === Qt.Key_PageDown)
            list.rv.moveSelection(list.rowsPerPage)
        else if (event.key === Qt.Key_Home)
            list.rv.selectFirstRow()
        else if (event.key === Qt.Key_End)
            list.rv.selectLastRow()
        else
            event.accepted = false
    }

    Connections {
        target: list.rv
        function onSelectedRowChanged() {
            if (list.activeFocus && list.rv.selectedRow >= 0)
                list.positionViewAtIndex(list.rv.selectedRow, ListView.Contain)
        }
    }

    // With no selected row in view the list itself shows that it has the focus.
    Rectangle {
        anchors.fill: parent
        z: 10
        color: "transparent"
        border.width: 2
        border.color: "#004d40"
        visible: list.activeFocus && list.rv.selectedRow < 0
    }
    // --- End of keyboard use ------------------------------------------------------------------

    Connections {
        target: list.rv
        function onRowsReplaced() {
            list.positionViewAtBeginning()
        }
    }

    Popup {
        id: rowMenu
        objectName: "rowMenu"
        width: 4 * 56
        padding: 0
        topPadding: 8
        bottomPadding: 8
        focus: true

        PopupKeeper {
            popup: rowMenu
        }

        ItemDelegate {
            id: editEntry
            objectName: "editMenuEntry"
            width: parent.width
            height: 56
            text: "Bearbeiten"
            focus: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                if (list.rv.menu_callback(text))
                    rowMenu.close()
            }

            FocusFrame {
                control: editEntry
                gap: -2
                radius: 0
            }
        }
    }
}
