import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field whose hint moves up into a small label inside the field once it holds text, as
// Material text fields show it. The text sits in the lower part of the field's height.
TextField {
    id: field

    property string hint

    placeholderText: hint
    topPadding: 16
    bottomPadding: 6
    selectByMouse: true
    Accessible.name: hint

    Label {
        x: field.leftPadding
        y: 1
        visible: field.text.length > 0
        text: field.hint
        font.pixelSize: 11
        color: field.activeFocus ? field.Material.accentColor : field.Material.hintTextColor
    }
}
