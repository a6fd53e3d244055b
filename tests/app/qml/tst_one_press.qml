import QtQuick
import QtQuick.Controls
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

// One press, one action: every action that writes a file or sends a request, pressed twice in
// quick succession as users do (a double click, Enter and a click, two clicks on "Erneut
// versuchen", a double click on a slow share), writes one row or sends one request.
AppTestCase {
    id: testCase
    name: "OnePress"

    readonly property string owner: "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"
    readonly property string code: "11111111-2222-4333-8444-555555555551"
    readonly property string header: "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n"
    readonly property string record: owner + ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n"
    readonly property string registerHeader: "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"

    SignalSpy {
        id: busyPeriods
        target: Busy
        signalName: "activeChanged"
    }

    SignalSpy {
        id: settingsSaved
        signalName: "saved"
    }

    function find(name) {
        const found = findChild(shell, name)
        verify(found, name)
        return found
    }

    // A dialog the overview opened (its QObject child, not a visual one).
    function overviewDialog(name) {
        const view = shell.screenHost.views["main_screen"].item
        let dialog = null
        tryVerify(() => (dialog = findChild(view, name)) !== null, 5000, name)
        return waitOpened(dialog)
    }

    // A control of a dialog (popups are no visual children of the window's content).
    function inDialog(dialog, name) {
        const found = findChild(dialog.contentItem, name) || findChild(dialog.footer, name)
        verify(found, name)
        return found
    }

    function waitOpened(dialog) {
        tryCompare(dialog, "opened", true, 5000)
        return dialog
    }

    function databaseRows() {
        return Fixture.readFile("datenbank.csv").split("\r\n").filter(line => line.length > 0).length - 1
    }

    // The periods of waiting work since the presses began: one per operation.
    function operations() {
        return Math.ceil(busyPeriods.count / 2)
    }

    function signInWithARecord() {
        Fixture.writeFile("datenbank.csv", header + record)
        Fixture.writeFile("qrcodes.csv", registerHeader + code + ";" + owner
                          + ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n")
        signIn()
        wait(400) // the overview's entry follows its slide
        tryCompare(Busy, "active", false, 10000)
    }

    function openAddDialog() {
        signInWithARecord()
        mousePress(find("addButton"))
        mouseRelease(find("addButton"))
        const dialog = overviewDialog("addEntryDialog")
        for (const [name, text] of [["Anrede", "Herr"], ["Vorname", "Max"], ["Nachname", "Weber"],
                                    ["Strasse", "Weg"], ["Hausnummer", "2"]])
            inDialog(dialog, "field_" + name).text = text
        inDialog(dialog, "field_Hausnummer").forceActiveFocus()
        return dialog
    }

    function showRecord() {
        signInWithARecord()
        const screen = SharedScreenManager.getScreen("datensatz_screen")
        screen.update_details([["UUID", owner], ["Anrede", "Frau"], ["Vorname", "Anna"],
                               ["Nachname", "Schmidt"], ["Strasse", "Hauptstr."], ["Hausnummer", "5a"],
                               ["Ort", "Berlin"], ["Postleitzahl", "10115"]])
        SharedScreenManager.current = "datensatz_screen"
        wait(400)
        tryCompare(Busy, "active", false, 10000)
        return shell.screenHost.views["datensatz_screen"]
    }

    function editInPlace() {
        const view = showRecord()
        mouseClick(findChild(view, "edit_data_button"))
        const ort = findChild(view, "valueField5")
        ort.forceActiveFocus()
        ort.selectAll()
        typeText("Hamburg")
        return view
    }

    function creationRequests() {
        return Fixture.requestCount("/api/qr-codes") - Fixture.requestCount("/api/qr-codes/find-by-qrcode/")
    }

    function openSettings() {
        startApp()
        mouseClick(find("settings_button"))
        tryVerify(() => LoginApp.settings_dialog !== null)
        settingsSaved.target = LoginApp.settings_dialog
        settingsSaved.clear()
        let dialog = null
        tryVerify(() => {
            dialog = find("login_screen_view").settingsDialog
            return dialog !== null && dialog.opened
        })
        inDialog(dialog, "api_url_field").forceActiveFocus()
        return dialog
    }

    function openLogin(password) {
        Fixture.addUser("testuser", "testpw", "test-token", "Test", "Nutzer", "0301234567")
        Fixture.writeConfig()
        Fixture.writeFile("datenbank.csv", header)
        startApp()
        enterCredentials("testuser", password)
    }

    // Each action: `prepare` brings it to the point of the first press and returns what the
    // presses go to ({ button, retry: the retry dialog's button when the presses retry });
    // `count` tells how many times it wrote or sent.
    readonly property var actions: ({
        addSave: {
            prepare: () => { return { button: inDialog(openAddDialog(), "saveButton") } },
            count: () => databaseRows() - 1
        },
        addSaveOnASlowShare: {
            prepare: () => {
                const dialog = openAddDialog()
                Fixture.holdLock("datenbank.csv", 100) // another workstation, for 100 ms
                return { button: inDialog(dialog, "saveButton"), pause: 180 }
            },
            count: () => databaseRows() - 1
        },
        addRetry: {
            prepare: () => {
                const dialog = openAddDialog()
                Fixture.holdLock("datenbank.csv")
                mouseClick(inDialog(dialog, "saveButton"))
                const retry = retryButton()
                Fixture.releaseLock()
                return { button: retry }
            },
            count: () => databaseRows() - 1
        },
        editSave: {
            prepare: () => {
                signInWithARecord()
                const rv = findChild(shell.screenHost.views["main_screen"], "recordList").rv
                rv.selectRecord(0)
                rv.menu_callback("Bearbeiten")
                const dialog = overviewDialog("editEntryDialog")
                const anrede = inDialog(dialog, "field_Anrede")
                anrede.text = "Frau Dr."
                // What a second save would write, were it to happen.
                return { button: inDialog(dialog, "saveButton"), between: () => { anrede.text = "Frau Prof." } }
            },
            count: () => {
                const text = Fixture.readFile("datenbank.csv")
                return text.includes("Frau Prof.") ? 2 : text.includes("Frau Dr.") ? 1 : 0
            }
        },
        detailSave: {
            prepare: () => {
                const view = editInPlace()
                busyPeriods.clear()
                return { button: findChild(view, "saveButton") }
            },
            count: () => Fixture.readFile("datenbank.csv").includes(";Hamburg;") ? operations() : 0
        },
        detailRetry: {
            prepare: () => {
                editInPlace()
                Fixture.holdLock("datenbank.csv")
                keyClick(Qt.Key_Return)
                const retry = retryButton()
                Fixture.releaseLock()
                busyPeriods.clear()
                return { button: retry }
            },
            count: () => Fixture.readFile("datenbank.csv").includes(";Hamburg;") ? operations() : 0
        },
        createCode: {
            prepare: () => {
                const view = showRecord()
                const button = findChild(view, "create_qr_button")
                button.forceActiveFocus()
                return { button: button, before: creationRequests() }
            },
            count: state => creationRequests() - state.before
        },
        refreshCodes: {
            prepare: () => {
                const view = showRecord()
                const button = findChild(view, "refresh_qr_button")
                button.forceActiveFocus()
                return { button: button, before: Fixture.requestCount("/api/qr-codes/find-by-qrcode/" + code) }
            },
            count: state => Fixture.requestCount("/api/qr-codes/find-by-qrcode/" + code) - state.before
        },
        settingsSave: {
            prepare: () => { return { button: inDialog(openSettings(), "save_button") } },
            count: () => settingsSaved.count
        },
        signIn: {
            prepare: () => { openLogin("testpw"); return { button: find("login_button") } },
            count: () => Fixture.requestCount("/api/auth/local")
        },
        refusedSignIn: {
            prepare: () => { openLogin("falsch"); return { button: find("login_button") } },
            count: () => Fixture.requestCount("/api/auth/local")
        }
    })

    function retryButton() {
        tryVerify(() => shell.feedback.lastDialog !== null && shell.feedback.lastDialog.title === "Datei gesperrt",
                  20000, "the retry dialog") // the waiting mode gives up after its 10 s
        const dialog = waitOpened(shell.feedback.lastDialog)
        return findChild(dialog.footer, "retryButton")
    }

    function test_each_action_acts_once_per_press_data() {
        return [
            { tag: "add dialog Speichern: click + click", action: "addSave", presses: "click" },
            { tag: "add dialog Speichern: Enter + click", action: "addSave", presses: "enter" },
            { tag: "add dialog Speichern on a slow share: click + click", action: "addSaveOnASlowShare", presses: "click" },
            { tag: "add dialog Erneut versuchen: click + click", action: "addRetry", presses: "click" },
            { tag: "edit dialog Speichern: click + click", action: "editSave", presses: "click" },
            { tag: "detail screen save: Enter + click", action: "detailSave", presses: "enter" },
            { tag: "detail screen save, Erneut versuchen: click + click", action: "detailRetry", presses: "click" },
            { tag: "QR-Code erstellen: click + click", action: "createCode", presses: "click" },
            { tag: "QR-Code erstellen: Enter + click", action: "createCode", presses: "enter" },
            { tag: "QR-Code aktualisieren: click + click", action: "refreshCodes", presses: "click" },
            { tag: "QR-Code aktualisieren: Enter + click", action: "refreshCodes", presses: "enter" },
            { tag: "settings Speichern: click + click", action: "settingsSave", presses: "click" },
            { tag: "settings Speichern: Enter + click", action: "settingsSave", presses: "enter" },
            { tag: "Anmelden: click + click", action: "signIn", presses: "click" },
            { tag: "Anmelden: Enter + click", action: "signIn", presses: "enter" },
            { tag: "Anmelden refused: click + click", action: "refusedSignIn", presses: "click" },
            { tag: "Anmelden refused: Enter + click", action: "refusedSignIn", presses: "enter" }
        ]
    }

    // The first press is a click on the button, or Enter where the focus is (a field that saves
    // on Enter, or the focused button); the second a click on the button 30 ms later (later on a
    // slow share), while the first one's work runs or its dialog closes.
    function test_each_action_acts_once_per_press(data) {
        const action = actions[data.action]
        const state = action.prepare()
        busyPeriods.clear()
        if (data.presses === "click")
            mouseClick(state.button)
        else
            keyClick(Qt.Key_Return)
        wait(state.pause ?? 30)
        if (state.between)
            state.between()
        mouseClick(state.button)
        tryCompare(Busy, "active", false, 20000)
        wait(300) // whatever a second press might have set off has run by now
        tryCompare(Busy, "active", false, 20000)
        compare(action.count(state), 1)
    }
}
