import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.Records

// "Datensatz bearbeiten": the record at `recordIndex` of the list's in-memory copy.
AppDialog {
    id: dialog
    objectName: "editEntryDialog"

    required property RV rv
    required property int recordIndex

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Datensatz bearbeiten"
    padding: 0
    contentWidth: 400
    contentHeight: 420

    EditEntryPopup {
        id: popup
        rv: dialog.rv
        index: dialog.recordIndex
        onSaved: dialog.close()
    }

    EntryForm {
        width: 400
        height: 420
        columns: dialog.rv.columns
        texts: popup.texts
        typesTab: true
        onEdited: (field, text) => popup.setText(field, text)
    }

    footer: DialogButtonRow {
        DialogButton {
            objectName: "cancelButton"
            text: "Abbrechen"
            Accessible.onPressAction: dialog.close()
            onReleased: dialog.close()
        }
        DialogButton {
            objectName: "saveButton"
            text: "Speichern"
            raised: true
            implicitHeight: 40
            topInset: 0
            bottomInset: 0
            Material.accent: Qt.rgba(0, 0, 1, 1)
            Accessible.onPressAction: popup.save_entry()
            onPressed: popup.save_entry()
        }
    }
}
