import QtQuick
import QtQuick.Templates as T

// The keyboard focus mark of a control: a dark frame around its background while the control
// has the focus, unless a mouse click gave it (the pressed look says enough then).
Rectangle {
    id: frame

    required property T.Control control
    readonly property Item area: control.background ? control.background : control
    property real gap: 3

    x: area.x - gap
    y: area.y - gap
    width: area.width + 2 * gap
    height: area.height + 2 * gap
    z: 10
    radius: 4 + gap
    color: "transparent"
    border.width: 2
    border.color: "#004d40"
    visible: control.activeFocus && control.focusReason !== Qt.MouseFocusReason
}
