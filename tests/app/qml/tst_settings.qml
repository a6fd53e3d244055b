import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

AppTestCase {
    name: "Settings"

    readonly property var fieldNames: ["api_url_field", "http_proxy_field", "https_proxy_field",
        "path_database_field", "path_qrcodes_field"]

    function openDialog() {
        mouseClick(child("settings_button"))
        tryVerify(() => LoginApp.settings_dialog !== null)
        let dialog = null
        tryVerify(() => {
            dialog = child("login_screen_view").settingsDialog
            return dialog !== null && dialog.opened
        })
        return dialog
    }

    function dialogField(dialog, name) {
        const field = findChild(dialog.contentItem, name)
        verify(field, name)
        return field
    }

    function retype(field, text) {
        field.selectAll()
        field.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        typeText(text)
    }

    function test_opening_before_any_login_creates_the_file_with_defaults() {
        startApp()
        const dialog = openDialog()
        verify(Fixture.exists("config.ini"))
        compare(dialogField(dialog, "api_url_field").text, "https://api.zalvo.example")
        compare(dialogField(dialog, "path_database_field").text, "G:/datenbank.csv")
        compare(dialogField(dialog, "path_qrcodes_field").text, "G:/qrcodes.csv")
        compare(dialogField(dialog, "http_proxy_field").text, "")
        mouseClick(findChild(dialog.footer, "cancel_button"))
        tryCompare(dialog, "opened", false)
    }

    function test_cancel_leaves_the_file_byte_for_byte() {
        const handEdited = "# von Hand\r\n[API]\nURL = http://alt.example\n[PROXY]\nhttp=\nhttps = p:1\n"
                + "[DATABASE]\npath_database = a.csv\npath_qrcodes = b.csv\n[WINDOW]\nSize_Set = True\n"
                + "width = 1\nheight = 2\n[USER]\nremember = True\nusername = anna\n"
        Fixture.writeFile("config.ini", handEdited)
        startApp()
        const dialog = openDialog()
        for (const name of fieldNames)
            retype(dialogField(dialog, name), "geändert")
        mouseClick(findChild(dialog.footer, "cancel_button"))
        tryCompare(dialog, "opened", false)
        compare(Fixture.readFile("config.ini"), handEdited)
    }

    function test_escape_closes_without_writing() {
        Fixture.writeConfig("http://x.example")
        const before = Fixture.readFile("config.ini")
        startApp()
        const dialog = openDialog()
        retype(dialogField(dialog, "api_url_field"), "http://y.example")
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "opened", false)
        compare(Fixture.readFile("config.ini"), before)
    }

    function test_save_writes_the_copy_read_at_opening_with_the_typed_values() {
        Fixture.writeFile("config.ini", "[API]\r\nurl = http://alt.example\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
                          + "[DATABASE]\r\npath_database = a.csv\r\npath_qrcodes = b.csv\r\n\r\n"
                          + "[WINDOW]\r\nSize_Set = False\r\nwidth = 1280\r\nheight = 800\r\n\r\n"
                          + "[USER]\r\nremember = True\r\nusername = anna\r\n\r\n")
        startApp()
        const dialog = openDialog()
        // Changed behind the dialog's back: "Speichern" writes the copy read at opening.
        Fixture.writeFile("config.ini", "[USER]\r\nusername = fremd\r\n\r\n")
        retype(dialogField(dialog, "api_url_field"), " http://neu.example:8080 ")
        retype(dialogField(dialog, "http_proxy_field"), "http://proxy:3128")
        retype(dialogField(dialog, "https_proxy_field"), "http://user:pa%20ss@proxy:3128")
        retype(dialogField(dialog, "path_database_field"), "G:\\daten\\personen.csv")
        retype(dialogField(dialog, "path_qrcodes_field"), "")
        mouseClick(findChild(dialog.footer, "save_button"))
        tryCompare(dialog, "opened", false)
        compare(Fixture.readFile("config.ini"),
                "[API]\r\nurl =  http://neu.example:8080 \r\n\r\n"
                + "[PROXY]\r\nhttp = http://proxy:3128\r\nhttps = http://user:pa%20ss@proxy:3128\r\n\r\n"
                + "[DATABASE]\r\npath_database = G:\\daten\\personen.csv\r\npath_qrcodes = \r\n\r\n"
                + "[WINDOW]\r\nsize_set = False\r\nwidth = 1280\r\nheight = 800\r\n\r\n"
                + "[USER]\r\nremember = True\r\nusername = anna\r\n\r\n")
    }

    function test_save_without_edits_rewrites_in_standard_form() {
        Fixture.writeFile("config.ini", "; Kommentar\n[API]\nurl=http://a.example\n[PROXY]\nhttp=\nhttps=\n"
                          + "[DATABASE]\npath_database=a.csv\npath_qrcodes=b.csv\n")
        startApp()
        const dialog = openDialog()
        mouseClick(findChild(dialog.footer, "save_button"))
        tryCompare(dialog, "opened", false)
        compare(Fixture.readFile("config.ini"),
                "[API]\r\nurl = http://a.example\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
                + "[DATABASE]\r\npath_database = a.csv\r\npath_qrcodes = b.csv\r\n\r\n")
    }

    function test_missing_keys_start_empty_and_are_added_on_save() {
        Fixture.writeFile("config.ini", "[API]\r\nurl = http://a.example\r\n\r\n")
        startApp()
        const dialog = openDialog()
        compare(dialogField(dialog, "http_proxy_field").text, "")
        retype(dialogField(dialog, "path_database_field"), "d.csv")
        mouseClick(findChild(dialog.footer, "save_button"))
        tryCompare(dialog, "opened", false)
        compare(Fixture.readFile("config.ini"),
                "[API]\r\nurl = http://a.example\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
                + "[DATABASE]\r\npath_database = d.csv\r\npath_qrcodes = \r\n\r\n")
    }

    function test_every_field_carries_its_hint_as_accessible_name() {
        startApp()
        const dialog = openDialog()
        const hints = ["API URL", "HTTP Proxy", "HTTPS Proxy", "Datenbank Pfad (csv)", "QRCodes Pfad (csv)"]
        for (let i = 0; i < fieldNames.length; ++i) {
            compare(dialogField(dialog, fieldNames[i]).placeholderText, hints[i])
            compare(dialogField(dialog, fieldNames[i]).Accessible.name, hints[i])
        }
        // Tab walks the five fields in order.
        dialogField(dialog, fieldNames[0]).forceActiveFocus()
        for (let i = 1; i < fieldNames.length; ++i) {
            keyClick(Qt.Key_Tab)
            verify(dialogField(dialog, fieldNames[i]).activeFocus, fieldNames[i])
        }
        dialog.close()
    }
}
