pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Records

// The seven fields of the add and edit dialogs, in column order, each bound to the dialog's text
// of its field. `typesTab`: Tab types a tab character instead of moving the focus. Enter in a
// field sends `submitted` (the add dialog saves on it).
Column {
    id: form

    required property var columns
    required property var texts
    property bool typesTab: false

    // Receives (field, text) whenever the user changes a field.
    signal edited(int field, string text)
    signal submitted

    padding: 20
    spacing: 10

    Repeater {
        model: form.columns
        delegate: RectangleTextField {
            id: field
            required property int index
            required property string modelData
            objectName: "field_" + modelData
            width: form.width - form.leftPadding - form.rightPadding
            height: 40
            hint: "Geben Sie " + modelData + " ein"
            text: form.texts[index] ?? ""
            focus: index === 0
            onTextChanged: form.edited(index, text)
            onAccepted: form.submitted()
            Keys.enabled: form.typesTab
            Keys.onTabPressed: {
                field.remove(field.selectionStart, field.selectionEnd)
                field.insert(field.cursorPosition, "\t")
            }
        }
    }
}
