/*
 * Tests UpdaterApp, which starts the update from on_start and shows its state on an UpdaterScreen,
 * using the fake server and a temporary install folder. Starting the main program goes through an
 * injected callback that records the program name and returns a chosen result. The tests follow
 * the screen's status and progress signals, the finished signal and the folder's files through
 * success, failure, a failing start and closing early. One test builds the QML window and checks
 * the bound label and bar, including the bar's colour in a grabbed image.
 */
#include "tests/updater/zip_fixture.h"

#include "fake_service.h"

#include "updater/updater_app.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>

// Imports the statically linked QML module that build loads into the engine.
Q_IMPORT_QML_PLUGIN(Dashboard_UpdaterPlugin)

using fixture::readFile;
using fixture::writeFile;

class UpdaterAppTest : public QObject {
    Q_OBJECT

private:
    fake::FakeService m_server;
    QStringList m_started;

    // The startProgram callback launches nothing; startable sets what it reports, so a start that
    // fails can be tested.
    UpdaterApp::Options options(const QTemporaryDir& install, bool startable = true) {
        UpdaterApp::Options options;
        options.baseUrl = m_server.url();
        options.installFolder = install.path();
        options.retry.length = std::chrono::milliseconds{0};
        options.startProgram = [this, startable](const QString& program) {
            m_started.append(program);
            return startable;
        };
        return options;
    }

private slots:
    void init() {
        m_started.clear();
        m_server.clearOverrides();
    }

    void installsAndStartsTheMainProgram() {
        QTemporaryDir install;
        writeFile(install.filePath("main"), "old");
        m_server.setArchive(fixture::makeZip({{"main", "new"}}));
        // Slow enough to see that starting does not wait for the download.
        fake::Override slow;
        slow.delay = std::chrono::milliseconds{300};
        // A 300 ms delay keeps the download pending, so the state right after on_start can be
        // checked before any progress arrives.
        m_server.overrideEndpoint(fake::Endpoint::Archive, slow);

        UpdaterApp app(options(install));
        UpdaterScreen& screen = app.screen();
        QCOMPARE(screen.status(), QString("Überprüfung auf Updates..."));
        QCOMPARE(screen.progress(), 0);
        QStringList seen;
        QList<bool> indeterminate;
        connect(&screen, &UpdaterScreen::statusChanged, this, [&] {
            // Each status change must reach the screen on the GUI thread, even when the update
            // itself runs elsewhere.
            QCOMPARE(QThread::currentThread(), qApp->thread());
            seen.append(screen.status());
        });
        connect(&screen, &UpdaterScreen::progressChanged, this,
                [&] { indeterminate.append(screen.indeterminate()); });
        QSignalSpy finished(&app, &UpdaterApp::finished);

        QVERIFY(!screen.indeterminate());
        app.on_start();
        QCOMPARE(screen.status(), QString("Verbindung zum Update-Server..."));
        QVERIFY(screen.indeterminate()); // while the server is slow to answer
        QVERIFY(finished.wait(5000));
        // From the first progress value on, the bar shows values.
        QVERIFY(!indeterminate.isEmpty());
        // Every progress change recorded during the run has the bar in value mode rather than
        // indeterminate.
        QVERIFY(!indeterminate.contains(true));

        QCOMPARE(screen.status(), QString("Update abgeschlossen. Anwendung wird neu gestartet..."));
        QCOMPARE(screen.progress(), 100);
        QCOMPARE(seen, QStringList({"Verbindung zum Update-Server...", "Download des Updates...",
                                    "Installation des Updates...",
                                    "Update abgeschlossen. Anwendung wird neu gestartet..."}));
        QCOMPARE(m_started, QStringList({UpdaterApp::mainProgramName()}));
        QCOMPARE(readFile(install.filePath("main")), QByteArray("new"));
    }

