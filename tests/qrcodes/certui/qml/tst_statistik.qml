import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.QrCodes
import DashboardTest
import DashboardCertTest

CertTestCase {
    name: "Statistik"

    readonly property var months: ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
        "August", "September", "Oktober", "November", "Dezember", "Insgesamt"]
    readonly property string header: "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"

    // Registers the screen, waits for its one read of the register and for it to be shown.
    function showScreen() {
        startApp()
        const screen = CertTest.showStatistikScreen()
        tryCompare(screen, "loaded", true, 15000)
        tryCompare(SharedScreenManager, "current", "statistik_screen")
        const table = child(shell, "statisticsTable")
        waitForRendering(table)
        return screen
    }

    // The thirteen rows as shown, each checked to lie fully inside the visible table.
    function shownCounts() {
        const table = child(shell, "statisticsTable")
        const rows = child(table, "statisticsRows")
        const counts = {}
        for (const month of months) {
            const monthCell = child(rows, "month_" + month)
            const countCell = child(rows, "count_" + month)
            compare(monthCell.text, month)
            const bottom = countCell.mapToItem(rows, 0, countCell.height).y
            verify(countCell.visible && bottom <= rows.height + 0.5, month + " visible")
            counts[month] = Number(countCell.text)
        }
        return counts
    }

    function test_counts_per_month_over_all_years() {
        Fixture.writeFile("qrcodes.csv", header
            + "a;o;2024-01-01T00:00:00.000Z;2024-03-05T10:00:00.000Z;verwendet\r\n"
            + "b;o;2024-01-01T00:00:00.000Z;2025-03-31T23:59:59.5Z;verwendet\r\n"
            + "c;o;2024-01-01T00:00:00.000Z;2024-12-01T00:00:00.123456Z;gültig\r\n"
            + "d;o;2024-01-01T00:00:00.000Z;2024-04-01T00:00:00Z;verwendet\r\n"
            + "e;o;2024-01-01T00:00:00.000Z;kein Aktualisierungsdatum;gültig\r\n")
        const screen = showScreen()
        const counts = shownCounts()
        for (const month of months) {
            const expected = month === "März" ? 2 : month === "Dezember" ? 1
                           : month === "Insgesamt" ? 3 : 0
            compare(counts[month], expected, month)
        }
        compare(screen.gesamt_qrcodes, 3)
        compare(screen.problem, "")
        verify(!child(shell, "statisticsProblem").visible)
    }

    // Computed once: a use recorded after the screen was built changes nothing.
    function test_table_stays_as_built() {
        Fixture.writeFile("qrcodes.csv", header + "a;o;c;2024-05-05T10:00:00.000Z;verwendet\r\n")
        showScreen()
        Fixture.writeFile("qrcodes.csv", header + "a;o;c;2024-05-05T10:00:00.000Z;verwendet\r\n"
                                                + "b;o;c;2024-05-06T10:00:00.000Z;verwendet\r\n")
        SharedScreenManager.change_screen("login_screen")
        tryCompare(SharedScreenManager, "current", "login_screen")
        SharedScreenManager.change_screen("statistik_screen")
        tryCompare(SharedScreenManager, "current", "statistik_screen")
        wait(400)
        const counts = shownCounts()
        compare(counts["Mai"], 1)
        compare(counts["Insgesamt"], 1)
    }

    function test_missing_register_shows_zeros() {
        const screen = showScreen()
        const counts = shownCounts()
        for (const month of months)
            compare(counts[month], 0, month)
        compare(screen.problem, "")
        verify(!Fixture.exists("qrcodes.csv"))
    }

    // Another workstation holds the register past the lock wait: zeros and the reason, and the
    // screen (built in the login's path) is there all the same.
    function test_locked_register_shows_zeros_and_reason() {
        Fixture.writeFile("qrcodes.csv", header + "a;o;c;2024-03-05T10:00:00.000Z;verwendet\r\n")
        verify(CertTest.holdLock("qrcodes.csv"))
        const screen = showScreen()
        const counts = shownCounts()
        compare(counts["März"], 0)
        compare(counts["Insgesamt"], 0)
        const problem = child(shell, "statisticsProblem")
        verify(problem.visible)
        verify(problem.text.startsWith("Die Statistik konnte nicht berechnet werden. "), problem.text)
        verify(problem.text.includes("wird gerade von einem anderen Benutzer verwendet"), problem.text)
    }
}
