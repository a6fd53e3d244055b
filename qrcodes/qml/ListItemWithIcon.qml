import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Dashboard.Shell

// A one-line list item with a Material Design icon at its left. Acts on release (clicked).
// Reached by Tab, not focused by a click, and without a hover look (the save-as dialog opens
// above it and the hover would stay), so it is not left highlighted after use.
ItemDelegate {
    id: item

    property string iconName
    property alias icon_widget: iconWidget

    implicitHeight: 56
    focusPolicy: Qt.TabFocus
    hoverEnabled: false
    leftPadding: iconWidget.x + iconWidget.width + 32
    rightPadding: 24
    Accessible.name: text
    Accessible.onPressAction: item.clicked()
    Keys.onReturnPressed: item.clicked()
    Keys.onEnterPressed: item.clicked()

    FocusFrame {
        control: item
        gap: -2
        radius: 0
    }

    contentItem: Label {
        text: item.text
        font.pixelSize: 16
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    IconImage {
        id: iconWidget
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: item.iconName ? AppResources.icon(item.iconName) : ""
        sourceSize.width: 24
        sourceSize.height: 24
        color: item.Material.secondaryTextColor
    }
}
