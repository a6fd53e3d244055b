import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

AppTestCase {
    name: "Update"

    function init() {
        Fixture.clearFolder()
        Fixture.resetService()
        Fixture.clearPrograms()
    }

    function offer() {
        const dialog = child("login_screen_view").updateDialog
        return dialog && dialog.visible ? dialog : null
    }

    function startWith(installed, tag) {
        if (installed !== null)
            Fixture.writeFile("version.txt", installed)
        Fixture.setLatestTag(tag)
        startApp()
    }

    function test_offer_data() {
        return [
            { tag: "same version", installed: "1.4.0\r\n", latest: "1.4.0", offered: false },
            { tag: "newer patch", installed: "1.4.0", latest: "1.4.1", offered: true },
            { tag: "text order, not numbers", installed: "1.9", latest: "1.10", offered: false },
            { tag: "longer tag", installed: "1.2", latest: "1.2.1", offered: true },
            { tag: "older", installed: "2.0", latest: "1.9", offered: false },
            { tag: "no version.txt", installed: null, latest: "9.9", offered: false }
        ]
    }

    function test_offer(data) {
        startWith(data.installed, data.latest)
        compare(offer() !== null, data.offered)
        compare(Fixture.requestCount("/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest"),
                data.installed === null ? 0 : 1)
        if (data.offered) {
            const dialog = offer()
            compare(dialog.title, "Update verfügbar")
            compare(dialog.contentItem.text,
                    "Ein neues Update auf Version " + data.latest + " ist verfügbar. Möchten Sie jetzt aktualisieren?")
            dialog.close()
        }
    }

    function test_cancel_closes_and_the_login_screen_works() {
        Fixture.writeConfig()
        Fixture.overrideLogin(401, "{}")
        startWith("1.0.0", "1.1.0")
        const dialog = offer()
        mouseClick(findChild(dialog.footer, "cancel_button"))
        tryVerify(() => offer() === null)
        compare(Fixture.startedPrograms, [])
        compare(Fixture.quitCount, 0)
        // The focus went back to the login screen's field behind the offer.
        tryVerify(() => child("username_entry").activeFocus)
        typeText("erika")
        compare(child("username_entry").text, "erika")
    }

    function test_update_starts_the_updater_and_quits() {
        startWith("1.0.0", "1.1.0")
        const dialog = offer()
        const button = findChild(dialog.footer, "update_button")
        mousePress(button)
        compare(Fixture.startedPrograms, [])
        mouseRelease(button)
        compare(Fixture.startedPrograms, ["updater"])
        compare(Fixture.quitCount, 1)
        tryVerify(() => offer() === null)
    }

    function test_update_puts_a_set_aside_updater_back_before_starting_it() {
        // An update killed between setting the running update program aside and moving the new
        // one in left no updater: the one that can undo that update is under its set-aside name.
        const updater = Qt.platform.os === "windows" ? "updater.exe" : "updater"
        Fixture.writeFile(updater + ".alt", "set aside")
        startWith("1.0.0", "1.1.0")
        mouseClick(findChild(offer().footer, "update_button"))
        compare(Fixture.startedPrograms, ["updater"])
        compare(Fixture.readFile(updater), "set aside")
        verify(!Fixture.exists(updater + ".alt"))
    }

    function test_updater_that_cannot_start_is_reported_and_the_program_goes_on() {
        Fixture.programStartSucceeds = false
        startWith("1.0.0", "1.1.0")
        mouseClick(findChild(offer().footer, "update_button"))
        waitForSnackbar("Das Update-Programm konnte nicht gestartet werden.")
        compare(Fixture.quitCount, 0)
    }

    function test_server_errors_and_slow_answers_make_no_offer_data() {
        return [
            { tag: "404", status: 404, body: "{}", delay: 0 },
            { tag: "not JSON", status: 200, body: "<html>", delay: 0 },
            { tag: "no tag_name", status: 200, body: "{\"name\":\"x\"}", delay: 0 }
        ]
    }

    function test_server_errors_and_slow_answers_make_no_offer(data) {
        Fixture.overrideLatestRelease(data.status, data.body, data.delay)
        startWith("1.0.0", "2.0.0")
        verify(offer() === null)
        verify(child("username_entry").activeFocus)
    }

    function test_the_check_runs_behind_the_busy_overlay() {
        Fixture.writeFile("version.txt", "1.0.0")
        Fixture.overrideLatestRelease(200, "{\"tag_name\":\"1.0.0\"}", 500)
        createShell()
        LoginApp.on_start()
        verify(Busy.active)
        tryCompare(Busy, "active", false, 10000)
        verify(child("username_entry").activeFocus)
    }
}
