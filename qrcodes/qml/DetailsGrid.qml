pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.Shell
import Dashboard.QrCodes

// The record's fields in two columns: captions left, values (or edit fields) right; in edit mode
// a last row with "Abbrechen" and "Speichern". Enter in an edit field saves, as "Speichern" does.
GridLayout {
    id: grid

    required property DatensatzScreen screen

    function focusFirstField() {
        const field = editFields.itemAt(0)
        if (field)
            field.forceActiveFocus()
    }

    columns: 2
    columnSpacing: 30
    rowSpacing: 20

    Repeater {
        model: grid.screen.detailsRows

        delegate: Label {
            required property var modelData
            required property int index
            Layout.row: index
            Layout.column: 0
            Layout.preferredHeight: 30
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            text: modelData.caption
            font.bold: true
            Accessible.ignored: true // spoken with its value
        }
    }

    Repeater {
        model: grid.screen.edit_mode ? [] : grid.screen.detailsRows

        delegate: Label {
            required property var modelData
            required property int index
            objectName: "valueLabel" + index
            Layout.row: index
            Layout.column: 1
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            text: modelData.value
            Accessible.name: modelData.spoken
        }
    }

    Repeater {
        id: editFields
        model: grid.screen.edit_mode ? grid.screen.detailsRows : []

        delegate: TextField {
            required property var modelData
            required property int index
            objectName: "valueField" + index
            Layout.row: index
            Layout.column: 1
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            topPadding: 0
            bottomPadding: 0
            leftPadding: 8
            rightPadding: 8
            verticalAlignment: TextInput.AlignVCenter
            text: modelData.value
            selectByMouse: true
            Accessible.name: modelData.caption
            onTextEdited: grid.screen.setEditText(index, text)
            onAccepted: grid.screen.save_details()
            background: Rectangle {
                radius: 4
                color: "white"
                border.width: parent.activeFocus ? 2 : 1
                border.color: parent.activeFocus ? parent.Material.accent : "#9e9e9e"
            }
        }
    }

    Button {
        id: cancelEditButton
        objectName: "cancelEditButton"
        visible: grid.screen.edit_mode
        Layout.row: grid.screen.detailsRows.length
        Layout.column: 0
        Layout.preferredHeight: 30
        topInset: 0
        bottomInset: 0
        highlighted: true
        font.capitalization: Font.MixedCase
        text: "Abbrechen"
        Accessible.name: text
        Accessible.onPressAction: grid.screen.cancel_edit()
        onPressed: grid.screen.cancel_edit()

        FocusFrame {
            control: cancelEditButton
        }
    }

    Button {
        id: saveEditButton
        objectName: "saveButton"
        visible: grid.screen.edit_mode
        Layout.row: grid.screen.detailsRows.length
        Layout.column: 1
        Layout.preferredHeight: 30
        topInset: 0
        bottomInset: 0
        highlighted: true
        font.capitalization: Font.MixedCase
        text: "Speichern"
        Accessible.name: text
        Accessible.onPressAction: grid.screen.save_details()
        onPressed: grid.screen.save_details()

        FocusFrame {
            control: saveEditButton
        }
    }

    Item {
        Layout.row: grid.screen.detailsRows.length + 1
        Layout.columnSpan: 2
        Layout.fillHeight: true
    }
}
