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
        const dialog = openOptions()
        choose(dialog, "saveItem")
        const saveDialog = child(dialog, "saveDialog")
        tryCompare(saveDialog, "visible", true)
        const built = CertTest.fileDigest(pdfPath)
        verify(built !== "")
        // The path the user would pick; the file dialog itself is not driven.
        dialog.options.saveTo("file://" + Fixture.path + "/" + data.chosen)
        saveDialog.close()
        tryCompare(Busy, "active", false, 15000)
        compare(alertText(), "")
        compare(CertTest.fileDigest(Fixture.path + "/" + data.stored), built)
        verify(!CertTest.fileExists(pdfPath), "moved, not copied")
        verify(dialog.opened)
        compare(CertTest.openedAddresses().length, 0)
    }

    // The save-as dialog speaks German, and Enter in its name field saves.
    function test_enter_in_the_name_field_saves() {
        verify(CertTest.makeFolder(Fixture.path + "/Ablage"))
        const dialog = openOptions()
        choose(dialog, "saveItem")
        const saveDialog = child(dialog, "saveDialog")
        tryCompare(saveDialog, "visible", true)
        compare(saveDialog.title, "Speichern unter")
        saveDialog.currentFolder = "file://" + Fixture.path + "/Ablage"
        let field = null
        tryVerify(() => {
            field = findChild(Overlay.overlay, "fileNameTextField")
            return field !== null && field.visible
        }, 5000, "the name field")
        mouseClick(field)
        verify(field.activeFocus)
        for (const character of "erika")
            keyClick(character)
        keyClick(Qt.Key_Return)
        tryVerify(() => CertTest.fileExists(Fixture.path + "/Ablage/erika.pdf"), 10000, "saved")
        tryCompare(Busy, "active", false, 15000)
        compare(alertText(), "")
        verify(dialog.opened)
    }

    function test_cancelled_save_leaves_the_certificate_in_the_temporary_folder() {
        const dialog = openOptions()
        choose(dialog, "saveItem")
        const saveDialog = child(dialog, "saveDialog")
        tryCompare(saveDialog, "visible", true)
        saveDialog.reject()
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
            { tag: "save target not writable", item: "saveItem", saveTo: "file:///proc/nicht-da/x.pdf",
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
        let shown = Object.assign({}, record)
        if (data.dropKey)
            delete shown[data.dropKey]
        startApp()
        CertTest.generatePdf(shown, data.uuids ? data.uuids : ticked)
        const dialog = waitForDialog("PDF Optionen")
        choose(dialog, data.item)
        if (data.saveTo) {
            tryCompare(child(dialog, "saveDialog"), "visible", true)
            dialog.options.saveTo(data.saveTo)
            child(dialog, "saveDialog").close()
            tryCompare(Busy, "active", false, 15000)
        }
        tryVerify(() => alertText() !== "", 5000, "an alert")
        verify(alertText().includes(data.says), alertText())
        verify(dialog.opened, "the options stay open for another try")
        CertTest.installResources()
    }
}
