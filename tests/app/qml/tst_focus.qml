import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

// The keyboard after sign-in, screen changes, dialogs and alerts: the focus goes into each new
// screen and never stays on one that slid away, goes back where it was after a dialog, every
// dialog opens with a control focused and Enter presses a focused button; the focus frame shows
// after keyboard use only; stacked alerts dim the window once and cast one shadow.
AppTestCase {
    id: testCase
    name: "Focus"

    readonly property string owner: "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"

    function focused() {
        return testCase.Window.activeFocusItem
    }

    function viewOf(screen) {
        return shell.screenHost.views[screen]
    }

    // The slide to `screen` has finished and its entry (a load) is done.
    function waitForScreen(screen) {
        tryCompare(SharedScreenManager, "current", screen, 10000)
        wait(400)
        tryCompare(Busy, "active", false, 10000)
    }

    function signInWithRecords() {
        Fixture.writeFile("datenbank.csv",
                          "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n"
                          + owner + ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n"
                          + "bbbbbbbb-bbbb-4ccc-8ddd-eeeeeeeeeeee;Herr;Max;Weber;Weg;2;Köln;50667\r\n")
        Fixture.writeFile("qrcodes.csv", "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n")
        signIn() // Enter in the password field
        waitForScreen("main_screen")
    }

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
        // One shadow, the top alert's, not a dark halo from each one below it.
        compare(alerts.map(alert => alert.Material.elevation), [0, 0, 24])
        // The top one closes by its OK; the others keep their look, and the new top one casts
        // the shadow.
        keyClick(Qt.Key_Return)
        tryVerify(() => alerts[2].visible !== true)
        compare(alerts[0].dimsWindow, true)
        compare(alerts[1].dimsWindow, false)
        compare(alerts.slice(0, 2).map(alert => alert.Material.elevation), [0, 24])
        // Closing the lowest leaves the dimming to the one above it.
        alerts[0].close()
        tryVerify(() => alerts[1].dimsWindow === true, 5000)
        alerts[1].close()
    }

    // Signing in by Enter in the password field, then keys only: typing filters at once in the
    // first search field, Tab and Shift+Tab move on and back.
    function test_keys_work_after_signing_in_with_enter() {
        signInWithRecords()
        const first = findChild(viewOf("main_screen"), "search_Anrede")
        tryVerify(() => first.activeFocus, 5000, "the first search field has the focus")
        verify(!child("password_entry").activeFocus)
        typeText("Herr")
        compare(first.text, "Herr")
        const list = findChild(viewOf("main_screen"), "recordList")
        tryCompare(list, "count", 1)
        keyClick(Qt.Key_Tab)
        verify(findChild(viewOf("main_screen"), "search_Vorname").activeFocus, focused())
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(first.activeFocus, focused())
    }

    // Every screen change by keys puts the focus on the new screen's first control: the detail
    // screen's first bar button, the overview's first search field, the statistics' first
    // control; the screen that slid away keeps none.
    function test_a_screen_change_puts_the_focus_into_the_new_screen() {
        signInWithRecords()
        const list = findChild(viewOf("main_screen"), "recordList")
        list.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return) // opens the selected record
        waitForScreen("datensatz_screen")
        const back = findChild(viewOf("datensatz_screen"), "back_button")
        verify(back.activeFocus, focused())

        keyClick(Qt.Key_Return) // "zur Übersicht"
        waitForScreen("main_screen")
        const search = findChild(viewOf("main_screen"), "search_Anrede")
        verify(search.activeFocus, focused())
        verify(!viewOf("datensatz_screen").visible)

        keyClick(Qt.Key_Tab, Qt.ShiftModifier) // the sidebar's "Statistik"
        verify(findChild(viewOf("main_screen"), "sidebar_statistik_screen").activeFocus, focused())
        keyClick(Qt.Key_Return)
        waitForScreen("statistik_screen")
        verify(findChild(viewOf("statistik_screen"), "sidebar_main_screen").activeFocus, focused())
        verify(focused().visible)
    }

    // A dialog over the screen when it changes (the busy overlay of the new screen's load) gives
    // the focus to the new screen, not back to the control of the screen that slid away.
    function test_focus_after_a_dialog_goes_to_the_shown_screen() {
        signInWithRecords()
        const back = findChild(viewOf("datensatz_screen"), "back_button")
        Feedback.showAlert("Fehler", "Meldung")
        const alert = shell.feedback.lastDialog
        tryCompare(alert, "opened", true)
        SharedScreenManager.getScreen("datensatz_screen").update_details([["UUID", owner], ["Anrede", "Frau"]])
        SharedScreenManager.current = "datensatz_screen"
        tryCompare(Busy, "active", false, 10000)
        keyClick(Qt.Key_Return) // the alert's OK
        tryVerify(() => alert.visible !== true)
        waitForScreen("datensatz_screen")
        verify(back.activeFocus, focused())
    }

    function test_dialogs_open_with_their_first_choice_focused_data() {
        return [
            { tag: "Datei gesperrt", button: "retryButton" },
            { tag: "Update verfügbar", button: "update_button" }
        ]
    }

    // ... and Enter presses it, as Space does.
    function test_dialogs_open_with_their_first_choice_focused(data) {
        Fixture.writeFile("version.txt", "1.0.0")
        Fixture.setLatestTag(data.tag === "Update verfügbar" ? "1.1.0" : "1.0.0")
        Fixture.clearPrograms()
        startApp()
        const retries = Fixture.retryCount
        if (data.tag === "Datei gesperrt")
            Fixture.openRetryDialog(true)
        const dialog = data.tag === "Datei gesperrt" ? shell.feedback.lastDialog
                                                      : child("login_screen_view").updateDialog
        tryCompare(dialog, "opened", true)
        compare(dialog.title, data.tag)
        const button = findChild(dialog.footer, data.button)
        verify(button.activeFocus, focused())
        keyClick(Qt.Key_Return)
        tryVerify(() => dialog.visible !== true)
        if (data.tag === "Datei gesperrt")
            compare(Fixture.retryCount, retries + 1)
        else
            compare(Fixture.startedPrograms, ["updater"])
    }

    function test_enter_presses_a_focused_button_data() {
        return [
            { tag: "Anmelden", key: Qt.Key_Return },
            { tag: "Anmelden, keypad Enter", key: Qt.Key_Enter },
            { tag: "Abbrechen of the retry dialog", key: Qt.Key_Return }
        ]
    }

    function test_enter_presses_a_focused_button(data) {
        if (data.tag.startsWith("Anmelden")) {
            Fixture.addUser("testuser", "testpw", "test-token", "Test", "Nutzer", "0301234567")
            Fixture.writeConfig()
            Fixture.writeFile("datenbank.csv", "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n")
            startApp()
            enterCredentials("testuser", "testpw")
            keyClick(Qt.Key_Tab) // "Benutzername merken"
            keyClick(Qt.Key_Tab)
            verify(child("login_button").activeFocus, focused())
            keyClick(data.key)
            tryCompare(SharedScreenManager, "current", "main_screen", 10000)
            compare(Fixture.requestCount("/api/auth/local"), 1)
        } else {
            startApp()
            const retries = Fixture.retryCount
            Fixture.openRetryDialog(true)
            const dialog = shell.feedback.lastDialog
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(findChild(dialog.footer, "cancelButton").activeFocus, focused())
            keyClick(data.key)
            tryVerify(() => dialog.visible !== true)
            compare(Fixture.retryCount, retries)
        }
    }

    // A key held down on a button presses it once.
    function test_a_held_key_presses_a_button_once() {
        Fixture.overrideLogin(401, "{}")
        Fixture.writeConfig()
        startApp()
        child("login_button").forceActiveFocus(Qt.TabFocusReason)
        Fixture.holdKey(testCase.Window.window, Qt.Key_Return, 5)
        tryCompare(Busy, "active", false, 10000)
        wait(100)
        compare(Fixture.requestCount("/api/auth/local"), 1)
    }

    // The focus frame shows after keyboard use only: Tab shows it, a click anywhere hides it
    // until the next key.
    function test_focus_frame_shows_after_keyboard_use_only() {
        startApp()
        const button = child("login_button")
        const frame = findChild(button, "focusFrame")
        mouseClick(child("password_entry"))
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Tab)
        verify(button.activeFocus, focused())
        verify(frame.visible, "after Tab")
        mouseClick(shell, 5, 5) // nothing there takes the focus
        verify(button.activeFocus)
        verify(!frame.visible, "after a click")
        keyClick(Qt.Key_Shift)
        verify(frame.visible, "after a key")
    }

    // The settings cog's focus frame lies around the whole button, clear of its dark icon, on
    // the light page, where it stands out.
    function test_settings_cog_frame_is_clear_of_its_icon() {
        startApp()
        const cog = child("settings_button")
        mouseClick(child("username_entry"))
        for (let tab = 0; tab < 10 && !cog.activeFocus; ++tab)
            keyClick(Qt.Key_Tab)
        verify(cog.activeFocus, focused())
        const frame = findChild(cog, "focusFrame")
        verify(frame.visible)
        const icon = cog.contentItem
        const ring = frame.mapToItem(cog, 0, 0, frame.width, frame.height)
        const inner = icon.mapToItem(cog, 0, 0, icon.width, icon.height)
        verify(ring.x + frame.border.width < inner.x && ring.y + frame.border.width < inner.y,
               JSON.stringify([ring, inner]))
        verify(ring.x + ring.width - frame.border.width > inner.x + inner.width
               && ring.y + ring.height - frame.border.width > inner.y + inner.height,
               JSON.stringify([ring, inner]))
    }
}
