import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A short message at the bottom of the window that goes by itself once it has been read
// (Feedback decides how long that takes).
Popup {
    id: snackbar

    property string text
    property int duration: 4000

    function show(message, durationMs) {
        text = message
        duration = durationMs
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    x: 24
    y: parent ? parent.height - height - 24 : 0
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
