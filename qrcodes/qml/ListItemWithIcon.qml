import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Dashboard.Shell

// A one-line list item with a Material Design icon at its left. Acts on release (clicked).
ItemDelegate {
    id: item

    property string iconName
    property alias icon_widget: iconWidget

    implicitHeight: 56
    leftPadding: 16
    rightPadding: 24
    Accessible.name: text
    Accessible.onPressAction: item.clicked()

    contentItem: RowLayout {
        spacing: 32

        IconImage {
            id: iconWidget
            source: item.iconName ? AppResources.icon(item.iconName) : ""
            sourceSize.width: 24
            sourceSize.height: 24
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            color: item.Material.secondaryTextColor
        }

        Label {
            Layout.fillWidth: true
            text: item.text
            font.pixelSize: 16
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
    }
}
