import QtQuick
import QtQuick.Controls
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

// The keyboard after dialogs and alerts: the focus goes back where it was, an alert's "OK" has
// it, Enter in a settings field saves; and stacked alerts dim the window once.
AppTestCase {
    name: "Focus"

    function openSettings() {
        mouseClick(child("settings_button"))
        let dialog = null
        tryVerify(() => {
            dialog = child("login_screen_view").settingsDialog
            return dialog !== null && dialog.opened
        })
        return dialog
    }

    function test_typing_goes_on_in_the_field_after_the_settings() {
        startApp()
        mouseClick(child("username_entry"))
        typeText("er")
        openSettings()
        verify(!child("settings_button").activeFocus, "a click does not focus the cog")
        const dialog = child("login_screen_view").settingsDialog
        mouseClick(findChild(dialog.footer, "cancel_button"))
        tryVerify(() => child("username_entry").activeFocus, 5000, "the field has it again")
        typeText("ika")
        compare(child("username_entry").text, "erika")
    }

    function test_enter_in_a_settings_field_saves() {
        startApp()
        const dialog = openSettings()
        const field = findChild(dialog.contentItem, "https_proxy_field")
        mouseClick(field)
        typeText("http://proxy:3128")
        keyClick(Qt.Key_Return)
        tryVerify(() => dialog.visible !== true, 5000, "closed")
        verify(Fixture.readFile("config.ini").includes("https = http://proxy:3128\r\n"),
               Fixture.readFile("config.ini"))
    }

    function test_alert_ok_has_the_focus_data() {
        return [{ tag: "Enter", key: Qt.Key_Return }, { tag: "Space", key: Qt.Key_Space }]
    }

    function test_alert_ok_has_the_focus(data) {
        startApp()
        mouseClick(child("password_entry"))
        Feedback.showAlert("Fehler", "Der Dienst hat nicht rechtzeitig geantwortet.")
        const alert = shell.feedback.lastDialog
        tryCompare(alert, "opened", true)
        verify(findChild(alert.footer, "okButton").activeFocus)
        keyClick(data.key)
        tryVerify(() => alert.visible !== true, 5000, "closed")
        tryVerify(() => child("password_entry").activeFocus, 5000, "back in the field")
    }

    function test_stacked_alerts_dim_the_window_once() {
        startApp()
        const alerts = []
        for (let i = 0; i < 3; ++i) {
            Feedback.showAlert("Fehler", "Meldung " + i)
            alerts.push(shell.feedback.lastDialog)
            tryCompare(alerts[i], "opened", true)
        }
        compare(alerts.map(alert => alert.dimsWindow), [true, false, false])
        // The top one closes by its OK; the others keep their look.
        keyClick(Qt.Key_Return)
        tryVerify(() => alerts[2].visible !== true)
        compare(alerts[0].dimsWindow, true)
        compare(alerts[1].dimsWindow, false)
        // Closing the lowest leaves the dimming to the one above it.
        alerts[0].close()
        tryVerify(() => alerts[1].dimsWindow === true, 5000)
        alerts[1].close()
    }
}
