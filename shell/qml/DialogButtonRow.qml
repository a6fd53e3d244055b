import QtQuick
import QtQuick.Controls

// The buttons at the foot of a form dialog, kept inside the dialog's padding (a 40 high raised
// "Speichern" would otherwise sit flush against the dialog's edges).
DialogButtonBox {
    leftPadding: 24
    rightPadding: 24
    topPadding: 8
    bottomPadding: 16
    spacing: 8
}
