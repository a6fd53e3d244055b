pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dashboard.Shell
import Dashboard.QrCodes

// One QR code of the list: tick box, QR image, the code's UUID, then its issue date, use date and
// status, each register cell in a label of its own. The UUID is never broken; a date breaks, if
// at all, between "Datum: …" and "Uhrzeit: …". All labels share one font size, the largest up to
// 14 at which that fits the row.
Rectangle {
    id: card

    required property QRRecycleView list
    required property int index
    required property string qrValue
    required property var detailLabels
    required property var wrappableLabels
    required property bool selected

    readonly property int padding: 10
    readonly property int spacing: 35
    // Width left for the labels beside the tick box and the image.
    readonly property real labelArea: width - 2 * padding - 30 - 100
                                      - spacing * (2 + detailLabels.length)
    readonly property int labelPixelSize: Math.max(9, Math.min(14, Math.floor(
        14 * labelArea / (uuidAt14.implicitWidth + halfDateAt14.implicitWidth * detailLabels.length))))
    readonly property real halfDateWidth: halfDateAt14.implicitWidth * labelPixelSize / 14 + 2

    height: 120
    color: Qt.rgba(0.95, 0.95, 0.95, 1)
    // Read as the row shows the code: issue date, use date, status.
    Accessible.role: Accessible.ListItem
    Accessible.name: detailLabels.join(", ")

    // Measures in the labels' own font; not shown, and not offered to assistive technology.
    Label {
        id: uuidAt14
        visible: false
        font.pixelSize: 14
        text: card.qrValue
        Accessible.ignored: true
    }
    // The longer half of a date label.
    Label {
        id: halfDateAt14
        visible: false
        font.pixelSize: 14
        text: "Uhrzeit: 00:00:00"
        Accessible.ignored: true
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: card.spacing

        CheckBox {
            id: tickBox
            objectName: "tickBox"
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            padding: 0
            checked: card.selected
            Accessible.name: "QR-Code " + card.qrValue + " auswählen"
            onToggled: card.list.setSelected(card.index, checked)

            FocusFrame {
                control: tickBox
            }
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
            Layout.preferredWidth: implicitWidth
            text: card.qrValue
            font.pixelSize: card.labelPixelSize
            color: Material.foreground
            wrapMode: Text.NoWrap
        }

        Repeater {
            model: card.wrappableLabels

            delegate: Label {
                required property string modelData
                required property int index
                Layout.fillWidth: true
                Layout.preferredWidth: Math.min(implicitWidth, card.halfDateWidth)
                Layout.minimumWidth: modelData.startsWith("Datum:") ? card.halfDateWidth : 0
                text: modelData
                font.pixelSize: card.labelPixelSize
                color: Material.foreground
                wrapMode: Text.Wrap
                maximumLineCount: 3
                Accessible.name: card.detailLabels[index] ?? modelData
            }
        }
    }
}
