import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.QrCodes

// "PDF Optionen": each item builds the certificate and prints, mails or saves it; the dialog stays
// open for further choices until "Abbrechen". Escape and clicks outside are ignored. It opens
// with "Drucken" focused, so Enter prints; Up and Down move between the items and "Abbrechen".
AppDialog {
    id: dialog

    required property PdfOptions options

    width: Math.min(parent ? parent.width * 0.8 : 400, 400)
    closePolicy: Popup.NoAutoClose
    title: "PDF Optionen"
    leftPadding: 0
    rightPadding: 0
    topPadding: 8
    bottomPadding: 0

    Column {
        width: parent.width

        ListItemWithIcon {
            id: printItem
            objectName: "printItem"
            width: parent.width
            focus: true
            KeyNavigation.down: emailItem
            text: "Drucken"
            iconName: "printer"
            onClicked: dialog.options.print_pdf()
        }
        ListItemWithIcon {
            id: emailItem
            objectName: "emailItem"
            width: parent.width
            KeyNavigation.up: printItem
            KeyNavigation.down: saveItem
            text: "E-Mail senden"
            iconName: "email"
            onClicked: dialog.options.email_pdf()
        }
        ListItemWithIcon {
            id: saveItem
            objectName: "saveItem"
            width: parent.width
            KeyNavigation.up: emailItem
            KeyNavigation.down: cancelButton
            text: "Speichern"
            iconName: "file-download"
            onClicked: dialog.options.save_pdf()
        }
    }

    // One flat button at the right, as the shell's alerts have it.
    footer: Item {
        implicitHeight: cancelButton.implicitHeight + 16

        DialogButton {
            id: cancelButton
            objectName: "cancelButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: "Abbrechen"
            KeyNavigation.up: saveItem
            Accessible.onPressAction: dialog.close()
            onClicked: dialog.close()
        }
    }
}
