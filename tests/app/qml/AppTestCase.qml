import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

// Common ground of the tests that start the application: a fresh start in an emptied working
// folder, the window content as the program has it, typing, and a sign-in that registers the
// working screens. Tests of other folders import it with `import "../../../app/qml"`.
TestCase {
    id: testCase

    property Item shell

    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: shellComponent
        AppShell {
            anchors.fill: parent
            focus: true
        }
    }

    // The program's window content with a fresh application, before its start checks.
    function createShell() {
        // Work the previous start left running (the overview's load after a sign-in) must end
        // first, or its busy overlay holds the focus the new login screen gives out.
        tryCompare(Busy, "active", false, 10000)
        Fixture.restartApp()
        shell = createTemporaryObject(shellComponent, testCase)
        verify(shell)
    }

    // A program start with what the working folder holds now.
    function startApp() {
        createShell()
        LoginApp.on_start()
        tryCompare(Busy, "active", false, 10000)
        waitForRendering(shell)
    }

    function init() {
        Fixture.clearFolder()
        Fixture.resetService()
        Fixture.setLoginTimeout(30000)
    }

    function cleanup() {
        tryCompare(Busy, "active", false, 10000)
        Fixture.releaseLock()
    }

    function child(name) {
        const found = findChild(shell, name)
        verify(found, name)
        return found
    }

    // Types into the focused field; key events for ASCII, the rest (umlauts) inserted as text.
    function typeText(text) {
        for (let i = 0; i < text.length; ++i) {
            if (text.charCodeAt(i) < 128) {
                keyClick(text[i])
            } else {
                const field = testCase.Window.activeFocusItem
                field.insert(field.cursorPosition, text[i])
            }
        }
    }

    function enterCredentials(username, password) {
        mouseClick(child("username_entry"))
        verify(child("username_entry").activeFocus, "username_entry focus")
        typeText(username)
        keyClick(Qt.Key_Tab)
        verify(child("password_entry").activeFocus, "password_entry focus")
        typeText(password)
    }

    // Starts the application and signs in through the login screen; the working screens are
    // registered and main_screen is current afterwards.
    function signIn() {
        Fixture.addUser("testuser", "testpw", "test-token", "Test", "Nutzer", "0301234567")
        if (!Fixture.exists("config.ini"))
            Fixture.writeConfig()
        // The overview loads the record database when it is built and entered.
        if (!Fixture.exists("datenbank.csv"))
            Fixture.writeFile("datenbank.csv",
                              "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n")
        startApp()
        enterCredentials("testuser", "testpw")
        keyClick(Qt.Key_Return)
        tryCompare(SharedScreenManager, "current", "main_screen", 10000)
    }

    function snackbarText() {
        return shell.feedback.snackbar.visible ? shell.feedback.snackbar.text : ""
    }

    function waitForSnackbar(text) {
        tryCompare(shell.feedback.snackbar, "visible", true, 10000)
        compare(shell.feedback.snackbar.text, text)
    }
}
