import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.QrCodes

// "PDF Optionen": each item builds the certificate and prints, mails or saves it; the dialog stays
// open for further choices until "Abbrechen". Escape and clicks outside are ignored. It opens
// with "Drucken" focused, so Enter prints.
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
            objectName: "printItem"
            width: parent.width
            focus: true
            text: "Drucken"
            iconName: "printer"
            onClicked: dialog.options.print_pdf()
        }
        ListItemWithIcon {
            objectName: "emailItem"
            width: parent.width
            text: "E-Mail senden"
            iconName: "email"
            onClicked: dialog.options.email_pdf()
        }
        ListItemWithIcon {
            objectName: "saveItem"
            width: parent.width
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
            Accessible.onPressAction: dialog.close()
            onClicked: dialog.close()
        }
    }
}
