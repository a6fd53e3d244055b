pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// The program's modal dialog: centred above the window; the keyboard focus goes back to where it
// was when it closes, and only the lowest of stacked dialogs dims the window.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    // Only the lowest of stacked dialogs draws the dimming layer.
    readonly property bool dimsWindow: keeper.dims

    modal: true
    focus: true

    PopupKeeper {
        id: keeper
        popup: dialog
    }

    Overlay.modal: Rectangle {
        color: keeper.dims ? dialog.Material.backgroundDimColor : "transparent"
    }
}
