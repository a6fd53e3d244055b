import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field whose hint stays visible as a small label above it once the field holds text.
TextField {
    id: field

    property string hint

    placeholderText: hint
    selectByMouse: true
    Accessible.name: hint

    Label {
        parent: field
        x: field.leftPadding
        y: -height + 4
        visible: field.text.length > 0
        text: field.hint
        font.pixelSize: 11
        color: field.activeFocus ? field.Material.accentColor : field.Material.hintTextColor
    }
}
