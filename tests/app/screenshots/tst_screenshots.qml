import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest
import "../qml"

// Not a test: pictures of the login screen and the settings dialog for a look by eye.
// Run under Xvfb (the offscreen platform draws no Material shadows):
//   xvfb-run -a -s "-screen 0 1600x1000x24" env DZ_SOURCE_DIR=$PWD DZ_SCREENSHOT_DIR=/tmp build/tests/app/shell_screenshots
AppTestCase {
    name: "Screenshots"
    width: 1440
    height: 900

    function save(name) {
        waitForRendering(shell, 2000)
        wait(400)
        const path = Fixture.environment("DZ_SCREENSHOT_DIR") + "/" + name + ".png"
        grabImage(shell).save(path)
    }

    function test_login_and_settings() {
        Fixture.writeConfig("https://api.zalvo.example", "",
                            "remember = True\r\nusername = erika.mustermann\r\n")
        startApp()
        save("login")
        mouseClick(child("settings_button"))
        tryVerify(() => child("login_screen_view").settingsDialog && child("login_screen_view").settingsDialog.opened)
        save("settings")
        const dialog = child("login_screen_view").settingsDialog
        dialog.close()
        tryVerify(() => dialog.visible !== true)
        Fixture.overrideLogin(401, "{}", 1500)
        Fixture.writeConfig()
        mouseClick(child("login_button"))
        wait(700)
        grabImage(shell).save(Fixture.environment("DZ_SCREENSHOT_DIR") + "/busy.png")
        waitForSnackbar("Anmeldung fehlgeschlagen. Bitte überprüfen Sie Ihre Anmeldedaten.")
        save("login_refused")
        Fixture.resetService()
        signIn()
        wait(500)
        save("overview_placeholder")
    }
}
