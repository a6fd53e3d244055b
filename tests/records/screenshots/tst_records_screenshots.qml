import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.Records
import DashboardTest
import RecordsTest
import "../qml"

// Not a test: pictures of the overview with 30 records and of the add and edit dialogs, for a
// look by eye. Run under Xvfb (the offscreen platform draws no Material shadows):
//   xvfb-run -a -s "-screen 0 1600x1000x24" env DZ_SOURCE_DIR=$PWD DZ_SCREENSHOT_DIR=/tmp \
//       build/tests/records/records_screenshots
RecordsTestCase {
    name: "RecordsScreenshots"
    width: 1440
    height: 900

    readonly property var firstNames: ["Jürgen", "Anna", "Max", "Özlem", "Maria", "Lukas", "Sören", "Eva", "Paul", "Lea"]
    readonly property var lastNames: ["Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz", "Hoffmann", "Krüger", "Böhm", "Hartmann"]
    readonly property var streets: ["Hauptstraße", "Bergweg", "Am Markt", "Lange Straße", "Schulstraße", "Gartenweg", "Kirchplatz"]
    readonly property var towns: [["Velmarode", "00000"], ["Kassel", "34117"], ["Baunatal", "34225"], ["Vellmar", "34246"]]

    function database() {
        let text = header
        for (let i = 0; i < 30; ++i) {
            const town = towns[(i * 7) % towns.length]
            text += "0c0ffee0-" + (1000 + i) + "-4abc-8def-0123456789ab;" + (i % 2 ? "Frau" : "Herr") + ";"
                    + firstNames[i % firstNames.length] + ";" + lastNames[(i * 5) % lastNames.length] + ";"
                    + streets[(i * 3) % streets.length] + ";" + (i * 7 % 60 + 1) + (i % 5 === 0 ? "a" : "") + ";"
                    + town[0] + ";" + town[1] + "\r\n"
        }
        return text
    }

    function save(name) {
        wait(500)
        grabImage(shell).save(Fixture.environment("DZ_SCREENSHOT_DIR") + "/" + name + ".png")
    }

    function test_overview_and_dialogs() {
        startOverview(database())
        mouseClick(card(3))
        save("records_overview")

        search("Ort", "vel")
        save("records_overview_filtered")
        search("Ort", "")

        mouseClick(card(4), 30, 20, Qt.RightButton)
        tryCompare(child("rowMenu"), "opened", true)
        save("records_row_menu")
        child("rowMenu").close()
        tryCompare(child("rowMenu"), "visible", false)

        mousePress(child("addButton"))
        mouseRelease(child("addButton"))
        tryCompare(child("addEntryDialog"), "opened", true)
        mouseClick(child("field_Anrede"))
        typeText("Frau")
        save("records_add_dialog")
        mousePress(child("saveButton"))
        mouseRelease(child("saveButton"))
        tryCompare(alerts, "count", 1)
        save("records_add_missing_field")
        mouseClick(child("okButton"))
        child("addEntryDialog").close()
        tryVerify(() => findChild(child("mainScreenView"), "addEntryDialog") === null)

        mouseClick(card(3), 30, 20, Qt.RightButton)
        tryCompare(child("rowMenu"), "opened", true)
        mouseClick(child("editMenuEntry"))
        tryCompare(child("editEntryDialog"), "opened", true)
        save("records_edit_dialog")
    }
}
