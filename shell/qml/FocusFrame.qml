import QtQuick
import QtQuick.Templates as T
import Dashboard.Shell

// The keyboard focus mark of a control: a dark frame around it while the control has the focus
// and the keyboard is in use; a mouse click hides it until the next key (the pressed look says
// enough then). It surrounds the control's background, or the whole control where the
// background is smaller than what the control shows (a tool button's icon), so that it never
// lies on the icon itself.
Rectangle {
    id: frame
    objectName: "focusFrame"

    required property T.Control control
    readonly property Item area: control.background && control.contentItem
                                 && control.background.width >= control.contentItem.width
                                 && control.background.height >= control.contentItem.height
                                 ? control.background : control
    property real gap: 3

    x: (area === control ? 0 : area.x) - gap
    y: (area === control ? 0 : area.y) - gap
    width: area.width + 2 * gap
    height: area.height + 2 * gap
    z: 10
    radius: 4 + gap
    color: "transparent"
    border.width: 2
    border.color: "#004d40"
    visible: control.activeFocus && UserInput.keyboardInUse
}
