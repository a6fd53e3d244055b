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

    Label {
        width: parent.width
        text: alert.message
        wrapMode: Text.WordWrap
        Accessible.name: alert.message
    }

    footer: DialogButtonBox {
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
