pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// The program's modal dialog: centred above the window; the keyboard focus goes back to where it
// was when it closes. Of stacked dialogs only the lowest dims the window and only the top one
// casts a shadow. Give the control that is to have the keyboard focus when it opens `focus: true`.
Dialog {
    id: dialog

    parent: Overlay.overlay
    anchors.centerIn: parent
    // Only the lowest of stacked dialogs draws the dimming layer.
    readonly property bool dimsWindow: keeper.dims

    modal: true
    focus: true
    Material.elevation: keeper.castsShadow ? 24 : 0

    PopupKeeper {
        id: keeper
        popup: dialog
    }

    Overlay.modal: Rectangle {
        color: keeper.dims ? dialog.Material.backgroundDimColor : "transparent"
    }
}
