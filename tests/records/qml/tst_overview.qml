import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.Records
import DashboardTest
import RecordsTest

// The overview's list: search fields, selection, row menu and double click.
RecordsTestCase {
    name: "Overview"

    readonly property string people: header
        + "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
        + "u-1;Frau;Anna;\"Schmidt, geb. Ober\";Bergweg;12a;Kassel;34117\r\n"
        + "u-2;Herr;Ömer;ÖZDEMIR;Am Markt;3;Velmarode;00000\r\n"
        + "u-3;Frau;Maria;Weber;Lange Straße;7;Baunatal;34225\r\n"

    function test_layout() {
        startOverview(people)
        const bar = child("searchBar")
        const names = ["Anrede", "Vorname", "Nachname", "Strasse", "Hausnummer", "Ort", "Postleitzahl"]
        let previousRight = -1
        for (const name of names) {
            const field = child("search_" + name)
            compare(field.placeholderText, "Suche " + name + "...")
            compare(field.height, 50)
            const x = field.mapToItem(bar, 0, 0).x
            verify(x > previousRight, name + " stands right of the field before it")
            previousRight = x + field.width
        }
        const add = child("addButton")
        verify(add.mapToItem(bar, 0, 0).x > previousRight)
        compare(add.parent.width, 48)
        compare(add.parent.height, 48)
        compare(card(0).height, 50)
        // The cell with "," is one label.
        compare(shownCells()[1], ["Frau", "Anna", "Schmidt, geb. Ober", "Bergweg", "12a", "Kassel", "34117"])
    }

    function test_filter_data() {
        return [
            { tag: "all fields empty", texts: {}, shown: [0, 1, 2, 3] },
            { tag: "upper and lower case", texts: { Nachname: "MüLLER" }, shown: [0] },
            { tag: "umlaut in upper-case value", texts: { Nachname: "özd" }, shown: [2] },
            { tag: "anywhere in the value", texts: { Strasse: "straße" }, shown: [0, 3] },
            { tag: "leading blank", texts: { Strasse: " straße" }, shown: [3] },
            { tag: "two fields", texts: { Anrede: "herr", Ort: "velm" }, shown: [0, 2] },
            { tag: "two fields, one fails", texts: { Anrede: "frau", Ort: "velm" }, shown: [] },
            { tag: "UUID not searched", texts: { Anrede: "u-1" }, shown: [] }
        ]
    }

    function test_filter(data) {
        startOverview(people)
        for (const field in data.texts)
            search(field, data.texts[field])
        compare(shownRecordIndexes(), data.shown)
        // Emptying the fields shows every record again.
        for (const field in data.texts)
            search(field, "")
        compare(shownRecordIndexes(), [0, 1, 2, 3])
    }

    SignalSpy {
        id: loads
        signalName: "loaded"
    }

    // Back on the overview the list shows what the search fields say, whether the file changed
    // meanwhile or not.
    function test_reload_on_entry_shows_what_the_search_fields_say() {
        startOverview(people)
        loads.target = rv()
        search("Ort", "kassel")
        compare(shownRecordIndexes(), [1])
        SharedScreenManager.current = "datensatz_screen"
        SharedScreenManager.current = "main_screen"
        tryCompare(loads, "count", 1, 5000)
        compare(shownRecordIndexes(), [1])

        Fixture.writeFile("datenbank.csv", people + "u-4;Frau;Eva;Krüger;Ring;4;Kassel;34119\r\n"
                          + "u-5;Herr;Tom;Wolf;Ring;5;Velmarode;00000\r\n")
        SharedScreenManager.current = "datensatz_screen"
        SharedScreenManager.current = "main_screen"
        tryCompare(loads, "count", 2, 5000)
        compare(child("search_Ort").text, "kassel")
        compare(shownRecordIndexes(), [1, 4])
    }

    function manyPeople(count) {
        let text = header
        for (let i = 0; i < count; ++i)
            text += "m-" + i + ";Frau;Vorname" + i + ";Nachname" + i + ";Weg;" + i + ";Ort;00000\r\n"
        return text
    }

    // The accessible names of the shown rows that lie (at least in part) in the list's view.
    function rowsInView() {
        const list = child("recordList")
        const names = []
        for (let row = 0; row < rv().count; ++row) {
            const top = row * 50 - list.contentY + list.originY
            if (top + 50 > 0 && top < list.height)
                names.push(rv().data(rv().index(row, 0), RV.CellsRole).join(", "))
        }
        return names
    }

    // The rows assistive technology is offered, once the list has laid out its rows.
    function rowsOffered() {
        const list = child("recordList")
        list.forceLayout()
        return Records.accessibleRows(list)
    }

    // Assistive technology is offered the rows the screen shows, and no others, not even as
    // hidden: no rows waiting for reuse after a search narrowed the list, no rows made ahead
    // outside the list's view.
    function test_screen_reader_is_offered_the_rows_shown() {
        startOverview(people)
        compare(rowsOffered().length, 4)
        search("Nachname", "mü")
        compare(rowsOffered(), ["Herr, Jürgen, Müller, Hauptstraße, 1, Velmarode, 00000"])
        search("Nachname", "")
        compare(rowsOffered().length, 4)

        startOverview(manyPeople(80))
        child("recordList").contentY = 30 * 50 + 20
        // A view makes rows ahead of scrolling while the window idles between frames.
        waitForRendering(child("recordList"))
        wait(200)
        const inView = rowsInView()
        verify(inView.length > 5 && inView.length < 30, inView.length)
        compare(rowsOffered(), inView)
        search("Vorname", "vorname7")
        compare(rowsOffered(), rowsInView())
    }

    // A screen reader reads the rows in the order assistive technology is offered them: top to
    // bottom as shown, also after the view has made and reused rows while scrolling back up.
    function test_screen_reader_gets_the_rows_top_to_bottom_data() {
        return [
            { tag: "Page Down three times, then Home",
              keys: [Qt.Key_PageDown, Qt.Key_PageDown, Qt.Key_PageDown, Qt.Key_Home] },
            { tag: "End, then Page Up twice", keys: [Qt.Key_End, Qt.Key_PageUp, Qt.Key_PageUp] },
            { tag: "End, then a search and its removal", keys: [Qt.Key_End], search: "vorname1" },
            { tag: "scrolled down by the wheel, then up", wheel: [-3, -3, -3, 2, 2, 2] }
        ]
    }

    // The rows offered come top to bottom, and every row in view is among them. (The view may
    // also make a row that only touches its lower edge.)
    function verifyRowsOfferedTopToBottom(when) {
        const shown = shownCells().map(cells => cells.join(", "))
        const offered = rowsOffered()
        const rows = offered.map(name => shown.indexOf(name))
        compare(rows, rows.slice().sort((a, b) => a - b), when + ": top to bottom")
        for (const name of rowsInView())
            verify(offered.includes(name), when + ": " + name + " is offered")
    }

    function test_screen_reader_gets_the_rows_top_to_bottom(data) {
        startOverview(manyPeople(80))
        const list = child("recordList")
        list.forceActiveFocus()
        for (const key of data.keys ?? []) {
            keyClick(key)
            verifyRowsOfferedTopToBottom("after key " + key)
        }
        for (const steps of data.wheel ?? []) {
            mouseWheel(list, list.width / 2, list.height / 2, 0, steps * 120)
            tryVerify(() => !list.moving, 5000)
            verifyRowsOfferedTopToBottom("after the wheel turned " + steps)
        }
        if (data.search) {
            search("Vorname", data.search)
            verifyRowsOfferedTopToBottom("filtered")
            search("Vorname", "")
            verifyRowsOfferedTopToBottom("all again")
        }
    }

    function test_left_click_selects_one_row() {
        startOverview(people)
        mouseClick(card(1))
        compare(rv().selectedIndex, 1)
        verify(card(1).selected)
        compare(card(1).color, Qt.rgba(0.8, 0.8, 0.8, 1))
        mouseClick(card(3))
        compare(rv().selectedIndex, 3)
        verify(!card(1).selected)
        compare(card(1).color, Qt.rgba(1, 1, 1, 1))
        // The selection stays with its record when a filter moves it to another row.
        search("Nachname", "weber")
        verify(card(0).selected)
    }

    // A right click selects the row it is on, so the menu's "Bearbeiten" (which acts on the
    // selected row) edits the person at which the menu was opened.
    function test_right_click_selects_its_row_and_the_menu_edits_it() {
        startOverview(people)
        const menu = child("rowMenu")
        mouseClick(card(1))
        compare(rv().selectedIndex, 1)
        mouseClick(card(3), 20, 20, Qt.RightButton)
        tryCompare(menu, "opened", true)
        compare(rv().selectedIndex, 3)
        verify(card(3).selected)
        verify(!card(1).selected)
        compare(child("editMenuEntry").height, 56)
        mouseClick(child("editMenuEntry"))
        tryCompare(menu, "opened", false)
        const dialog = child("editEntryDialog")
        tryCompare(dialog, "opened", true)
        compare(child("field_Vorname").text, "Maria")
        compare(child("field_Nachname").text, "Weber")
        dialog.close()
        tryVerify(() => dialog.visible !== true)
        waitUntilGone("editEntryDialog")

        // Under a filter that hides the selected record: the record at the clicked row.
        search("Ort", "velm")
        mouseClick(card(1), 20, 20, Qt.RightButton)
        tryCompare(menu, "opened", true)
        compare(rv().selectedIndex, 2)
        mouseClick(child("editMenuEntry"))
        tryCompare(child("editEntryDialog"), "opened", true)
        compare(child("field_Vorname").text, "Ömer")
        child("editEntryDialog").close()
    }

    function test_double_click_hands_over_the_first_row_with_that_uuid() {
        startOverview(header
                      + "u-7;Herr;Erster;Meier;Weg;1;Velmarode;00000\r\n"
                      + "u-8;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
                      + "u-7;Herr;Zweiter;Meier;Weg;1;Velmarode;00000\r\n")
        mouseDoubleClickSequence(card(2))
        tryCompare(SharedScreenManager, "current", "datensatz_screen", 5000)
        compare(Records.handOverCount(), 1)
        const details = Records.handedOver()
        compare(details.map(pair => pair.name),
                ["UUID", "Anrede", "Vorname", "Nachname", "Strasse", "Hausnummer", "Ort", "Postleitzahl"])
        compare(details[2].value, "Erster")
        compare(rv().selectedIndex, 2)
    }

    // A blank line has no UUID: its double click hands over no record, not the next row whose
    // UUID cell is empty. That row's own double click finds it by that empty cell.
    function test_double_click_on_a_blank_line_hands_over_no_record() {
        startOverview(header + "\r\n" + ";Frau;Erna;OhneUUID;Weg;1;Velmarode;00000\r\n")
        const atRest = card(1).mapToItem(null, 0, 0).x
        mouseDoubleClickSequence(card(0))
        tryCompare(SharedScreenManager, "current", "datensatz_screen", 5000)
        compare(Records.handOverCount(), 1)
        compare(Records.handedOver(), [])

        SharedScreenManager.current = "main_screen"
        tryVerify(() => card(1).mapToItem(null, 0, 0).x === atRest, 5000, "slid back in")
        tryCompare(Busy, "active", false, 10000)
        mouseDoubleClickSequence(card(1))
        tryCompare(SharedScreenManager, "current", "datensatz_screen", 5000)
        compare(Records.handOverCount(), 2)
        compare(Records.handedOver()[2].value, "Erna")
    }
}
