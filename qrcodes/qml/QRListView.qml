pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Dashboard.Shell
import Dashboard.QrCodes

// The QR list of the detail screen: one QRCard per code of the shown record, scrolling when the
// cards are taller than the list.
ListView {
    id: view

    required property QRRecycleView list

    model: list
    // Rows exist only for the codes in view (none made ahead of scrolling), so assistive
    // technology is offered the rows on screen alone.
    cacheBuffer: 0
    clip: true
    // A narrow gap tells the grey rows apart.
    spacing: 6
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.List
    Accessible.name: "QR-Codes"

    // The view stacks its rows in the order it made them, not as they are shown; assistive
    // technology reads them in their stacking order, so this keeps them stacked top to bottom.
    ShownRowOrder {
        rows: view.contentItem
    }

    delegate: QRCard {
        width: ListView.view.width
        list: view.list
    }
}
