import QtQuick
import Dashboard.QrCodes

// Opens a new "PDF Optionen" dialog whenever "PDF erstellen" asks for one; the dialog and its
// options go when it closes.
Item {
    id: host

    Component {
        id: optionsComponent
        PdfOptionsDialog {
            onClosed: {
                options.release()
                destroy()
            }
        }
    }

    Connections {
        target: CertificateDialogs
        function onOptionsDialogRequested(options) {
            (optionsComponent.createObject(host, { options: options }) as PdfOptionsDialog).open()
        }
    }
}
