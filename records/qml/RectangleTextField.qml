import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field in a framed box (the "rectangle mode" of the search bar and the dialogs): the hint
// stands inside the empty field and moves into the frame's top edge once the field holds text;
// the frame turns teal while the field has the focus. A hint too long for a narrow field goes
// onto a second line (or gets smaller) instead of being cut off.
TextField {
    id: field

    property string hint

    placeholderText: hint
    // Drawn by the hint label below, which wraps where Qt's placeholder would elide.
    placeholderTextColor: "transparent"
    selectByMouse: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 15
    Accessible.name: hint

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 40
        radius: 4
        color: "white"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? field.Material.accentColor : "#9e9e9e"

        Label {
            objectName: "hintLabel"
            x: field.leftPadding
            y: 2
            width: parent.width - field.leftPadding - field.rightPadding
            height: parent.height - 4
            visible: field.text.length === 0 && field.preeditText.length === 0
            text: field.hint
            font.pixelSize: field.font.pixelSize
            fontSizeMode: Text.Fit
            minimumPixelSize: 10
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: field.Material.hintTextColor
        }

        Label {
            visible: field.text.length > 0
            x: field.leftPadding - 4
            y: -height / 2
            leftPadding: 4
            rightPadding: 4
            text: field.hint
            font.pixelSize: 11
            color: field.activeFocus ? field.Material.accentColor : field.Material.hintTextColor
            background: Rectangle {
                color: "white"
            }
        }
    }
}
