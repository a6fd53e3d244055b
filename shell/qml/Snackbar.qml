import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// A short message at the bottom of the window that goes by itself once it has been read
// (Feedback decides how long that takes). SnackbarPlacement keeps it off the controls a screen
// keeps clear.
Popup {
    id: snackbar

    property string text
    property int duration: 4000

    function show(message, durationMs) {
        text = message
        duration = durationMs
        place()
        open()
        hideTimer.restart()
    }

    function place() {
        const corner = SnackbarPlacement.position(parent, Qt.size(width, height))
        x = corner.x
        y = corner.y
    }

    parent: Overlay.overlay
    onWidthChanged: place()
    onHeightChanged: place()
    width: parent ? Math.min(parent.width - 48, Math.max(344, label.implicitWidth + leftPadding + rightPadding)) : 344
    closePolicy: Popup.NoAutoClose
    padding: 16
    leftPadding: 16
    rightPadding: 16
    Material.theme: Material.Dark

    background: Rectangle {
        color: "#323232"
        radius: 4
    }

    Connections {
        target: snackbar.parent
        function onWidthChanged() {
            snackbar.place()
        }
        function onHeightChanged() {
            snackbar.place()
        }
    }

    Timer {
        id: hideTimer
        interval: snackbar.duration
        onTriggered: snackbar.close()
    }

    Label {
        id: label
        width: parent.width
        text: snackbar.text
        color: "white"
        font.pixelSize: 15
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: snackbar.text
    }
}
