import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.Shell
import Dashboard.QrCodes

// The statistics: the sidebar at the left; beside it the table of used QR codes per month, all
// thirteen rows on one page.
Rectangle {
    id: view

    required property StatistikScreen screen

    color: "#fafafa"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            Layout.fillHeight: true
            Layout.preferredWidth: 72
        }

        ColumnLayout {
            objectName: "dataLayout"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Label {
                objectName: "statisticsProblem"
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                Layout.topMargin: 20
                visible: view.screen.problem.length > 0
                text: view.screen.problem
                wrapMode: Text.WordWrap
                color: view.Material.color(Material.Red, Material.Shade800)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
            }

            StatisticsTable {
                objectName: "statisticsTable"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 20
                model: view.screen.all_months_data
            }
        }
    }
}
