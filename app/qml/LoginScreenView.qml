pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Shell
import Dashboard.App

// Draws LoginScreen: a 700 x 250 box in the middle whose rows start below its top padding and
// run on below it, and the settings button in the top right corner.
FocusScope {
    id: view

    required property LoginScreen screen
    property SettingsDialogView settingsDialog
    property UpdateOfferDialog updateDialog
    // The field that takes the focus once the update offer is gone.
    property Item focusAfterOffer

    objectName: "login_screen_view"

    function login() {
        LoginApp.login(usernameEntry.text, passwordEntry.text)
    }

    // In a small window the form reaches the bottom edge: messages must not cover it.
    Component.onCompleted: {
        SnackbarPlacement.keepClear(usernameEntry)
        SnackbarPlacement.keepClear(passwordEntry)
        SnackbarPlacement.keepClear(rememberUsername)
        SnackbarPlacement.keepClear(loginButton)
    }

    Connections {
        target: view.screen
        function onFocusRequested(field) {
            const target = field === "password_entry" ? passwordEntry : usernameEntry
            if (view.updateDialog && view.updateDialog.visible)
                view.focusAfterOffer = target
            else
                target.forceActiveFocus()
        }
    }

    Connections {
        target: LoginApp
        function onSettingsDialogChanged() {
            if (!LoginApp.settings_dialog)
                return
            view.settingsDialog = settingsDialogComponent.createObject(view, { settings: LoginApp.settings_dialog })
            view.settingsDialog.open()
        }
    }

    Connections {
        target: LoginApp
        function onUpdateOffered(version) {
            view.updateDialog = updateDialogComponent.createObject(view, { version: version })
            view.updateDialog.open()
        }
    }

    Component {
        id: updateDialogComponent
        UpdateOfferDialog {
            onClosed: {
                if (view.focusAfterOffer)
                    view.focusAfterOffer.forceActiveFocus()
                destroy()
            }
        }
    }

    Component {
        id: settingsDialogComponent
        SettingsDialogView {
            onClosed: destroy()
        }
    }

    Item {
        id: box
        width: 700
        height: 250
        anchors.centerIn: parent

        Column {
            x: 24
            y: 24
            width: box.width - 48
            spacing: 12

            Image {
                objectName: "logo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                height: 200
                source: AppResources.file("res/img/logo.png")
                sourceSize.width: 400
                sourceSize.height: 400
                fillMode: Image.PreserveAspectFit
                smooth: true
                Accessible.role: Accessible.Graphic
                Accessible.name: "Logo"
            }

            TextField {
                id: usernameEntry
                objectName: "username_entry"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 30
                topPadding: 4
                bottomPadding: 6
                placeholderText: "Benutzername eingeben"
                selectByMouse: true
                text: view.screen.username
                onTextEdited: view.screen.username = text
                onAccepted: focus = false
                KeyNavigation.tab: passwordEntry
                Accessible.name: "Benutzername"
            }

            TextField {
                id: passwordEntry
                objectName: "password_entry"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 30
                topPadding: 4
                bottomPadding: 6
                placeholderText: "Passwort eingeben"
                echoMode: TextInput.Password
                selectByMouse: true
                onAccepted: view.login()
                KeyNavigation.tab: rememberUsername
                KeyNavigation.backtab: usernameEntry
                Accessible.name: "Passwort"
            }

            // The box in the row's first 100 pixels, its text from 100 on; the text is the
            // checkbox's own, so a click on it ticks the box as in any desktop form.
            CheckBox {
                id: rememberUsername
                objectName: "remember_username"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 40
                spacing: 24
                leftPadding: 100 - indicator.width - spacing
                text: "Benutzername merken"
                checked: view.screen.remember
                onToggled: view.screen.remember = checked
                KeyNavigation.tab: loginButton
                KeyNavigation.backtab: passwordEntry
                Accessible.name: text
                Accessible.onPressAction: toggle()
            }

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 300
                height: 40

                Button {
                    id: loginButton
                    objectName: "login_button"
                    KeyNavigation.backtab: rememberUsername
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Anmelden"
                    highlighted: true
                    font.capitalization: Font.MixedCase
                    Accessible.name: text
                    Accessible.onPressAction: view.login()
                    onPressed: view.login()

                    FocusFrame {
                        control: loginButton
                    }
                }
            }
        }
    }

    ToolButton {
        id: settingsButton
        objectName: "settings_button"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        // Reached by Tab; a click leaves the focus in the field the user was typing in.
        focusPolicy: Qt.TabFocus
        icon.source: AppResources.icon("cog-box")
        icon.width: 44
        icon.height: 44
        icon.color: "#455a64"
        Accessible.name: "Einstellungen"
        Accessible.onPressAction: LoginApp.open_settings_popup()
        onClicked: LoginApp.open_settings_popup()

        // Around the whole button, clear of the icon, so it stands out from the page.
        FocusFrame {
            control: settingsButton
        }
    }
}
