import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A modal alert with one "OK". Only "OK" closes it: Escape and clicks outside are ignored.
Dialog {
    id: alert

    property string message

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width * 0.4 : 400
    modal: true
    focus: true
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

            Button {
                objectName: "okButton"
                text: "OK"
                flat: true
                Accessible.name: text
                Accessible.onPressAction: alert.close()
                onClicked: alert.close()
            }
        }
    }
}
