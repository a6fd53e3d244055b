import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.QrCodes

// The record detail screen: the top bar with navigation and actions, below it the record's fields
// beside the list of its QR codes. The screen starts at "zur Übersicht" (its first control); the
// in-place edit starts in the first field and, once over, hands the focus back to
// "Datensatz bearbeiten".
Item {
    id: view

    required property DatensatzScreen screen

    Connections {
        target: view.screen
        function onEditStarted() {
            detailsGrid.focusFirstField()
        }
        function onEditEnded() {
            editButton.forceActiveFocus()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: topBar
            Layout.fillWidth: true
            Layout.preferredHeight: 50

            RowLayout {
                objectName: "leftButtonGroup"
                anchors.left: parent.left
                anchors.leftMargin: 10
                y: 10
                width: 400 - 10
                height: 40
                spacing: 20

                DetailBarButton {
                    objectName: "back_button"
                    iconName: "arrow-left"
                    text: "zur Übersicht"
                    onActivated: view.screen.go_back()
                }
                DetailBarButton {
                    id: editButton
                    objectName: "edit_data_button"
                    iconName: "pencil"
                    text: "Datensatz bearbeiten"
                    onActivated: view.screen.edit_data()
                }
                Item {
                    Layout.fillWidth: true
                }
            }

            RowLayout {
                objectName: "rightButtonGroup"
                anchors.right: parent.right
                anchors.rightMargin: 10
                y: 10
                // 560 wide with its padding; wider text (another font) grows it to the left.
                width: Math.max(560 - 10, implicitWidth)
                height: 40
                spacing: 20

                Item {
                    Layout.fillWidth: true
                }
                DetailBarButton {
                    objectName: "generate_pdf_button"
                    iconName: "file-pdf-box"
                    text: "PDF erstellen"
                    onActivated: view.screen.generate_pdf()
                }
                DetailBarButton {
                    objectName: "create_qr_button"
                    iconName: "qrcode"
                    text: "QR-Code erstellen"
                    onActivated: view.screen.create_qr_code()
                }
                DetailBarButton {
                    objectName: "refresh_qr_button"
                    iconName: "refresh"
                    text: "QR-Code aktualisieren"
                    onActivated: view.screen.refresh_qr_status()
                }
            }
        }

        RowLayout {
            id: mainLayout
            objectName: "main_layout"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 20
            spacing: 20

            // Grid and list share the width 0.4 to 1; the grid's padding lies within its share.
            DetailsGrid {
                id: detailsGrid
                objectName: "details_grid"
                screen: view.screen
                Layout.fillWidth: false
                Layout.fillHeight: true
                Layout.preferredWidth: (mainLayout.width - mainLayout.spacing) * 0.4 / 1.4 - 20
                Layout.margins: 10
            }

            QRListView {
                objectName: "qr_rv"
                list: view.screen.qr_rv
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    CertificateDialogHost {}
}
