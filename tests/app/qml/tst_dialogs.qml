import QtQuick
import QtTest
import Dashboard.Shell
import Dashboard.App
import DashboardTest

AppTestCase {
    name: "Dialogs"

    function test_missing_field_alert_closes_only_on_ok() {
        startApp()
        Feedback.showMissingFieldAlert("Bitte füllen Sie alle Felder aus.")
        const alert = shell.feedback.lastDialog
        tryCompare(alert, "opened", true)
        compare(alert.title, "Fehlende Daten")
        compare(alert.message, "Bitte füllen Sie alle Felder aus.")
        keyClick(Qt.Key_Escape)
        mouseClick(shell, 5, 5)
        wait(100)
        verify(alert.opened)
        mouseClick(findChild(alert.footer, "okButton"))
        tryVerify(() => !shell.feedback.lastDialog || !shell.feedback.lastDialog.opened)
    }

    function test_retry_dialog_closes_on_escape_without_retrying() {
        startApp()
        Fixture.openRetryDialog(true)
        const dialog = shell.feedback.lastDialog
        tryCompare(dialog, "opened", true)
        compare(dialog.title, "Datei gesperrt")
        const retries = Fixture.retryCount
        keyClick(Qt.Key_Escape)
        tryVerify(() => dialog.visible !== true)
        compare(Fixture.retryCount, retries)
    }

    function test_retry_action_decides_whether_the_dialog_stays() {
        startApp()
        Fixture.openRetryDialog(false)
        const retries = Fixture.retryCount
        const first = shell.feedback.lastDialog
        tryCompare(first, "opened", true)
        mouseClick(findChild(first.footer, "retryButton"))
        compare(Fixture.retryCount, retries + 1)
        // The action left it open and failed again: a second dialog above the first.
        verify(first.opened)
        const second = shell.feedback.lastDialog
        verify(second !== first)
        tryCompare(second, "opened", true)

        Fixture.openRetryDialog(true)
        const closing = shell.feedback.lastDialog
        tryCompare(closing, "opened", true)
        mouseClick(findChild(closing.footer, "retryButton"))
        tryVerify(() => closing.visible !== true)
        compare(Fixture.retryCount, retries + 2)
        mouseClick(findChild(second.footer, "cancelButton"))
        tryVerify(() => second.visible !== true)
        verify(first.opened)
        first.close()
    }

    function test_snackbar_goes_by_itself() {
        startApp()
        Feedback.showSnackbar("Gespeichert.")
        waitForSnackbar("Gespeichert.")
        // The shortest stay: four seconds.
        compare(shell.feedback.snackbar.duration, 4000)
        tryCompare(shell.feedback.snackbar, "visible", false, 6000)
    }
}