    void failedUpdateDoesNotStartTheMainProgram() {
        QTemporaryDir install;
        m_server.setArchive("not an archive");
        UpdaterApp app(options(install));
        app.on_start();
        QTRY_COMPARE_WITH_TIMEOUT(app.screen().status(),
                                  QString("Fehler beim Herunterladen des Updates"), 5000);
        QCOMPARE(app.screen().progress(), 0);
        // A short wait lets any outcome queued after the last status arrive before checking that
        // nothing was started.
        QTest::qWait(50); // the outcome would arrive right after the last status
        QCOMPARE(m_started, QStringList());
    }

    void mainProgramThatDoesNotStartIsShownAsFailure() {
        QTemporaryDir install;
        m_server.setArchive(fixture::makeZip({{"main", "new"}}));
        UpdaterApp app(options(install, false));
        QSignalSpy finished(&app, &UpdaterApp::finished);
        app.on_start();
        QTRY_COMPARE_WITH_TIMEOUT(m_started.size(), 1, 5000);
        QCOMPARE(app.screen().status(), QString("Fehler beim Herunterladen des Updates"));
        // When starting the main program fails, the failure text is shown and finished is never
        // emitted.
        QCOMPARE(finished.size(), 0);
    }

    void closingDuringTheDownloadInstallsNothing() {
        QTemporaryDir install;
        writeFile(install.filePath("main"), "old");
        m_server.setArchive(fixture::makeZip({{"main", "new"}}));
        fake::Override slow;
        slow.delay = std::chrono::milliseconds{300};
        m_server.overrideEndpoint(fake::Endpoint::Archive, slow);
        {
            UpdaterApp app(options(install));
            app.on_start();
        } // the window was closed: the worker is stopped before the program ends
        QCOMPARE(readFile(install.filePath("main")), QByteArray("old"));
        QCOMPARE(m_started, QStringList());
    }

    void windowShowsTheScreen() {
        QTemporaryDir install;
        UpdaterApp app(options(install));
        QQmlApplicationEngine engine;
        app.build(engine);
        QCOMPARE(engine.rootObjects().size(), 1);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
        // The label and bar are found by their QML objectName.
        auto* label = window->findChild<QQuickItem*>("status_label");
        auto* bar = window->findChild<QQuickItem*>("progress_bar");
        QVERIFY(label && bar);
        QCOMPARE(label->property("text").toString(), QString("Überprüfung auf Updates..."));

        QCOMPARE(bar->property("indeterminate").toBool(), false);
        app.screen().setIndeterminate(true);
        QCOMPARE(bar->property("indeterminate").toBool(), true);
        app.screen().update_status("Download des Updates...", 27);
        // A status with a value switches the bar out of indeterminate mode.
        QCOMPARE(bar->property("indeterminate").toBool(), false);
        QCOMPARE(label->property("text").toString(), QString("Download des Updates..."));
        QCOMPARE(bar->property("value").toDouble(), 27.0);
        QCOMPARE(bar->property("to").toDouble(), 100.0);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage image = window->grabWindow();
        QVERIFY(!image.isNull());
        if (const QString dir = qEnvironmentVariable("DZ_SCREENSHOT_DIR"); !dir.isEmpty())
            image.save(QDir(dir).filePath("updater.png"));
        // The filled part of the bar is Material teal (#009688).
        const QPointF filled = bar->mapToScene(QPointF(bar->width() * 0.1, bar->height() / 2));
        // The grabbed image is in device pixels, so scene coordinates are scaled by the device
        // pixel ratio; the point lies at 10% of the bar's width, inside the filled 27%.
        const QColor colour = image.pixelColor((filled * image.devicePixelRatio()).toPoint());
        QVERIFY2(qAbs(colour.red() - 0x00) < 40 && qAbs(colour.green() - 0x96) < 40 &&
                     qAbs(colour.blue() - 0x88) < 40,
                 qPrintable(colour.name()));
        app.screen().update_status("Installation des Updates...");
        // A status without a value keeps the bar at its previous 27.
        QCOMPARE(bar->property("value").toDouble(), 27.0);
    }
};

// A full GUI application is needed because this test builds and shows a QML window.
QTEST_MAIN(UpdaterAppTest)
#include "tst_updater_app.moc"
