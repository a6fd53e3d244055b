import QtQuick
import QtQuick.Controls
import QtTest
import Dashboard.Shell
import Dashboard.App
import Dashboard.QrCodes
import DashboardTest
import DashboardCertTest

// A fresh program start in an emptied working folder with the window content as the program has
// it, plus the certificate dialogs' host, as the detail screen carries it.
TestCase {
    id: testCase

    property Item shell
    property Item dialogHost

    when: windowShown
    visible: true
    width: 1280
    height: 800

    Component {
        id: shellComponent
        Item {
            property alias shell: appShell
            anchors.fill: parent
            AppShell {
                id: appShell
                anchors.fill: parent
            }
            CertificateDialogHost {
                objectName: "certificateDialogHost"
            }
        }
    }

    function startApp() {
        Fixture.restartApp()
        const root = createTemporaryObject(shellComponent, testCase)
        verify(root)
        shell = root.shell
        waitForRendering(shell)
    }

    function init() {
        Fixture.clearFolder()
        Fixture.writeConfig()
        CertTest.clearOutputFolder()
        CertTest.setOutputFolder()
        CertTest.recordDesktop(true)
        CertTest.answerSaveAs() // a save-as dialog that a test does not answer is cancelled
    }

    function cleanup() {
        tryCompare(Busy, "active", false, 15000)
        CertTest.releaseLock()
        for (const popup of openPopups())
            popup.close()
    }

    // Every popup on the window's overlay that is open, in stacking order.
    function openPopups() {
        return CertTest.openPopups(testCase)
    }

    function openDialogTitled(title) {
        return openPopups().find(popup => popup.title === title)
    }

    // Waits for the dialog to have finished opening.
    function waitForDialog(title) {
        tryVerify(() => openDialogTitled(title) !== undefined, 5000, title)
        const dialog = openDialogTitled(title)
        tryCompare(dialog, "opened", true)
        return dialog
    }

    function child(parentItem, name) {
        const found = findChild(parentItem, name)
        verify(found, name)
        return found
    }
}
