pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Records

// The record list of the overview with its row menu. Rows are 50 high and made only for the
// records in view.
ListView {
    id: list

    required property RV rv

    model: rv
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: "Datensätze"

    delegate: Card {
        width: ListView.view.width
        rv: list.rv
        onMenuRequested: (x, y) => {
            list.rv.noteMenuOpened()
            const point = mapToItem(list, x, y)
            rowMenu.x = Math.min(point.x, list.width - rowMenu.width)
            rowMenu.y = Math.min(point.y, list.height - rowMenu.height)
            rowMenu.open()
        }
    }

    Popup {
        id: rowMenu
        objectName: "rowMenu"
        width: 4 * 56
        padding: 0
        topPadding: 8
        bottomPadding: 8

        ItemDelegate {
            objectName: "editMenuEntry"
            width: parent.width
            height: 56
            text: "Bearbeiten"
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: {
                if (list.rv.menu_callback(text))
                    rowMenu.close()
            }
        }
    }
}
