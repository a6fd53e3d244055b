import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.App

// Draws SettingsDialog. "Abbrechen" just closes; "Speichern" (or Enter in a field) lets the C++
// object write and close.
AppDialog {
    id: dialog
    objectName: "settings_dialog"

    required property SettingsDialog settings

    width: 450
    title: "Einstellungen"

    Connections {
        target: dialog.settings
        function onCloseRequested() {
            dialog.close();
        }
    }

    contentItem: Item {
        implicitWidth: 400
        implicitHeight: 350

        Column {
            anchors.fill: parent
            padding: 10
            spacing: 10

            HintTextField {
                objectName: "api_url_field"
                width: 380
                height: 40
                focus: true
                hint: "API URL"
                text: dialog.settings.apiUrl
                onAccepted: dialog.settings.save_settings()
                onTextEdited: dialog.settings.apiUrl = text
            }
            HintTextField {
                objectName: "http_proxy_field"
                width: 380
                height: 40
                hint: "HTTP Proxy"
                text: dialog.settings.httpProxy
                onAccepted: dialog.settings.save_settings()
                onTextEdited: dialog.settings.httpProxy = text
            }
            HintTextField {
                objectName: "https_proxy_field"
                width: 380
                height: 40
                hint: "HTTPS Proxy"
                text: dialog.settings.httpsProxy
                onAccepted: dialog.settings.save_settings()
                onTextEdited: dialog.settings.httpsProxy = text
            }
            HintTextField {
                objectName: "path_database_field"
                width: 380
                height: 40
                hint: "Datenbank Pfad (csv)"
                text: dialog.settings.path_database
                onAccepted: dialog.settings.save_settings()
                onTextEdited: dialog.settings.path_database = text
            }
            HintTextField {
                objectName: "path_qrcodes_field"
                width: 380
                height: 40
                hint: "QRCodes Pfad (csv)"
                text: dialog.settings.path_qrcodes
                onAccepted: dialog.settings.save_settings()
                onTextEdited: dialog.settings.path_qrcodes = text
            }
        }
    }

    footer: DialogButtonRow {
        DialogButton {
            objectName: "cancel_button"
            text: "Abbrechen"
            Accessible.onPressAction: dialog.close()
            onClicked: dialog.close()
        }
        DialogButton {
            objectName: "save_button"
            text: "Speichern"
            raised: true
            implicitHeight: 40
            topInset: 0
            bottomInset: 0
            Accessible.onPressAction: dialog.settings.save_settings()
            onClicked: dialog.settings.save_settings()
        }
    }
}
