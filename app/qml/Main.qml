import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

ApplicationWindow {
    id: window

    title: "Dashboard Zalvo"
    width: 1280
    height: 800

    Material.theme: Material.Light
    Material.primary: Material.Teal
    Material.accent: Material.Teal

    AppShell {
        anchors.fill: parent
        focus: true
    }
}
