import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Dashboard.Shell

// A filled round button of the detail screen's top bar: icon before text, both white on teal,
// 40 high, acting on press (not on release).
Button {
    id: button

    required property string iconName
    signal activated

    implicitHeight: 40
    topInset: 0
    bottomInset: 0
    leftPadding: 14
    rightPadding: 18
    highlighted: true
    font.capitalization: Font.MixedCase
    icon.source: "qrc:/Dashboard/Shell/icons/" + iconName + ".svg"
    icon.width: 20
    icon.height: 20
    icon.color: "white"

    contentItem: IconLabel {
        spacing: button.spacing
        mirrored: button.mirrored
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: "white"
    }

    background: Rectangle {
        radius: height / 2
        color: button.down ? Qt.darker(button.Material.accent, 1.15) : button.Material.accent
    }

    Accessible.name: text
    Accessible.onPressAction: activated()
    onPressed: activated()

    FocusFrame {
        control: button
        radius: height / 2
    }
}
