import QtQuick
import QtQuick.Controls
import Dashboard.Shell
import Dashboard.App

// Stands in for a working screen that is still being built.
Item {
    id: view

    required property PlaceholderScreen screen

    Sidebar {
        id: sidebar
        visible: view.screen.hasSidebar
        height: parent.height
    }

    Label {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: sidebar.visible ? sidebar.width / 2 : 0
        text: view.screen.title
        font.pixelSize: 24
    }
}
