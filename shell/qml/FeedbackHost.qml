import QtQuick
import QtQuick.Controls
import Dashboard.Shell

// Opens what Feedback asks for: every alert and retry dialog is a new instance, destroyed when
// it closes, so two requests in a row show two dialogs, one above the other.
Item {
    id: host

    property alias snackbar: snackbar
    // The dialog opened last (tests reach the dialogs through it).
    property Dialog lastDialog

    Snackbar {
        id: snackbar
        objectName: "snackbar"
    }

    Component {
        id: alertComponent
        MissingFieldAlert {
            onClosed: destroy()
        }
    }

    Component {
        id: retryComponent
        RetryDialog {
            onClosed: {
                request.release()
                destroy()
            }
        }
    }

    Connections {
        target: Feedback
        function onSnackbarRequested(text, durationMs) {
            snackbar.show(text, durationMs)
        }
        function onAlertRequested(title, text) {
            host.lastDialog = alertComponent.createObject(host, { title: title, message: text }) as MissingFieldAlert
            host.lastDialog.open()
        }
        function onRetryDialogRequested(request) {
            host.lastDialog = retryComponent.createObject(host, { request: request }) as RetryDialog
            host.lastDialog.open()
        }
    }
}
