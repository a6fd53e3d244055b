import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.App

// "Update verfügbar": ABBRECHEN (or any other way of closing) declines; UPDATE starts the update
// program. Both act on release. It opens with UPDATE focused, so Enter updates.
AppDialog {
    id: dialog

    required property string version

    objectName: "update_dialog"
    width: Math.min(560, parent ? parent.width - 48 : 560)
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

            DialogButton {
                objectName: "cancel_button"
                text: "ABBRECHEN"
                Accessible.onPressAction: dialog.close()
                onClicked: dialog.close()
            }
            DialogButton {
                objectName: "update_button"
                text: "UPDATE"
                raised: true
                focus: true
                Accessible.onPressAction: clicked()
                onClicked: {
                    dialog.close()
                    LoginApp.start_updater()
                }
            }
        }
    }
}
