import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import Dashboard.QrCodes
import DashboardTest
import DashboardCertTest
import "../../../app/qml"

// "PDF erstellen" on the detail screen after a real sign-in, and the statistics screen the login
// registers.
AppTestCase {
    id: testCase
    name: "DetailPdf"

    readonly property string owner: "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"
    readonly property string code1: "11111111-2222-4333-8444-555555555551"
    readonly property string code2: "11111111-2222-4333-8444-555555555552"
    readonly property string registerHeader: "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"

    function init() {
        Fixture.clearFolder()
        Fixture.resetService()
        Fixture.setLoginTimeout(30000)
        CertTest.clearOutputFolder()
        CertTest.setOutputFolder()
        CertTest.recordDesktop(true)
    }

    function cleanup() {
        tryCompare(Busy, "active", false, 15000)
        for (const popup of CertTest.openPopups(testCase))
            popup.close()
    }

    function waitForDialog(title) {
        let dialog
        tryVerify(() => (dialog = CertTest.openPopups(testCase).find(p => p.title === title)) !== undefined,
                  5000, title)
        tryCompare(dialog, "opened", true)
        return dialog
    }

    function showRecord() {
        Fixture.writeFile("qrcodes.csv", registerHeader
            + code1 + ";" + owner + ";2024-03-05T07:08:09.123Z;2024-06-01T10:00:00.000Z;verwendet\r\n"
            + code2 + ";" + owner + ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n")
        signIn()
        tryCompare(Busy, "active", false, 15000)
        const screen = SharedScreenManager.getScreen("datensatz_screen")
        screen.update_details([["UUID", owner], ["Anrede", "Frau"], ["Vorname", "Anna"],
                               ["Nachname", "Schmidt"], ["Strasse", "Hauptstr."],
                               ["Hausnummer", "5a"], ["Ort", "Berlin"], ["Postleitzahl", "10115"]])
        SharedScreenManager.current = "datensatz_screen"
        tryCompare(Busy, "active", false, 15000)
        wait(400)
        return shell.screenHost.views["datensatz_screen"]
    }

    function pressPdfButton(view) {
        const button = findChild(view, "generate_pdf_button")
        verify(button)
        mousePress(button)
        mouseRelease(button)
    }

    function test_without_a_tick_only_the_error_opens() {
        const view = showRecord()
        pressPdfButton(view)
        const alert = waitForDialog("Fehler")
        compare(alert.message, "Bitte wählen Sie mindestens einen QR-Code aus.")
        compare(CertTest.openPopups(testCase).find(p => p.title === "PDF Optionen"), undefined)
    }

    function test_ticked_codes_and_shown_record_reach_the_certificate() {
        const view = showRecord()
        const list = findChild(view, "qr_rv")
        verify(list)
        tryVerify(() => list.itemAtIndex(1) !== null)
        mouseClick(findChild(list.itemAtIndex(1), "tickBox"))
        mouseClick(findChild(list.itemAtIndex(0), "tickBox"))
        pressPdfButton(view)
        const dialog = waitForDialog("PDF Optionen")
        compare(CertTest.uuidsOf(dialog.options), [code1, code2])
        compare(CertTest.recordValueOf(dialog.options, "Ort"), "Berlin")
        compare(CertTest.issuerOf(dialog.options), "Test|Nutzer")
        mouseClick(findChild(dialog.contentItem, "printItem"))
        tryCompare(Busy, "active", false, 15000)
        compare(CertTest.openedAddresses().length, 1)
        verify(CertTest.fileExists(CertTest.outputFolder + "/qr_1.png"))
    }

    // The login builds the statistics screen; it counts the register as it was then.
    function test_login_registers_the_statistics_screen() {
        showRecord()
        const statistics = SharedScreenManager.getScreen("statistik_screen")
        verify(statistics.loaded)
        compare(statistics.gesamt_qrcodes, 1)
    }
}
