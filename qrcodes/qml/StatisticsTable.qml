pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.QrCodes

// A flat data table with the columns "Monat" and "Verwendet". Its rows share the height below
// the header, up to the usual row height, so that all of them show at once.
Rectangle {
    id: table

    required property StatisticsModel model

    readonly property int headerHeight: 56
    readonly property int monthColumnWidth: 220
    readonly property int countColumnWidth: 140
    readonly property int columnPadding: 16
    readonly property real rowHeight: Math.max(32, Math.min(52, rows.height / Math.max(1, rows.count)))

    color: "white"
    border.color: "#e0e0e0"
    radius: 4
    Accessible.role: Accessible.Table
    Accessible.name: "Verwendete QR-Codes pro Monat"

    component Cell: Label {
        leftPadding: table.columnPadding
        rightPadding: table.columnPadding
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        Layout.fillHeight: true
    }

    component Divider: Rectangle {
        width: parent.width
        height: 1
        color: "#e0e0e0"
    }

    RowLayout {
        id: header
        x: 1
        width: parent.width - 2
        height: table.headerHeight
        spacing: 0

        Cell {
            Layout.preferredWidth: table.monthColumnWidth
            text: "Monat"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: table.Material.secondaryTextColor
        }
        Cell {
            Layout.preferredWidth: table.countColumnWidth
            horizontalAlignment: Text.AlignRight
            text: "Verwendet"
            font.pixelSize: 13
            font.weight: Font.Medium
            color: table.Material.secondaryTextColor
        }
        Item {
            Layout.fillWidth: true
        }
    }

    Divider {
        anchors.top: header.bottom
        x: 1
        width: parent.width - 2
    }

    ListView {
        id: rows
        objectName: "statisticsRows"
        anchors.top: header.bottom
        anchors.topMargin: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: table.model
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: row
            required property string month
            required property int count
            required property bool isTotal
            required property int index
            width: ListView.view.width
            height: table.rowHeight
            Accessible.role: Accessible.Row
            Accessible.name: month + ": " + count

            RowLayout {
                anchors.fill: parent
                spacing: 0
                Cell {
                    objectName: "month_" + row.month
                    Layout.preferredWidth: table.monthColumnWidth
                    text: row.month
                    font.pixelSize: 14
                    font.weight: row.isTotal ? Font.DemiBold : Font.Normal
                }
                Cell {
                    objectName: "count_" + row.month
                    Layout.preferredWidth: table.countColumnWidth
                    horizontalAlignment: Text.AlignRight
                    text: row.count
                    font.pixelSize: 14
                    font.weight: row.isTotal ? Font.DemiBold : Font.Normal
                }
                Item {
                    Layout.fillWidth: true
                }
            }

            // The total sits under a stronger line.
            Divider {
                anchors.bottom: parent.bottom
                visible: row.index < row.ListView.view.count - 1
                color: row.index === row.ListView.view.count - 2 ? "#9e9e9e" : "#e0e0e0"
            }
        }
    }
}
