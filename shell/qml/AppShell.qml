import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell

// The window's content: the current screen of SharedScreenManager, the dialogs and snackbars that
// C++ asks for, and the busy overlay above everything. Used by the program and by the tests.
FocusScope {
    id: shell

    property alias screenHost: screenHost
    property alias feedback: feedbackHost
    // Binding it starts UserInput's watch over the input (Enter on buttons, focus frames, presses).
    readonly property bool keyboardInUse: UserInput.keyboardInUse

    Material.theme: Material.Light
    Material.primary: Material.Teal
    Material.accent: Material.Teal

    ScreenHost {
        id: screenHost
        objectName: "screenHost"
        anchors.fill: parent
        focus: true
    }

    FeedbackHost {
        id: feedbackHost
        objectName: "feedbackHost"
    }

    BusyOverlay {
        objectName: "busyOverlay"
    }
}
