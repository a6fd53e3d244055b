pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// Takes all input while Busy.active. The dimming and the spinner appear only when the wait lasts,
// so quick operations do not flicker.
Popup {
    id: overlay

    readonly property bool shown: visible && delay.done

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    visible: Busy.active
    enter: null
    exit: null
    padding: 24
    background: Rectangle {
        radius: 12
        color: "white"
        opacity: overlay.shown ? 1 : 0
    }

    PopupKeeper {
        id: keeper
        popup: overlay
    }

    Overlay.modal: Rectangle {
        color: keeper.dims ? "#66000000" : "transparent"
        opacity: overlay.shown ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }

    onOpened: delay.restart()
    onClosed: {
        delay.stop()
        delay.done = false
    }

    Timer {
        id: delay
        property bool done: false
        interval: 300
        onTriggered: done = true
    }

    BusyIndicator {
        running: overlay.shown
        opacity: overlay.shown ? 1 : 0
        implicitWidth: 56
        implicitHeight: 56
        Accessible.name: "Bitte warten"
    }
}
