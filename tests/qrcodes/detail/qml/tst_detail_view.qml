import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import Dashboard.QrCodes
import DashboardTest
import "../../../app/qml"

// The detail screen as the user meets it: reached with a record, shown, edited and saved, and a
// QR code created with the top bar's button.
AppTestCase {
    id: testCase
    name: "DetailView"

    readonly property string owner: "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"
    readonly property string header: "UUID;Anrede;Vorname;Nachname;Strasse;Hausnummer;Ort;Postleitzahl\r\n"
    readonly property string registerHeader: "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"

    function record() {
        return [["UUID", owner], ["Anrede", "Frau"], ["Vorname", "Anna"], ["Nachname", "Schmidt"],
                ["Strasse", "Hauptstr."], ["Hausnummer", "5a"], ["Ort", "Berlin"],
                ["Postleitzahl", "10115"]]
    }

    // The detail screen showing the record, with `register` (or one code of the record and one
    // of another) as the QR code register.
    function showRecord(register) {
        signIn()
        wait(400) // the overview's entry follows its slide
        tryCompare(Busy, "active", false, 10000)
        Fixture.writeFile("datenbank.csv", header + owner + ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n")
        Fixture.writeFile("qrcodes.csv", register ?? registerHeader
                          + "11111111-2222-4333-8444-555555555551;" + owner
                          + ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n"
                          + "11111111-2222-4333-8444-555555555552;bbbbbbbb-bbbb-4ccc-8ddd-eeeeeeeeeeee"
                          + ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n")
        const screen = SharedScreenManager.getScreen("datensatz_screen")
        screen.update_details(record())
        SharedScreenManager.current = "datensatz_screen"
        tryCompare(Busy, "active", false, 10000)
        wait(400)
        return shell.screenHost.views["datensatz_screen"]
    }

    // Presses a top bar button and lets the grid lay out what it shows now.
    function press(view, name) {
        mousePress(find(view, name))
        mouseRelease(find(view, name))
        waitForRendering(view)
    }

    function find(view, name) {
        const found = findChild(view, name)
        verify(found, name)
        return found
    }

    function test_shows_the_record_and_its_codes() {
        const view = showRecord()
        compare(find(view, "valueLabel0").text, "Frau")
        compare(find(view, "valueLabel6").text, "10115")
        compare(findChild(view, "valueLabel7"), null)
        const list = find(view, "qr_rv")
        compare(list.count, 1)
        const card = list.itemAtIndex(0)
        compare(find(card, "uuidLabel").text, "11111111-2222-4333-8444-555555555551")
        compare(find(card, "qrImage").width, 100)
        compare(find(card, "qrImage").height, 100)
        compare(card.height, 120)
        for (const [name, text] of [["back_button", "zur Übersicht"], ["edit_data_button", "Datensatz bearbeiten"],
                                    ["generate_pdf_button", "PDF erstellen"], ["create_qr_button", "QR-Code erstellen"],
                                    ["refresh_qr_button", "QR-Code aktualisieren"]]) {
            compare(find(view, name).text, text)
            compare(find(view, name).height, 40)
        }
    }

    function test_edit_and_save_on_press() {
        const view = showRecord()
        press(view, "edit_data_button")
        const ort = find(view, "valueField5")
        compare(ort.text, "Berlin")
        mouseClick(ort)
        verify(ort.activeFocus, "Ort field focus")
        ort.selectAll()
        typeText("Hamburg")
        compare(ort.text, "Hamburg")
        mousePress(find(view, "saveButton"))
        tryCompare(Busy, "active", false, 10000)
        mouseRelease(find(view, "saveButton"))
        tryCompare(find(view, "valueLabel5"), "text", "Hamburg")
        compare(Fixture.readFile("datenbank.csv"),
                header + owner + ";Frau;Anna;Schmidt;Hauptstr.;5a;Hamburg;10115\r\n")
    }

    // By keys: "Datensatz bearbeiten" starts the edit in the first field, Enter saves as
    // "Speichern" does, and the focus is back, visibly, on "Datensatz bearbeiten".
    function test_enter_saves_the_edit_and_the_focus_goes_back_to_its_button() {
        const view = showRecord()
        const edit = find(view, "edit_data_button")
        edit.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const anrede = find(view, "valueField0")
        tryVerify(() => anrede.activeFocus, 5000, "the first field has the focus")
        keyClick(Qt.Key_End)
        typeText(" Dr.")
        keyClick(Qt.Key_Return)
        tryCompare(Busy, "active", false, 10000)
        tryCompare(find(view, "valueLabel0"), "text", "Frau Dr.")
        compare(Fixture.readFile("datenbank.csv"),
                header + owner + ";Frau Dr.;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n")
        verify(edit.activeFocus, "Datensatz bearbeiten has the focus")
        verify(find(edit, "focusFrame").visible, "and shows it")
    }

    function test_enter_on_pdf_erstellen_opens_its_dialog() {
        const view = showRecord()
        const button = find(view, "generate_pdf_button")
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return) // no code ticked: the alert says so
        tryVerify(() => shell.feedback.lastDialog !== null && shell.feedback.lastDialog.opened, 5000)
        const alert = shell.feedback.lastDialog
        compare(alert.message, "Bitte wählen Sie mindestens einen QR-Code aus.")
        keyClick(Qt.Key_Return)
        tryVerify(() => alert.visible !== true)
    }

    function test_cancel_drops_what_was_typed() {
        const view = showRecord()
        press(view, "edit_data_button")
        const ort = find(view, "valueField5")
        mouseClick(ort)
        ort.selectAll()
        typeText("Hamburg")
        mousePress(find(view, "cancelEditButton"))
        tryCompare(find(view, "valueLabel5"), "text", "Berlin")
        compare(Fixture.readFile("datenbank.csv"),
                header + owner + ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n")
    }

    function test_create_button_lists_the_new_code() {
        const view = showRecord()
        const list = find(view, "qr_rv")
        mousePress(find(view, "create_qr_button"))
        tryCompare(Busy, "active", false, 10000)
        tryCompare(list, "count", 2)
        const rows = Fixture.readFile("qrcodes.csv").split("\r\n")
        compare(rows.length, 5) // header, two codes, the new one, and the empty rest after the last line end
        const cells = rows[3].split(";")
        compare(cells[1], owner)
        compare(find(list.itemAtIndex(1), "uuidLabel").text, cells[0])
        verify(find(list.itemAtIndex(1), "qrImage").visible)
    }

    function test_tick_belongs_to_the_code() {
        const view = showRecord()
        const list = find(view, "qr_rv")
        const screen = SharedScreenManager.getScreen("datensatz_screen")
        mouseClick(find(list.itemAtIndex(0), "tickBox"))
        verify(screen.qr_rv.is_selected(0))
        // A code created meanwhile leaves the tick where it was.
        mousePress(find(view, "create_qr_button"))
        tryCompare(list, "count", 2)
        verify(screen.qr_rv.is_selected(0))
        verify(!screen.qr_rv.is_selected(1))
        verify(find(list.itemAtIndex(0), "tickBox").checked)
        verify(!find(list.itemAtIndex(1), "tickBox").checked)
    }

    function test_double_click_in_the_overview_opens_the_record() {
        Fixture.writeFile("datenbank.csv", header
                          + "bbbbbbbb-bbbb-4ccc-8ddd-eeeeeeeeeeee;Herr;Max;Muster;Weg;1;Köln;50667\r\n"
                          + owner + ";Frau;Anna;Schmidt;Hauptstr.;5a;Berlin;10115\r\n")
        Fixture.writeFile("qrcodes.csv", registerHeader + "11111111-2222-4333-8444-555555555551;" + owner
                          + ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n")
        signIn()
        wait(400) // the overview's entry, which loads the records, follows its slide
        tryCompare(Busy, "active", false, 10000)
        const records = findChild(shell.screenHost.views["main_screen"], "recordList")
        tryCompare(records, "count", 2)
        waitForRendering(records)
        mouseDoubleClickSequence(records.itemAtIndex(1))
        tryCompare(SharedScreenManager, "current", "datensatz_screen", 5000)
        tryCompare(Busy, "active", false, 10000)
        const view = shell.screenHost.views["datensatz_screen"]
        compare(find(view, "valueLabel1").text, "Anna")
        compare(find(view, "valueLabel5").text, "Berlin")
        tryCompare(find(view, "qr_rv"), "count", 1)
    }

    // Rows exist only for the codes in view: a row kept above or below the view would be offered
    // to assistive technology as a row on screen.
    function test_rows_are_made_only_for_the_codes_in_view() {
        let register = registerHeader
        for (let i = 0; i < 9; ++i)
            register += "11111111-2222-4333-8444-55555555556" + i + ";" + owner
                    + ";2024-03-05T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n"
        const list = find(showRecord(register), "qr_rv")
        tryCompare(list, "count", 9)
        list.positionViewAtEnd()
        // A view makes rows ahead of scrolling while the window idles between frames.
        waitForRendering(list)
        wait(200)
        const rows = []
        for (let i = 0; i < list.contentItem.children.length; ++i) {
            const item = list.contentItem.children[i]
            if (item.qrValue !== undefined && item.visible)
                rows.push(item)
        }
        verify(rows.length > 1 && rows.length < 9, rows.length)
        for (const row of rows)
            verify(row.y + row.height > list.contentY && row.y < list.contentY + list.height,
                   row.qrValue + " lies in view")
    }

    // The tick box shows the keyboard focus with the focus frame after keyboard use, as every
    // control does; a click hides it.
    function test_tick_box_shows_the_focus_frame_after_keyboard_use() {
        const view = showRecord()
        const tickBox = find(find(view, "qr_rv").itemAtIndex(0), "tickBox")
        mouseClick(tickBox)
        verify(tickBox.checked)
        const frame = find(tickBox, "focusFrame")
        verify(!frame.visible, "no frame after the click")
        tickBox.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(!tickBox.checked, "Space unticks it")
        verify(frame.visible, "a frame after the key")
        verify(frame.width > tickBox.width && frame.height > tickBox.height, "around the box")
    }

    // Nine codes of the record, issued on the 1st to the 9th of March, more than the list shows.
    function nineCodes() {
        let register = registerHeader
        for (let i = 0; i < 9; ++i)
            register += "11111111-2222-4333-8444-55555555556" + i + ";" + owner + ";2024-03-0" + (i + 1)
                    + "T07:08:09.123Z;kein Aktualisierungsdatum;gültig\r\n"
        return register
    }

    // A screen reader meets each field as a row of the grid: its caption with its value.
    function test_screen_reader_gets_caption_and_value_together() {
        const view = showRecord()
        const names = []
        const collect = node => { names.push(node.name); node.children.forEach(collect) }
        collect(Fixture.accessibleTree(view.Window.window))
        const captions = /^(Anrede|Vorname|Nachname|Strasse|Hausnummer|Ort|Postleitzahl):/
        compare(names.filter(name => captions.test(name)), ["Anrede: Frau", "Vorname: Anna", "Nachname: Schmidt", "Strasse: Hauptstr.",
                        "Hausnummer: 5a", "Ort: Berlin", "Postleitzahl: 10115"])
    }

    // What assistive technology is offered as the QR list: the list and its items.
    function offeredList(list) {
        list.forceLayout()
        return Fixture.accessibleTree(list)
    }

    // The list items offered, by the day of their issue date, for those not off screen.
    function offeredDays(list) {
        return offeredList(list).children.filter(node => node.role === Accessible.ListItem && !node.hidden)
            .map(node => Number(node.name.match(/^Datum: 2024-03-0(\d)/)?.[1]))
    }

    // A screen reader meets the codes as a list, each item named as a clerk reads the row: its
    // issue date, use date and status. The list's rows are offered top to bottom, also after the
    // list has made rows while scrolling back up.
    function test_screen_reader_gets_the_codes_as_a_list() {
        const list = find(showRecord(nineCodes()), "qr_rv")
        tryCompare(list, "count", 9)
        const tree = offeredList(list)
        compare(tree.role, Accessible.List)
        compare(tree.name, "QR-Codes")
        const first = tree.children.find(node => node.role === Accessible.ListItem)
        compare(first.name, "Datum: 2024-03-01 Uhrzeit: 07:08:09, kein Aktualisierungsdatum, gültig")
        const inView = offeredDays(list)
        verify(inView.length > 1 && inView.length < 9, inView)
        compare(inView, inView.slice().sort(), "top to bottom")
        list.positionViewAtEnd()
        waitForRendering(list)
        compare(offeredDays(list).slice(-1), [9])
        list.positionViewAtBeginning()
        waitForRendering(list)
        const again = offeredDays(list)
        compare(again[0], 1)
        compare(again, again.slice().sort(), "top to bottom after scrolling back")
    }

    // Below a list item: the tick box, the QR image and the labels shown; not the labels that
    // only measure text (they repeat the UUID, or say "Uhrzeit: 00:00:00").
    function test_screen_reader_gets_only_what_a_code_row_shows() {
        const list = find(showRecord(), "qr_rv")
        tryCompare(list, "count", 1)
        const item = (offeredList(list).children ?? []).find(node => node.role === Accessible.ListItem)
        verify(item, "the code is offered as a list item")
        const uuid = "11111111-2222-4333-8444-555555555551"
        compare(item.children.map(node => node.name),
                ["QR-Code " + uuid + " auswählen", "QR-Code " + uuid, uuid,
                 "Datum: 2024-03-05 Uhrzeit: 07:08:09", "kein Aktualisierungsdatum", "gültig"])
    }

    function test_back_returns_to_the_overview() {
        const view = showRecord()
        mousePress(find(view, "back_button"))
        compare(SharedScreenManager.current, "main_screen")
        compare(SharedScreenManager.transition, "left")
        mouseRelease(find(view, "back_button"))
    }
}
