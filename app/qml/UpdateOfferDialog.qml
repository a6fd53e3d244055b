import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.App

// "Update verfügbar": ABBRECHEN (or any other way of closing) declines; UPDATE starts the update
// program. Both act on release.
Dialog {
    id: dialog

    required property string version

    objectName: "update_dialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(560, parent ? parent.width - 48 : 560)
    modal: true
    focus: true
    title: "Update verfügbar"

    contentItem: Label {
        objectName: "update_text"
        text: "Ein neues Update auf Version " + dialog.version + " ist verfügbar. Möchten Sie jetzt aktualisieren?"
        wrapMode: Text.WordWrap
        Accessible.name: text
    }

    footer: Item {
        implicitHeight: buttonRow.implicitHeight + 16

        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Button {
                objectName: "cancel_button"
                text: "ABBRECHEN"
                flat: true
                Accessible.name: text
                Accessible.onPressAction: dialog.close()
                onClicked: dialog.close()
            }
            Button {
                objectName: "update_button"
                text: "UPDATE"
                highlighted: true
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: {
                    dialog.close()
                    LoginApp.start_updater()
                }
            }
        }
    }
}
