import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A modal alert with one "OK", which has the keyboard focus: Enter or Space close it. Escape and
// clicks outside are ignored.
AppDialog {
    id: alert

    property string message

    width: parent ? parent.width * 0.4 : 400
    closePolicy: Popup.NoAutoClose
    title: "Fehlende Daten"

    contentItem: Label {
        text: alert.message
        wrapMode: Text.WordWrap
        Accessible.name: alert.message
    }

    // Flat buttons at the right, in the given order.
    footer: Item {
        implicitHeight: buttonRow.implicitHeight + 16

        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            DialogButton {
                objectName: "okButton"
                text: "OK"
                focus: true
                Accessible.onPressAction: alert.close()
                onClicked: alert.close()
            }
        }
    }
}
