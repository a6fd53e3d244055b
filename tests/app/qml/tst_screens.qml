import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

AppTestCase {
    id: screensTest
    name: "Screens"

    function window() {
        return testWindow.Window.window
    }

    Item {
        id: testWindow
    }

    function test_window_size_is_applied_once_and_recorded_in_the_current_file() {
        Fixture.writeConfig(undefined, "width = 1000\r\nheight = 700\r\nsize_set = False\r\n")
        signIn()
        tryCompare(window(), "width", 1000)
        compare(window().height, 700)
        const config = Fixture.readFile("config.ini")
        verify(config.includes("[WINDOW]\r\nwidth = 1000\r\nheight = 700\r\nsize_set = True\r\n\r\n"), config)
        // The login's USER values, written after the start-up snapshot, are kept.
        verify(config.includes("firstname = Test\r\nlastname = Nutzer\r\n"), config)

        window().width = 1280
        window().height = 800
        SharedScreenManager.current = "statistik_screen"
        tryCompare(SharedScreenManager, "current", "statistik_screen")
        wait(500)
        SharedScreenManager.current = "main_screen"
        wait(500)
        compare(window().width, 1280)
        compare(window().height, 800)
    }

    // A size the login screen does not fit into (the width -5 left a one-pixel strip) keeps the
    // window as it is; the file stays pending for a run with a usable size.
    function test_window_size_smaller_than_the_login_screen_is_not_applied_data() {
        return [
            { tag: "negative width", window: "width = -5\r\nheight = 700\r\nsize_set = False\r\n" },
            { tag: "narrower than the login box", window: "width = 699\r\nheight = 700\r\nsize_set = False\r\n" },
            { tag: "zero height", window: "width = 1000\r\nheight = 0\r\nsize_set = False\r\n" }
        ]
    }

    function test_window_size_smaller_than_the_login_screen_is_not_applied(data) {
        Fixture.writeConfig(undefined, data.window)
        window().width = 1280
        window().height = 800
        signIn()
        wait(500)
        compare(window().width, 1280)
        compare(window().height, 800)
        verify(Fixture.readFile("config.ini").includes("[WINDOW]\r\n" + data.window), "still pending")
    }

    // The smallest size applied is the one the login screen needs: its box and rows all fit, and
    // one pixel less in either direction cuts them.
    function test_login_screen_fits_its_smallest_window() {
        startApp()
        const smallest = LoginApp.login_screen.smallestWindowSize
        const box = child("logo").parent.parent
        const lastRow = child("login_button").parent
        function fits() {
            const topLeft = box.mapToItem(shell, 0, 0)
            const rowsEnd = lastRow.mapToItem(shell, 0, lastRow.height)
            return topLeft.x >= 0 && topLeft.x + box.width <= shell.width && topLeft.y >= 0
                && rowsEnd.y <= shell.height
        }
        const sizes = [[smallest.width, smallest.height, true], [smallest.width - 1, smallest.height, false],
                       [smallest.width, smallest.height - 1, false]]
        try {
            for (const [width, height, expected] of sizes) {
                screensTest.width = width
                screensTest.height = height
                waitForRendering(shell)
                compare(fits(), expected, width + " x " + height)
            }
        } finally {
            screensTest.width = 1280
            screensTest.height = 800
        }
    }

    function test_size_set_true_leaves_window_and_file_alone() {
        Fixture.writeConfig(undefined, "width = 1000\r\nheight = 700\r\nsize_set = True\r\n")
        const width = window().width
        signIn()
        const afterLogin = Fixture.readFile("config.ini")
        wait(500)
        compare(window().width, width)
        compare(Fixture.readFile("config.ini"), afterLogin)
    }

    function test_sidebar_switches_on_press() {
        signIn()
        wait(400)
        const toStatistics = child("sidebar_statistik_screen")
        compare(toStatistics.Accessible.name, "Statistik")
        mousePress(toStatistics)
        compare(SharedScreenManager.current, "statistik_screen")
        mouseRelease(toStatistics)
        wait(400)
        // The statistics screen has its own bar.
        const views = shell.screenHost.views
        const back = findChild(views["statistik_screen"], "sidebar_main_screen")
        compare(back.Accessible.name, "Übersicht")
        mousePress(back)
        compare(SharedScreenManager.current, "main_screen")
        mouseRelease(back)
    }

    function test_unknown_target_changes_nothing() {
        signIn()
        SharedScreenManager.change_screen("nirgends_screen")
        compare(SharedScreenManager.current, "main_screen")
        SharedScreenManager.current = "nirgends_screen"
        compare(SharedScreenManager.current, "main_screen")
    }

    function test_right_transition_slides_in_from_the_left_then_left_is_restored() {
        signIn()
        wait(400)
        SharedScreenManager.current = "datensatz_screen"
        wait(400)
        SharedScreenManager.transition = "right"
        SharedScreenManager.current = "main_screen"
        SharedScreenManager.transition = "left"
        const incoming = shell.screenHost.views["main_screen"]
        verify(incoming.x <= 0, "comes in from the left: " + incoming.x)
        tryCompare(incoming, "x", 0)
        SharedScreenManager.current = "statistik_screen"
        verify(shell.screenHost.views["statistik_screen"].x >= 0, "comes in from the right")
    }

    Component {
        id: sidebarComponent
        Sidebar {}
    }

    function test_sidebar_shadow_is_three_strips_inside_the_right_edge() {
        const bar = createTemporaryObject(sidebarComponent, testWindow, { height: 300 })
        compare(bar.width, 72)
        compare(bar.color, "#009688")
        const strips = []
        for (let i = 0; i < bar.children.length; ++i)
            if (bar.children[i].width === 1)
                strips.push(bar.children[i])
        compare(strips.length, 3)
        const alphas = [0.2, 0.2 * 2 / 3, 0.2 / 3]
        for (let i = 0; i < 3; ++i) {
            compare(strips[i].x, 72 - 3 + i)
            compare(strips[i].height, 300)
            fuzzyCompare(strips[i].color.a, alphas[i], 0.01)
        }
        bar.height = 500
        compare(strips[2].height, 500)
    }
}
