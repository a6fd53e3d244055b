import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

AppTestCase {
    name: "Remember"

    function initTestCase() {
        Fixture.addUser("  anna  ", "pw", "tok-anna", "Anna", "A", "")
        Fixture.addUser("bert", "pw", "tok-bert", "Bert", "B", "")
    }

    function login(username, remember) {
        enterCredentials(username, "pw")
        if (remember !== child("remember_username").checked)
            mouseClick(child("remember_username"))
        compare(child("remember_username").checked, remember)
        mouseClick(child("login_button"))
        tryCompare(SharedScreenManager, "current", "main_screen", 10000)
    }

    function test_remembered_name_is_stored_as_typed_and_prefilled_trimmed() {
        Fixture.writeConfig()
        startApp()
        login("  anna  ", true)
        const config = Fixture.readFile("config.ini")
        verify(config.includes("remember = True\r\nusername =   anna  \r\n"), config)

        startApp()
        compare(child("username_entry").text, "anna")
        verify(child("remember_username").checked)
        verify(child("password_entry").activeFocus)
    }

    function test_not_remembered_clears_the_name_and_prefills_nothing() {
        Fixture.writeConfig(undefined, undefined,
                            "remember = True\r\nusername = alt\r\nfirstname = \r\nlastname = \r\ntelephone = \r\n")
        startApp()
        compare(child("username_entry").text, "alt")
        child("username_entry").clear()
        login("bert", false)
        verify(Fixture.readFile("config.ini").includes("remember = False\r\nusername = \r\n"))

        startApp()
        compare(child("username_entry").text, "")
        verify(!child("remember_username").checked)
        verify(child("username_entry").activeFocus)
    }

    // A click on the text "Benutzername merken" (right of the box, 100 pixels into the row) ticks
    // and unticks the box as a click on the box does, and the login stores what it shows.
    function test_click_on_the_text_ticks_the_box() {
        Fixture.writeConfig()
        startApp()
        const box = child("remember_username")
        verify(!box.checked)
        mouseClick(box, 150, 20)
        verify(box.checked, "ticked by a click on its text")
        mouseClick(box, 150, 20)
        verify(!box.checked, "unticked again")
        mouseClick(box, 150, 20)
        enterCredentials("bert", "pw")
        mouseClick(child("login_button"))
        tryCompare(SharedScreenManager, "current", "main_screen", 10000)
        verify(Fixture.readFile("config.ini").includes("remember = True\r\nusername = bert\r\n"))
    }

    function test_prefill_data() {
        return [
            { tag: "no config.ini", user: null, name: "", checked: false, focus: "username_entry" },
            { tag: "remembered", user: "remember = True\r\nusername = carla\r\n", name: "carla", checked: true,
              focus: "password_entry" },
            { tag: "remember without name", user: "remember = True\r\nusername = \r\n", name: "", checked: true,
              focus: "username_entry" },
            { tag: "name without remember", user: "remember = False\r\nusername = carla\r\n", name: "",
              checked: false, focus: "username_entry" },
            { tag: "no USER values", user: "", name: "", checked: false, focus: "username_entry" },
            { tag: "remember unreadable", user: "remember = vielleicht\r\nusername = carla\r\n", name: "",
              checked: false, focus: "username_entry" }
        ]
    }

    function test_prefill(data) {
        if (data.user !== null)
            Fixture.writeConfig(undefined, undefined, data.user === "" ? "x = y\r\n" : data.user)
        startApp()
        compare(child("username_entry").text, data.name)
        compare(child("remember_username").checked, data.checked)
        verify(child(data.focus).activeFocus)
        compare(Fixture.exists("config.ini"), data.user !== null)
    }
}
