import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

AppTestCase {
    id: loginTest
    name: "Login"

    readonly property string refused: "Anmeldung fehlgeschlagen. Bitte überprüfen Sie Ihre Anmeldedaten."

    function initTestCase() {
        Fixture.addUser("erika", "geheim", "tok-erika-1", "Erika", "Mustermann", "0301234")
        Fixture.addUserWithoutNames("anonym", "pw", "tok-anonym")
    }

    function test_success_writes_token_and_names_and_shows_overview() {
        Fixture.writeConfig()
        Fixture.writeFile("token.txt", "old-token\r\n")
        startApp()
        enterCredentials("erika", "geheim")
        keyClick(Qt.Key_Return)
        tryCompare(SharedScreenManager, "current", "main_screen", 10000)
        compare(Fixture.readFile("token.txt"), "tok-erika-1")
        const config = Fixture.readFile("config.ini")
        verify(config.includes("[USER]\r\nremember = False\r\nusername = \r\nfirstname = Erika\r\n"
                               + "lastname = Mustermann\r\ntelephone = 0301234\r\n\r\n"), config)
        verify(SharedScreenManager.hasScreen("statistik_screen"))
        verify(SharedScreenManager.hasScreen("datensatz_screen"))
    }

    function test_answer_without_user_stores_empty_names() {
        Fixture.writeConfig(undefined, undefined,
                            "remember = False\r\nusername = \r\nfirstname = Alt\r\nlastname = Alt\r\ntelephone = 1\r\n")
        startApp()
        enterCredentials("anonym", "pw")
        mousePress(child("login_button"))
        mouseRelease(child("login_button"))
        tryCompare(SharedScreenManager, "current", "main_screen", 10000)
        compare(Fixture.readFile("token.txt"), "tok-anonym")
        verify(Fixture.readFile("config.ini").includes("firstname = \r\nlastname = \r\ntelephone = \r\n"))
    }

    // In a window of 1280 x 720 (a title bar leaves 701 pixels) and in the smallest one the form
    // reaches down to the bottom edge: the message of a refused login covers none of its
    // controls and stays inside the window.
    function test_refusal_message_leaves_the_form_uncovered_data() {
        return [
            { tag: "1280 x 720", width: 1280, height: 701 },
            { tag: "smallest window", width: 700, height: 574 },
            { tag: "1920 x 1080", width: 1920, height: 1061 }
        ]
    }

    function test_refusal_message_leaves_the_form_uncovered(data) {
        loginTest.width = data.width
        loginTest.height = data.height
        try {
            Fixture.writeConfig()
            startApp()
            enterCredentials("erika", "falsch")
            keyClick(Qt.Key_Return)
            waitForSnackbar(refused)
            const bar = shell.feedback.snackbar
            tryCompare(bar, "opened", true)
            const area = bar.parent
            compare(area.width, data.width)
            const message = Qt.rect(bar.x, bar.y, bar.width, bar.height)
            verify(message.x >= 0 && message.y >= 0 && message.x + message.width <= area.width
                   && message.y + message.height <= area.height, "inside the window")
            for (const name of ["username_entry", "password_entry", "remember_username", "login_button"]) {
                const item = child(name)
                const control = item.mapToItem(area, 0, 0, item.width, item.height)
                const apart = control.x >= message.x + message.width || message.x >= control.x + control.width
                    || control.y >= message.y + message.height || message.y >= control.y + control.height
                verify(apart, name + " uncovered")
            }
        } finally {
            loginTest.width = 1280
            loginTest.height = 800
        }
    }

    function test_failures_data() {
        return [
            { tag: "wrong password", status: 0, body: "", message: refused },
            { tag: "server error", status: 500, body: "{}", message: refused },
            { tag: "201", status: 201, body: "{\"jwt\":\"t\"}", message: refused },
            { tag: "204", status: 204, body: "", message: refused },
            { tag: "not JSON", status: 200, body: "<html>Wartung</html>",
              message: "Ein Fehler ist aufgetreten. Bitte versuchen Sie es erneut." },
            { tag: "JSON without jwt", status: 200, body: "{\"user\":{\"firstname\":\"X\"}}",
              message: "Die Antwort des Servers enthält kein Anmeldetoken. Bitte versuchen Sie es erneut." },
            { tag: "jwt not a text", status: 200, body: "{\"jwt\":42}",
              message: "Die Antwort des Servers enthält kein Anmeldetoken. Bitte versuchen Sie es erneut." }
        ]
    }

    function test_failures(data) {
        Fixture.writeConfig()
        Fixture.writeFile("token.txt", "old-token")
        const configBefore = Fixture.readFile("config.ini")
        if (data.status !== 0)
            Fixture.overrideLogin(data.status, data.body)
        startApp()
        enterCredentials("erika", data.status === 0 ? "falsch" : "geheim")
        keyClick(Qt.Key_Return)
        waitForSnackbar(data.message)
        compare(SharedScreenManager.current, "login_screen")
        compare(Fixture.readFile("token.txt"), "old-token")
        compare(Fixture.readFile("config.ini"), configBefore)
        verify(!SharedScreenManager.hasScreen("main_screen"))
        // The fields stay as they were, ready for another try.
        compare(child("username_entry").text, "erika")
    }

    function test_token_that_cannot_be_written_stops_the_login() {
        Fixture.writeConfig()
        const configBefore = Fixture.readFile("config.ini")
        Fixture.makeFolder("token.txt")
        startApp()
        enterCredentials("erika", "geheim")
        keyClick(Qt.Key_Return)
        waitForSnackbar("Das Anmeldetoken konnte nicht gespeichert werden.")
        compare(SharedScreenManager.current, "login_screen")
        compare(Fixture.readFile("config.ini"), configBefore)
        verify(!SharedScreenManager.hasScreen("main_screen"))
    }

    function test_timeout() {
        Fixture.writeConfig()
        Fixture.overrideLogin(200, "{\"jwt\":\"late\"}", 3000)
        Fixture.setLoginTimeout(300)
        startApp()
        enterCredentials("erika", "geheim")
        keyClick(Qt.Key_Return)
        waitForSnackbar("Netzwerk-Timeout. Bitte überprüfen Sie Ihre Internetverbindung.")
        verify(!Fixture.exists("token.txt"))
        compare(SharedScreenManager.current, "login_screen")
    }

    function test_unreachable_and_unusable_url_data() {
        return [
            { tag: "closed port", url: "http://127.0.0.1:1",
              message: "Keine Verbindung zum Server. Bitte überprüfen Sie Ihre Internetverbindung und die Einstellungen." },
            { tag: "no scheme", url: "127.0.0.1:8080",
              message: "Die API URL ist ungültig. Bitte überprüfen Sie die Einstellungen." },
            { tag: "empty", url: "",
              message: "Die API URL ist ungültig. Bitte überprüfen Sie die Einstellungen." }
        ]
    }

    function test_unreachable_and_unusable_url(data) {
        Fixture.writeConfig(data.url)
        startApp()
        enterCredentials("erika", "geheim")
        keyClick(Qt.Key_Return)
        waitForSnackbar(data.message)
        verify(!Fixture.exists("token.txt"))
        compare(Fixture.requestCount("/api/auth/local"), 0)
    }

    function test_request_body_is_exactly_what_was_typed() {
        Fixture.writeConfig()
        startApp()
        const username = " Jörg Müller+Söhne & Co "
        const password = "p&ss wört+=%"
        enterCredentials(username, password)
        compare(child("username_entry").text, username)
        compare(child("password_entry").text, password)
        keyClick(Qt.Key_Enter)
        waitForSnackbar(refused)
        compare(Fixture.requestCount("/api/auth/local"), 1)
        compare(Fixture.lastRequestBody("/api/auth/local"),
                "identifier=%20J%C3%B6rg%20M%C3%BCller%2BS%C3%B6hne%20%26%20Co%20"
                + "&password=p%26ss%20w%C3%B6rt%2B%3D%25")
        compare(Fixture.lastRequestHeader("/api/auth/local", "Content-Type"), "application/x-www-form-urlencoded")
        compare(Fixture.lastRequestHeader("/api/auth/local", "Authorization"), "")
    }

    function test_empty_fields_are_sent() {
        Fixture.writeConfig()
        startApp()
        mousePress(child("login_button"))
        waitForSnackbar(refused)
        compare(Fixture.lastRequestBody("/api/auth/local"), "identifier=&password=")
    }

    function test_enter_in_username_field_only_drops_the_focus() {
        Fixture.writeConfig()
        startApp()
        mouseClick(child("username_entry"))
        typeText("erika")
        keyClick(Qt.Key_Return)
        verify(!child("username_entry").activeFocus)
        wait(100)
        compare(Fixture.requestCount("/api/auth/local"), 0)
        compare(Busy.active, false)
    }

    function test_overlay_takes_input_while_the_login_runs() {
        Fixture.writeConfig()
        Fixture.overrideLogin(401, "{}", 800)
        startApp()
        enterCredentials("erika", "geheim")
        mousePress(child("login_button"))
        tryCompare(Busy, "active", true)
        mouseClick(child("login_button"))
        keyClick(Qt.Key_Return)
        waitForSnackbar(refused)
        compare(Fixture.requestCount("/api/auth/local"), 1)
    }
}
