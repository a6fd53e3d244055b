pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.Records

// One row of the record list: one label per cell after the UUID, sharing the width equally, on
// white, or grey while its record is the selected one.
Rectangle {
    id: card

    required property RV rv
    required property var cells
    required property int recordIndex
    required property bool selected
    // The list has the keyboard focus: the selected row shows it with a frame, after keyboard use
    // (a click shows the row grey, which says enough then).
    property bool listHasFocus: false
    // The row waits in the list's pool for reuse, still holding the record it showed last: it is
    // neither drawn nor part of the accessibility tree (with its labels) until it shows a row.
    property bool pooled: false

    // Any click on the row, before it selects the row or asks for the menu: the list takes the
    // keyboard focus, so that Enter, the arrows and the context-menu key act on the clicked row.
    signal pressedByMouse()
    // Right click: the list opens its row menu at this point of the row.
    signal menuRequested(real x, real y)

    height: 50
    visible: !pooled
    color: selected ? Qt.rgba(0.8, 0.8, 0.8, 1) : "white"
    Accessible.ignored: pooled
    Accessible.role: Accessible.ListItem
    Accessible.name: cells.join(", ")
    Accessible.selected: selected

    Row {
        id: labels
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        // One label per cell; a row rebound to another record keeps its labels and only takes
        // the new texts.
        Repeater {
            model: card.cells.length
            delegate: Label {
                required property int index
                width: (labels.width - labels.spacing * (card.cells.length - 1)) / card.cells.length
                height: labels.height
                text: card.cells[index] ?? ""
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: card.Material.foreground
                Accessible.ignored: card.pooled
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#eeeeee"
    }

    Rectangle {
        objectName: "focusFrame"
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: "#004d40"
        visible: card.selected && card.listHasFocus && UserInput.keyboardInUse
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onDoubleClicked: card.rv.openDetails(card.recordIndex)
        onPressed: mouse => {
            card.pressedByMouse()
            if (mouse.button === Qt.RightButton)
                card.menuRequested(mouse.x, mouse.y)
            else
                card.rv.selectRecord(card.recordIndex)
        }
    }
}
