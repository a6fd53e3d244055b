import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Records

// "Neuen Datensatz hinzufügen": a fresh dialog for every press on the add button.
Dialog {
    id: dialog
    objectName: "addEntryDialog"

    required property RV rv

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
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
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: "Abbrechen"
            flat: true
            Accessible.name: text
            Accessible.onPressAction: dialog.close()
            onReleased: dialog.close()
        }
        Button {
            objectName: "saveButton"
            text: "Speichern"
            implicitHeight: 40
            topInset: 0
            bottomInset: 0
            highlighted: true
            Material.accent: Qt.rgba(0, 0, 1, 1)
            Accessible.name: text
            Accessible.onPressAction: popup.save_entry()
            onPressed: popup.save_entry()
        }
    }
}
