import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.QrCodes

// One QR code of the list: tick box, QR image, the code's UUID, then its issue date, use date and
// status, each register cell in a label of its own.
Rectangle {
    id: card

    required property QRRecycleView list
    required property int index
    required property string qrValue
    required property var detailLabels
    required property bool selected

    height: 120
    color: Qt.rgba(0.95, 0.95, 0.95, 1)

    RowLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 35

        CheckBox {
            objectName: "tickBox"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            padding: 0
            checked: card.selected
            Accessible.name: "QR-Code " + card.qrValue + " auswählen"
            onToggled: card.list.setSelected(card.index, checked)
        }

        QrCodeImage {
            objectName: "qrImage"
            visible: card.qrValue.length > 0
            text: card.qrValue
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100
            Accessible.role: Accessible.Graphic
            Accessible.name: "QR-Code " + card.qrValue
        }

        Label {
            objectName: "uuidLabel"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: card.qrValue
            color: Material.foreground
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
        }

        Repeater {
            model: card.detailLabels

            delegate: Label {
                required property string modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: modelData
                color: Material.foreground
                wrapMode: Text.WordWrap
                maximumLineCount: 3
            }
        }
    }
}
