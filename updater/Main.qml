import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.Updater

// The update program's window: the status text centred in the upper half, the progress bar in
// the lower half.
ApplicationWindow {
    id: window

    required property UpdaterScreen screen

    width: 640
    height: 360
    visible: true

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 0

        Label {
            id: status_label
            objectName: "status_label"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1
            text: window.screen.status
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: 1

            ProgressBar {
                id: progress_bar
                objectName: "progress_bar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                from: 0
                to: 100
                value: window.screen.progress
                indeterminate: window.screen.indeterminate
                Accessible.name: status_label.text
            }
        }
    }
}
