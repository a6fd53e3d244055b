import QtQuick
import QtQuick.Controls
import QtTest
import Dashboard.Shell
import Dashboard.Records
import DashboardTest
import RecordsTest

// The overview without a mouse: Tab from the search bar into the list, the arrow keys, Enter,
// the context-menu key; and the focus after the add button and the dialogs.
RecordsTestCase {
    name: "Keyboard"

    readonly property string people: header
        + "u-0;Herr;Jürgen;Müller;Hauptstraße;1;Velmarode;00000\r\n"
        + "u-1;Frau;Anna;Schmidt;Bergweg;12a;Kassel;34117\r\n"
        + "u-2;Herr;Ömer;Özdemir;Am Markt;3;Velmarode;00000\r\n"
        + "u-3;Frau;Maria;Weber;Lange Straße;7;Baunatal;34225\r\n"

    function manyPeople(count) {
        let text = header
        for (let i = 0; i < count; ++i)
            text += "m-" + i + ";Frau;Vorname" + i + ";Nachname" + i + ";Weg;" + i + ";Ort;00000\r\n"
        return text
    }

    function focusList() {
        mouseClick(child("search_Postleitzahl"))
        keyClick(Qt.Key_Tab)
        verify(child("addButton").activeFocus, "the add button is next")
        keyClick(Qt.Key_Tab)
        verify(child("recordList").activeFocus, "then the list")
    }

    function test_tab_reaches_the_list_and_arrows_move_the_selection() {
        startOverview(people)
        focusList()
        compare(rv().selectedIndex, -1)
        keyClick(Qt.Key_Down)
        compare(rv().selectedIndex, 0)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        compare(rv().selectedIndex, 2)
        keyClick(Qt.Key_Up)
        compare(rv().selectedIndex, 1)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(rv().selectedIndex, 0, "stops at the first row")
        // Over the rows shown: the filter leaves records 0 and 2.
        search("Ort", "velm")
        focusList()
        keyClick(Qt.Key_Down)
        compare(rv().selectedIndex, 2)
        keyClick(Qt.Key_Down)
        compare(rv().selectedIndex, 2, "stops at the last row")
    }

    function test_selection_moved_by_keys_stays_in_view() {
        startOverview(manyPeople(60))
        focusList()
        for (let i = 0; i < 40; ++i)
            keyClick(Qt.Key_Down)
        compare(rv().selectedIndex, 39)
        const list = child("recordList")
        const row = list.itemAtIndex(39)
        verify(row, "row 39 is made")
        verify(row.y >= list.contentY && row.y + row.height <= list.contentY + list.height + 1,
               "row 39 is in view")
    }

    function rowInView(row) {
        const list = child("recordList")
        const item = list.itemAtIndex(row)
        return item !== null && item.y >= list.contentY - 1
                && item.y + item.height <= list.contentY + list.height + 1
    }

    // Home, End, Page Up and Page Down move the selection to the first row, the last row and one
    // page (the rows the list shows at once) up or down, and the selected row comes into view.
    function test_home_end_and_page_keys_move_the_selection() {
        startOverview(manyPeople(60))
        focusList()
        const list = child("recordList")
        const page = Math.floor(list.height / 50)
        verify(page > 2 && page < 30, "the list shows a part of the rows: " + page)
        keyClick(Qt.Key_End)
        compare(rv().selectedIndex, 59)
        tryVerify(() => rowInView(59), 5000, "the last row in view")
        keyClick(Qt.Key_Home)
        compare(rv().selectedIndex, 0)
        tryVerify(() => rowInView(0), 5000, "the first row in view")
        keyClick(Qt.Key_PageDown)
        compare(rv().selectedIndex, page)
        tryVerify(() => rowInView(page), 5000, "one page down in view")
        keyClick(Qt.Key_PageDown)
        compare(rv().selectedIndex, 2 * page)
        tryVerify(() => rowInView(2 * page), 5000, "two pages down in view")
        keyClick(Qt.Key_PageUp)
        compare(rv().selectedIndex, page)
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_PageDown)
        compare(rv().selectedIndex, 59, "stops at the last row")
        keyClick(Qt.Key_PageUp)
        compare(rv().selectedIndex, 59 - page)
        tryVerify(() => rowInView(59 - page), 5000, "one page up in view")
        keyClick(Qt.Key_Home)
        keyClick(Qt.Key_PageUp)
        compare(rv().selectedIndex, 0, "stops at the first row")
        verify(list.activeFocus, "the list keeps the keyboard")
    }

    function test_enter_opens_the_selected_record() {
        startOverview(people)
        focusList()
        keyClick(Qt.Key_Return)
        compare(SharedScreenManager.current, "main_screen", "nothing selected: nothing opens")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryCompare(SharedScreenManager, "current", "datensatz_screen", 5000)
        compare(Records.handedOver()[2].value, "Anna")
    }

    function test_menu_key_opens_the_row_menu_at_the_selected_row_data() {
        return [
            { tag: "context-menu key", key: Qt.Key_Menu, modifiers: Qt.NoModifier },
            { tag: "Shift+F10", key: Qt.Key_F10, modifiers: Qt.ShiftModifier }
        ]
    }

    function test_menu_key_opens_the_row_menu_at_the_selected_row(data) {
        startOverview(people)
        focusList()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        const menu = child("rowMenu")
        keyClick(data.key, data.modifiers)
        tryCompare(menu, "opened", true)
        const row = card(2)
        const rowTop = row.mapToItem(child("recordList"), 0, 0).y
        verify(menu.y >= rowTop && menu.y <= rowTop + row.height, "at the selected row")
        // The menu has the focus: Enter chooses "Bearbeiten", the edit dialog opens.
        waitForPopup(child("editMenuEntry"))
        keyClick(Qt.Key_Return)
        const dialog = child("editEntryDialog")
        tryCompare(dialog, "opened", true)
        compare(child("field_Vorname").text, "Ömer")
        // Escape closes it, and the list has the keyboard again.
        keyClick(Qt.Key_Escape)
        tryVerify(() => dialog.visible !== true)
        tryVerify(() => child("recordList").activeFocus, 5000, "the list has the focus again")
        keyClick(Qt.Key_Up)
        compare(rv().selectedIndex, 1)
    }

    // A click on a row gives the list the keyboard, as in any desktop list, also from a search
    // field the user typed in: the keys then act on the clicked row.
    function test_click_on_a_row_gives_the_list_the_keyboard_data() {
        return [
            { tag: "Enter opens the clicked record", key: Qt.Key_Return, opens: "Ömer" },
            { tag: "Down moves from it", key: Qt.Key_Down, selected: 3 },
            { tag: "Up moves from it", key: Qt.Key_Up, selected: 0 },
            { tag: "the context-menu key opens its menu", key: Qt.Key_Menu, selected: 2, menu: true }
        ]
    }

    function test_click_on_a_row_gives_the_list_the_keyboard(data) {
        startOverview(people)
        search("Nachname", "e") // Müller, Özdemir, Weber
        compare(shownRecordIndexes(), [0, 2, 3])
        mouseClick(card(1))
        verify(child("recordList").activeFocus, "the list has the keyboard")
        compare(rv().selectedIndex, 2)
        keyClick(data.key)
        if (data.opens) {
            tryCompare(SharedScreenManager, "current", "datensatz_screen", 5000)
            compare(Records.handedOver()[2].value, data.opens)
            return
        }
        compare(rv().selectedIndex, data.selected)
        if (data.menu)
            tryCompare(child("rowMenu"), "opened", true)
        compare(child("search_Nachname").text, "e", "nothing typed into the search field")
    }

    // The selected row shows the list's keyboard focus with a frame after keyboard use only, as
    // every focus frame does: after a click the grey row says enough.
    function test_row_frame_shows_after_keyboard_use_only() {
        startOverview(people)
        mouseClick(card(1))
        verify(child("recordList").activeFocus)
        verify(!findChild(card(1), "focusFrame").visible, "no frame after the click")
        keyClick(Qt.Key_Down)
        verify(findChild(card(2), "focusFrame").visible, "a frame after the key")
    }

    // After a click on a row, a click in a search field puts the keyboard back there.
    function test_click_in_a_search_field_after_a_row_takes_the_keyboard() {
        startOverview(people)
        search("Nachname", "e")
        mouseClick(card(0))
        verify(child("recordList").activeFocus)
        const field = child("search_Nachname")
        mouseClick(field)
        verify(field.activeFocus, "the search field has the keyboard")
        keyClick(Qt.Key_End)
        typeText("r")
        compare(field.text, "er")
        compare(shownRecordIndexes(), [0, 3])
    }

    function test_add_button_click_leaves_the_focus_in_the_search_field() {
        startOverview(people)
        search("Nachname", "mü")
        const field = child("search_Nachname")
        mousePress(child("addButton"))
        mouseRelease(child("addButton"))
        verify(!child("addButton").activeFocus, "a click does not focus the icon button")
        const dialog = child("addEntryDialog")
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryVerify(() => dialog.visible !== true)
        tryVerify(() => field.activeFocus, 5000, "back in the search field")
        typeText("l")
        compare(field.text, "mül")
    }
}
