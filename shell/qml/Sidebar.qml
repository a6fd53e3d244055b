pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// The narrow teal navigation bar at the left of the overview and the statistics. An entry's
// button switches on press; the three 1-pixel strips inside the right edge are its shadow.
Rectangle {
    id: bar

    // The shadow is measured in device pixels: 3 of them at any display scale.
    readonly property real shadowWidth: 3 / pixelRatio.value
    readonly property int shadowLayers: 3
    readonly property real shadowMaxOpacity: 0.2

    implicitWidth: 72
    width: 72
    color: "#009688"

    DevicePixelRatio {
        id: pixelRatio
        item: bar
    }

    Accessible.role: Accessible.Pane
    Accessible.name: "Navigation"

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        Repeater {
            model: [
                { icon: "home", caption: "Übersicht", target: "main_screen" },
                { icon: "chart-bar", caption: "Statistik", target: "statistik_screen" }
            ]
            delegate: Column {
                id: entry
                required property var modelData
                width: parent.width
                height: 72

                Item {
                    width: parent.width
                    height: 56
                    RoundButton {
                        id: entryButton
                        objectName: "sidebar_" + entry.modelData.target
                        anchors.centerIn: parent
                        width: parent.width * 0.8
                        height: parent.height * 0.8
                        padding: 0
                        topInset: 0
                        bottomInset: 0
                        leftInset: 0
                        rightInset: 0
                        // Reached by Tab; a click leaves the focus where the user was typing.
                        focusPolicy: Qt.TabFocus
                        icon.source: AppResources.icon(entry.modelData.icon)
                        icon.width: 40
                        icon.height: 40
                        icon.color: "white"
                        Material.background: "#808080"
                        Material.elevation: 4
                        Accessible.name: entry.modelData.caption
                        Accessible.onPressAction: SharedScreenManager.change_screen(entry.modelData.target)
                        onPressed: SharedScreenManager.change_screen(entry.modelData.target)

                        FocusFrame {
                            control: entryButton
                            radius: height / 2
                            border.color: "white"
                        }
                    }
                }
                Item {
                    width: parent.width
                    height: 14
                    Label {
                        anchors.centerIn: parent
                        width: 72
                        height: 14
                        // Clear of the shadow: a caption wider than the room between the
                        // shadows on both sides is set a little smaller.
                        leftPadding: bar.shadowWidth + 1
                        rightPadding: bar.shadowWidth + 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        text: entry.modelData.caption
                        color: "white"
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
    }

    // Above the entries: innermost strip darkest, the one on the edge faintest.
    Repeater {
        model: bar.shadowLayers
        delegate: Rectangle {
            required property int index
            x: bar.width - bar.shadowWidth + index * (bar.shadowWidth / bar.shadowLayers)
            y: 0
            z: 1
            width: bar.shadowWidth / bar.shadowLayers
            height: bar.height
            color: Qt.rgba(0, 0, 0, bar.shadowMaxOpacity * (1 - index / bar.shadowLayers))
        }
    }
}
