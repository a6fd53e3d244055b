import QtQuick
import QtQuick.Controls
import QtTest
import Dashboard.Shell
import Dashboard.QrCodes
import DashboardTest
import DashboardCertTest

CertTestCase {
    name: "PdfOptionen"

    readonly property var record: ({
        UUID: "0f8fad5b-d9cb-469f-a165-70867728950e", Anrede: "Frau", Vorname: "Erika",
        Nachname: "Mustermann", Strasse: "Hauptstraße", Hausnummer: "5", Ort: "Köln",
        Postleitzahl: "50667"
    })
    readonly property var ticked: ["7c9e6679-7425-40de-944b-e07fc1f90ae7",
                                   "16fd2706-8baf-433b-82eb-8c7fada847da"]
    readonly property string pdfPath: CertTest.outputFolder + "/bescheinigung.pdf"

    function userSection(first, last) {
        return "remember = False\r\nusername = \r\nfirstname = " + first + "\r\nlastname = " + last
             + "\r\ntelephone = \r\n"
    }

    function openOptions(uuids) {
        startApp()
        CertTest.generatePdf(record, uuids === undefined ? ticked : uuids)
        const dialog = waitForDialog("PDF Optionen")
        return dialog
    }

    function choose(dialog, itemName) {
        const item = child(dialog.contentItem, itemName)
        mouseClick(item)
        tryCompare(Busy, "active", false, 15000)
    }

    function alertText() {
        const alert = openDialogTitled("Fehler")
        return alert ? alert.message : ""
    }

    function test_no_ticked_code_shows_only_the_error() {
        startApp()
        CertTest.generatePdf(record, [])
        const alert = waitForDialog("Fehler")
        compare(alert.message, "Bitte wählen Sie mindestens einen QR-Code aus.")
        verify(!openDialogTitled("PDF Optionen"))
        // Neither a click outside nor Escape closes it; "OK" does.
        mouseClick(shell, 5, 5)
        keyClick(Qt.Key_Escape)
        verify(alert.opened)
        mouseClick(child(alert.footer, "okButton"))
        tryCompare(alert, "opened", false)
        compare(CertTest.fileExists(pdfPath), false)
    }

    function test_options_dialog_offers_three_choices() {
        const dialog = openOptions()
        const expected = [["printItem", "Drucken", "printer"], ["emailItem", "E-Mail senden", "email"],
                          ["saveItem", "Speichern", "file-download"]]
        let previousY = -1
        for (const [name, text, icon] of expected) {
            const item = child(dialog.contentItem, name)
            compare(item.text, text)
            compare(item.iconName, icon)
            verify(item.icon_widget.source.toString().endsWith(icon + ".svg"), item.icon_widget.source)
            verify(item.y > previousY, name + " in order")
            previousY = item.y
        }
        mouseClick(shell, 5, 5)
        keyClick(Qt.Key_Escape)
        verify(dialog.opened, "outside click and Escape keep it open")
        const cancel = child(dialog.footer, "cancelButton")
        compare(cancel.text, "Abbrechen")
        mouseClick(cancel)
        tryCompare(dialog, "opened", false)
        compare(CertTest.fileExists(pdfPath), false)
    }

    // The issuer and the date are those of the opening, whatever config.ini says later.
    function test_values_taken_when_the_dialog_opens() {
        Fixture.writeConfig(undefined, undefined, userSection("Max", "Muster"))
        const dialog = openOptions()
        Fixture.writeConfig(undefined, undefined, userSection("Neu", "Name"))
        compare(CertTest.issuerOf(dialog.options), "Max|Muster")
        compare(CertTest.dateOf(dialog.options), new Date().toISOString().slice(0, 10))
    }

    function test_print_then_mail_rebuild_and_keep_the_dialog_open() {
        const dialog = openOptions()
        choose(dialog, "printItem")
        compare(CertTest.openedAddresses().length, 1)
        compare(CertTest.openedAddresses()[0], "file://" + encodeURI(pdfPath))
        verify(CertTest.fileExists(CertTest.outputFolder + "/qr_0.png"))
        verify(CertTest.fileExists(CertTest.outputFolder + "/qr_1.png"))
        const printed = CertTest.fileDigest(pdfPath)
        verify(printed !== "")
        verify(dialog.opened)
        compare(alertText(), "")

        choose(dialog, "emailItem")
        compare(CertTest.openedAddresses().length, 2)
        compare(CertTest.openedAddresses()[1], "mailto:?attach=" + pdfPath)
        verify(CertTest.fileDigest(pdfPath) !== printed, "rebuilt with the letterhead template")
        verify(dialog.opened)
    }

    function test_save_moves_the_certificate_to_the_chosen_file_data() {
        return [
            { tag: "with extension", chosen: "Ablage/bescheinigung_erika.pdf",
              stored: "Ablage/bescheinigung_erika.pdf" },
            { tag: "without extension", chosen: "Ablage/erika", stored: "Ablage/erika.pdf" },
            { tag: "over an existing file", chosen: "Ablage/alt.pdf", stored: "Ablage/alt.pdf",
              existing: "alte Fassung" }
        ]
    }

    function test_save_moves_the_certificate_to_the_chosen_file(data) {
        verify(CertTest.makeFolder(Fixture.path + "/Ablage"))
        if (data.existing)
            Fixture.writeFile(data.chosen, data.existing)
        CertTest.answerSaveAs([Fixture.path + "/" + data.chosen])
        const dialog = openOptions()
        choose(dialog, "saveItem")
        tryVerify(() => !CertTest.fileExists(pdfPath), 15000, "moved, not copied")
        tryCompare(Busy, "active", false, 15000)
        compare(alertText(), "")
        verify(Fixture.readFile(data.stored).startsWith("%PDF-"), "the certificate is there")
        verify(dialog.opened)
        compare(CertTest.openedAddresses().length, 0)
    }

    // The save-as dialog belongs to the program's window, offers PDF files only and proposes
    // no name.
    function test_save_as_dialog_is_asked_for_a_pdf_file() {
        const dialog = openOptions()
        choose(dialog, "saveItem")
        tryCompare(CertTest.saveAsRequests(), "length", 1)
        const request = CertTest.saveAsRequests()[0]
        compare(request.title, "Speichern unter")
        compare(request.filter, "PDF files (*.pdf)")
        compare(request.defaultSuffix, "pdf")
        compare(request.fileName, "")
        verify(request.owner === shell.Window.window, "modal to the program's window")
        verify(request.folder !== "")
    }

    // Within a run the dialog starts in the folder saved to last; a cancelled save changes nothing.
    function test_save_as_starts_in_the_folder_saved_to_last() {
        CertTest.forgetSaveFolder()
        verify(CertTest.makeFolder(Fixture.path + "/Ablage"))
        CertTest.answerSaveAs([Fixture.path + "/Ablage/erste.pdf", "", Fixture.path + "/zweite.pdf"])
        const dialog = openOptions()
        for (let i = 0; i < 3; ++i) {
            wait(Qt.styleHints.mouseDoubleClickInterval) // three presses, not a double click
            choose(dialog, "saveItem")
            tryCompare(CertTest.saveAsRequests(), "length", i + 1)
            tryCompare(Busy, "active", false, 15000)
        }
        const folders = CertTest.saveAsRequests().map(request => request.folder)
        verify(folders[0] !== Fixture.path + "/Ablage", folders[0])
        compare(folders[1], Fixture.path + "/Ablage")
        compare(folders[2], Fixture.path + "/Ablage")
        verify(CertTest.fileExists(Fixture.path + "/Ablage/erste.pdf"))
        tryVerify(() => CertTest.fileExists(Fixture.path + "/zweite.pdf"), 15000)
        CertTest.forgetSaveFolder()
    }

    function test_cancelled_save_leaves_the_certificate_in_the_temporary_folder() {
        CertTest.answerSaveAs([""])
        const dialog = openOptions()
        choose(dialog, "saveItem")
        tryCompare(CertTest.saveAsRequests(), "length", 1)
        tryCompare(Busy, "active", false, 15000)
        verify(CertTest.fileExists(pdfPath))
        compare(alertText(), "")
        verify(dialog.opened)
    }

    function test_failures_show_what_failed_data() {
        return [
            { tag: "missing template", item: "printItem", removeTemplate: "pdf_ohne_kopfbogen.pdf",
              says: "Die Vorlage „./res/templates/pdf_ohne_kopfbogen.pdf“ wurde nicht gefunden." },
            { tag: "broken template", item: "emailItem", brokenTemplate: "pdf_mit_kopfbogen.pdf",
              says: "ist keine lesbare PDF-Datei" },
            { tag: "ticked row without UUID", item: "printItem", uuids: ["7c9e6679-7425-40de-944b-e07fc1f90ae7", ""],
              says: "Der 2. ausgewählte QR-Code hat keine gültige UUID" },
            { tag: "record without Ort", item: "printItem", dropKey: "Ort",
              says: "Dem Datensatz fehlt das Feld „Ort“." },
            { tag: "unwritable temporary folder", item: "printItem", outputFolder: "/proc/nicht-da",
              says: "kann im temporären Ordner nicht gespeichert werden" },
            { tag: "no PDF application", item: "printItem", desktopFails: true,
              says: "kein Programm zum Öffnen von PDF-Dateien eingerichtet" },
            { tag: "no mail client", item: "emailItem", desktopFails: true,
              says: "kein E-Mail-Programm eingerichtet" },
            { tag: "save target not writable", item: "saveItem", saveTo: "/proc/nicht-da/x.pdf",
              says: "Die Bescheinigung konnte nicht gespeichert werden. " }
        ]
    }

    function test_failures_show_what_failed(data) {
        if (data.removeTemplate)
            CertTest.removeTemplate(data.removeTemplate)
        if (data.brokenTemplate)
            CertTest.writeTemplate(data.brokenTemplate, "kein PDF")
        if (data.outputFolder)
            CertTest.setOutputFolder(data.outputFolder)
        if (data.desktopFails)
            CertTest.recordDesktop(false)
        if (data.saveTo)
            CertTest.answerSaveAs([data.saveTo])
        let shown = Object.assign({}, record)
        if (data.dropKey)
            delete shown[data.dropKey]
        startApp()
        CertTest.generatePdf(shown, data.uuids ? data.uuids : ticked)
        const dialog = waitForDialog("PDF Optionen")
        choose(dialog, data.item)
        tryVerify(() => alertText() !== "", 5000, "an alert")
        verify(alertText().includes(data.says), alertText())
        verify(dialog.opened, "the options stay open for another try")
        CertTest.installResources()
    }
}
