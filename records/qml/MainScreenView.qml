pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.Shell
import Dashboard.Records

// The overview: sidebar at the left; beside it the search bar (seven search fields and the add
// button) above the record list.
Rectangle {
    id: view
    objectName: "mainScreenView"

    required property MainScreen screen
    readonly property RV rv: screen.rv

    color: "#fafafa"

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            Layout.fillHeight: true
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            spacing: 0

            RowLayout {
                objectName: "searchBar"
                Layout.fillWidth: true
                Layout.preferredHeight: Qt.platform.os === "osx" ? 110 : 60
                Layout.bottomMargin: 10
                spacing: 10

                Repeater {
                    model: view.rv.columns
                    delegate: RectangleTextField {
                        required property int index
                        required property string modelData
                        objectName: "search_" + modelData
                        ScreenFocus.first: index === 0
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 50
                        Layout.alignment: Qt.AlignTop
                        hint: "Suche " + modelData + "..."
                        font.pixelSize: 14
                        leftPadding: 10
                        rightPadding: 10
                        onTextChanged: view.rv.setSearchText(index, text)
                    }
                }

                Item {
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1

                    ToolButton {
                        id: addButton
                        objectName: "addButton"
                        anchors.centerIn: parent
                        padding: 0
                        // Reached by Tab; a click leaves the focus in the search field.
                        focusPolicy: Qt.TabFocus
                        icon.source: AppResources.icon("plus-circle-outline")
                        icon.width: 44
                        icon.height: 44
                        icon.color: view.Material.foreground
                        Accessible.name: "Neuen Datensatz hinzufügen"
                        Accessible.onPressAction: view.openAddDialog()
                        onPressed: view.openAddDialog()

                        FocusFrame {
                            control: addButton
                            radius: height / 2
                        }
                    }
                }
            }

            RecordList {
                objectName: "recordList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                rv: view.rv
            }
        }
    }

    function openAddDialog() {
        (addDialog.createObject(view, { rv: view.rv }) as AddEntryDialog).open()
    }

    Component {
        id: addDialog
        AddEntryDialog {
            onClosed: destroy()
        }
    }

    Component {
        id: editDialog
        EditEntryDialog {
            onClosed: destroy()
        }
    }

    Connections {
        target: view.rv
        function onEditRequested(index) {
            (editDialog.createObject(view, { rv: view.rv, recordIndex: index }) as EditEntryDialog).open()
        }
    }
}
