import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.Records

// "Neuen Datensatz hinzufügen": a fresh dialog for every press on the add button.
AppDialog {
    id: dialog
    objectName: "addEntryDialog"

    required property RV rv

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Neuen Datensatz hinzufügen"
    padding: 0
    contentWidth: 400
    contentHeight: 470

    AddEntryPopup {
        id: popup
        rv: dialog.rv
        onSaved: dialog.close()
    }

    EntryForm {
        width: 400
        height: 470
        columns: dialog.rv.columns
        texts: popup.texts
        onEdited: (field, text) => popup.setText(field, text)
        onSubmitted: popup.save_entry()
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
