import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// Shown when the lock on a shared file could not be had. "Erneut versuchen" runs the user's
// retry action, which decides whether the dialog closes; Escape and clicks outside act as
// "Abbrechen". It opens with "Erneut versuchen" focused, so Enter retries.
AppDialog {
    id: dialog

    required property RetryRequest request

    width: parent ? parent.width * 0.4 : 400
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Datei gesperrt"

    // A click that reaches "Erneut versuchen" while the dialog fades out does not retry.
    onAboutToHide: dialog.request.closing()

    Connections {
        target: dialog.request
        function onCloseRequested() {
            dialog.close();
        }
    }

    contentItem: Label {
        text: "Die Datei wird gerade von einem anderen Benutzer verwendet. Bitte versuchen Sie es später erneut."
        wrapMode: Text.WordWrap
        Accessible.name: text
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
                objectName: "cancelButton"
                text: "Abbrechen"
                Accessible.onPressAction: dialog.close()
                onClicked: dialog.close()
            }
            DialogButton {
                objectName: "retryButton"
                text: "Erneut versuchen"
                focus: true
                Accessible.onPressAction: dialog.request.retry()
                onClicked: dialog.request.retry()
            }
        }
    }
}
