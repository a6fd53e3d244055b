/*
 * Drives updater::download_and_install_update against a local fake server and a temporary install
 * folder, then checks what the run reported, which files it left and which requests reached the
 * server. The run helper records each report as a text plus the bar value after that report, so a
 * whole run can be compared as one list. Diagnostics are collected the same way. init empties the
 * folder and these recordings before every test, so each test starts from an empty folder and a
 * server without overrides. One test calls updater::downloadArchive directly, because a whole run
 * refuses the file link it needs.
 */
#include "tests/updater/zip_fixture.h"

#include "fake_service.h"

#include "updater/core/update_run.h"

#include "platform/http_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using fixture::readFile;
using fixture::writeFile;
using Status = QPair<QString, int>; // text and the bar's value after the change

// The members are shared by every test function, which is why init resets each of them rather than
// relying on construction.
class UpdateRunTest : public QObject {
    Q_OBJECT

private:
    fake::FakeService m_server;
    QTemporaryDir m_install;
    QList<Status> m_shown;
    QStringList m_diagnostics;
    updater::DownloadLimits m_limits;

    QString at(const QString& relative) const { return m_install.filePath(relative); }

    // Retries are set to zero length so that failing runs end at once instead of waiting between
    // attempts.
    bool run(const QString& baseUrl) {
        int bar = 0;
        updater::UpdateRunContext context;
        context.baseUrl = baseUrl;
        context.installFolder = m_install.path();
        context.retry.length = std::chrono::milliseconds{0};
        context.download = m_limits;
        context.report = [&](const QString& message, std::optional<int> progress) {
            // A report without a progress value keeps the previous one, so after downloading(50) a
            // report with no number is recorded with 50.
            bar = progress.value_or(bar);
            m_shown.append({message, bar});
        };
        context.diagnostic = [&](const QString& line) { m_diagnostics.append(line); };
        platform::HttpClient client;
        return updater::download_and_install_update(client, context);
    }
    bool run() { return run(m_server.url()); }

    // These texts must match the run's reports exactly, because the tests compare whole lists of
    // Status values.
    static Status downloading(int done) { return {"Download des Updates...", done}; }
    static Status installing() { return {"Installation des Updates...", 50}; }
    static Status completed() {
        return {"Update abgeschlossen. Anwendung wird neu gestartet...", 100};
    }
    static Status failed() { return {"Fehler beim Herunterladen des Updates", 0}; }

private slots:
    // QDir::System also lists broken links. isDir follows links, so a link to a folder outside is
    // removed as a file; removeRecursively on it would delete the contents of the folder it points
    // to.
    void init() {
        m_shown.clear();
        m_diagnostics.clear();
        m_limits = {};
        m_server.clearOverrides();
        m_server.clearRequests();
        for (const QString& name :
             QDir(m_install.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
            QVERIFY(QFileInfo(at(name)).isDir() && !QFileInfo(at(name)).isSymLink()
                        ? QDir(at(name)).removeRecursively()
                        : QFile::remove(at(name)));
    }

    void progressFollowsTheWrittenChunks() {
        // 10000 bytes arrive in whatever pieces; they are written as 4096, 4096 and 1808.
        m_server.setArchive(QByteArray(10000, 'x'));
        // The archive is not a zip, so the run downloads fully, starts installing and then fails.
        // The download covers 0 to 50 of the bar: 4096 of 10000 bytes gives 20, 8192 gives 40, and
        // 10000 gives 50.
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({downloading(20), downloading(40), downloading(50),
                                         installing(), failed()}));
        // A failed installation leaves the downloaded file in place.
        QCOMPARE(readFile(at("master.zip")), QByteArray(10000, 'x'));
        const auto requests = m_server.requestsTo("/zalvo_dashboard_release/archive/master.zip");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
    }

    void completeDownloadIsInstalled() {
        writeFile(at("main"), "old");
        const QByteArray archive = fixture::makeZip({{"main", "new"}, {"version.txt", "1.4.1"}});
        m_server.setArchive(archive);
        // A successful run replaces existing files, adds new ones and deletes master.zip.
        QVERIFY(run());
        QCOMPARE(m_shown.last(), completed());
        QCOMPARE(m_shown.at(m_shown.size() - 2), installing());
        QCOMPARE(m_shown.first().first, QString("Download des Updates..."));
        QCOMPARE(readFile(at("main")), QByteArray("new"));
        QCOMPARE(readFile(at("version.txt")), QByteArray("1.4.1"));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
    }

    void answerWithoutLengthLeavesMasterZipUntouched() {
        writeFile(at("master.zip"), "from an earlier run");
        // The second argument makes the server answer without Content-Length. The run refuses
        // before opening master.zip, so the older file keeps its content and no download progress
        // is shown.
        m_server.setArchive(fixture::makeZip({{"main", "new"}}), false);
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({failed()}));
        QCOMPARE(readFile(at("master.zip")), QByteArray("from an earlier run"));
        QVERIFY(!QFileInfo::exists(at("main")));
        QCOMPARE(m_diagnostics, QStringList({"Die Antwort hat keine Content-Length."}));
    }

    void installationCutShortIsUndoneBeforeTheDownload() {
        // A crash left a journal: main.bak was replaced, added.txt added. The next run undoes
        // both first, also when its own download then fails.
        writeFile(at("main"), "half-updated");
        // In the journal, an R line names a file whose earlier copy is kept under
        // update_rollback/files, and an A line names a file to delete.
        writeFile(at("update_rollback/files/main"), "before the crash");
        writeFile(at("added.txt"), "added by the crashed run");
        writeFile(at("update_rollback/journal"), "R main\nA added.txt\n");
        // Port 1 is not listening, so the download fails; the undo must already have happened by
        // then.
        QVERIFY(!run(QStringLiteral("http://127.0.0.1:1")));
        QCOMPARE(readFile(at("main")), QByteArray("before the crash"));
        QVERIFY(!QFileInfo::exists(at("added.txt")));
        QVERIFY(!QFileInfo::exists(at("update_rollback")));
    }

    void journalNamingAPathOutsideStopsTheRunUntouched() {
        QTemporaryDir outside;
        writeFile(outside.filePath("victim.txt"), "victim");
        // The relative path climbs out of the install folder with "..".
        const QString escape =
            QDir(m_install.path()).relativeFilePath(outside.filePath("victim.txt"));
        writeFile(at("added.txt"), "added by the crashed run");
        writeFile(at("update_rollback/journal"), "A added.txt\nA " + escape.toUtf8() + "\n");
        m_server.setArchive(fixture::makeZip({{"main", "new"}}));
        // The whole journal is rejected before anything is undone: added.txt survives even though
        // its own line is valid, and no download is requested.
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({failed()}));
        QVERIFY(m_server.requestsTo("/zalvo_dashboard_release/archive/master.zip").isEmpty());
        QCOMPARE(readFile(outside.filePath("victim.txt")), QByteArray("victim"));
        QVERIFY(QFileInfo::exists(at("added.txt")));
        QVERIFY(!QFileInfo::exists(at("main")));
        QCOMPARE(m_diagnostics.size(), 1);
        QVERIFY2(m_diagnostics.first().contains("Installationsjournal ist ungültig"),
                 qPrintable(m_diagnostics.first()));
    }

    void linkedArchiveFileStopsTheRunBeforeTheDownload() {
        // Writing master.zip through the link would overwrite the file it points to.
        QTemporaryDir outside;
        writeFile(outside.filePath("victim.txt"), "victim");
        // A symbolic link in master.zip's place.
        QVERIFY(QFile::link(outside.filePath("victim.txt"), at("master.zip")));
        m_server.setArchive(fixture::makeZip({{"main", "new"}}));
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({failed()}));
        QVERIFY(m_server.requestsTo("/zalvo_dashboard_release/archive/master.zip").isEmpty());
        QCOMPARE(readFile(outside.filePath("victim.txt")), QByteArray("victim"));
        QVERIFY(QFileInfo(at("master.zip")).isSymLink());
        QCOMPARE(m_diagnostics.size(), 1);
        QVERIFY2(m_diagnostics.first().contains("ist eine Verknüpfung"),
                 qPrintable(m_diagnostics.first()));
    }

#ifdef Q_OS_UNIX
    void downloadNeverWritesIntoAFileElsewhere() {
        // A hard link in master.zip's place is one name of a file outside.
        QTemporaryDir outside;
        writeFile(outside.filePath("victim.txt"), "victim");
        // Hard links cannot cross file systems, so the test is skipped when the two temporary
        // folders lie on different ones.
        if (::link(QFile::encodeName(outside.filePath("victim.txt")).constData(),
                   QFile::encodeName(at("master.zip")).constData()) != 0)
            QSKIP("no hard link between the temporary folders");
        writeFile(at("main"), "old");
        m_server.setArchive(fixture::makeZip({{"main", "new"}, {"version.txt", "1.1"}}));
        // The run succeeds and the file outside is unchanged, so the download replaces the name
        // master.zip rather than writing into the file it shares with victim.txt.
        QVERIFY(run());
        QCOMPARE(readFile(outside.filePath("victim.txt")), QByteArray("victim"));
        QCOMPARE(readFile(at("main")), QByteArray("new"));
    }
#endif

    void secondRunInTheSameFolderIsRefused() {
        // tryLock(0) takes the lock without waiting, as a concurrent run would hold it.
        QLockFile firstRun(at("update_temp.lock"));
        QVERIFY(firstRun.tryLock(0));
        writeFile(at("main"), "old");
        m_server.setArchive(fixture::makeZip({{"main", "new"}}));
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({failed()}));
        QCOMPARE(m_diagnostics,
                 QStringList({"In diesem Programmordner läuft bereits ein Update."}));
        QVERIFY(m_server.requestsTo("/zalvo_dashboard_release/archive/master.zip").isEmpty());
        QCOMPARE(readFile(at("main")), QByteArray("old"));

        // Once the first run has ended (also by a crash), the next one proceeds.
        firstRun.unlock();
        // init runs only once per test function, so the recordings are cleared by hand before the
        // second run.
        m_shown.clear();
        m_diagnostics.clear();
        QVERIFY(run());
        QCOMPARE(readFile(at("main")), QByteArray("new"));
    }

#ifdef Q_OS_LINUX
    void fullDiskIsNamedAndThePartialDownloadRemoved() {
        // Every write to /dev/full fails as on a full disk. (An update run refuses a link in
        // master.zip's place, so the download is run alone.)
        const QString file = at("download.zip");
        // The test's file name is a link to /dev/full, where every write fails with a full-disk
        // error.
        QVERIFY(QFile::link("/dev/full", file));
        m_server.setArchive(QByteArray(100000, 'x'));
        platform::HttpClient client;
        const updater::DownloadOutcome outcome = updater::downloadArchive(
            client, m_server.url() + updater::kArchiveUrlPath, file, [](int) {},
            [] { return false; });
        QCOMPARE(outcome.result, updater::DownloadResult::Failed);
        QVERIFY2(outcome.detail.startsWith(
                     "Auf dem Datenträger ist nicht genug Platz für das Update (100000 Bytes)"),
                 qPrintable(outcome.detail));
        // The link itself is removed, not only emptied, and /dev/full is never deleted through it.
        QVERIFY(!QFileInfo(file).isSymLink());
        QVERIFY(!QFileInfo::exists(file));
    }
#endif

    void tricklingDownloadFailsAsStalled() {
        // One byte every 0.3 s: below 1 KiB/s for the whole (shortened) window.
        m_limits.stallWindow = std::chrono::seconds{2};
        m_server.overrideEndpoint(
            fake::Endpoint::Archive,
            fake::Override::slowBody({1, std::chrono::milliseconds{300}, 60, true}));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!run());
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(m_shown, QList<Status>({failed()}));
        QCOMPARE(m_diagnostics.size(), 1);
    }

    void announcedLengthOverTwoGibibytesIsRefused() {
        m_server.overrideEndpoint(fake::Endpoint::Archive,
                                  fake::Override::slowBody({4096, std::chrono::milliseconds{0}, -1,
                                                            true})); // announces 1 TiB
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({failed()}));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
        QCOMPARE(m_diagnostics,
                 QStringList({"Antwort zu groß: Content-Length 1099511627776 Bytes"}));
    }

    void downloadGoesThroughTheSystemProxy() {
        fake::FakeProxy proxy(m_server.url());
        m_server.setArchive(fixture::makeZip({{"version.txt", "2.0"}}));
        // The host under .invalid never resolves, so a successful run proves that the request went
        // through the proxy named in http_proxy.
        qputenv("http_proxy", proxy.url().toUtf8());
        const bool installed = run(QStringLiteral("http://updates.invalid"));
        // This is unset before QVERIFY, because a failing QVERIFY returns from the test and would
        // leave the proxy set for later tests.
        qunsetenv("http_proxy");
        QVERIFY(installed);
        QCOMPARE(readFile(at("version.txt")), QByteArray("2.0"));
        QCOMPARE(proxy.targets(),
                 QList<QByteArray>({"http://updates.invalid/zalvo_dashboard_release/archive/"
                                    "master.zip"}));
    }

    void emptyAnswerOverwritesMasterZipAndIsRefused() {
        writeFile(at("master.zip"), "from an earlier run");
        m_server.setArchive(QByteArray());
        // An empty body still replaces master.zip with an empty file. No download progress is
        // reported; installing is tried and fails, and nothing besides master.zip is written.
        QVERIFY(!run());
        QCOMPARE(m_shown, QList<Status>({installing(), failed()}));
        QVERIFY(QFileInfo::exists(at("master.zip")));
        QCOMPARE(QFileInfo(at("master.zip")).size(), 0);
        QCOMPARE(fixture::filesUnder(m_install.path()), QStringList({"master.zip"}));
    }

    void truncatedTransferInstallsNothing() {
        writeFile(at("main"), "old");
        const QByteArray archive =
            fixture::makeZip({{"main", QByteArray(20000, 'n')}, {"b", "b"}}, true);
        m_server.setArchive(archive);
        fake::Override broken;
        broken.brokenBody = true;
        m_server.overrideEndpoint(fake::Endpoint::Archive, broken);
        QVERIFY(!run());
        QCOMPARE(m_shown.last(), failed());
        // The transfer is found to be broken before installing starts, so "main" keeps its old
        // content.
        QVERIFY(!m_shown.contains(installing()));
        QCOMPARE(readFile(at("main")), QByteArray("old"));
        // The partial download stays; the next run starts it afresh.
        QVERIFY(QFileInfo(at("master.zip")).size() < archive.size());
        QVERIFY(!m_diagnostics.isEmpty());
    }

    void unreachableServerShowsTheFailure() {
        QVERIFY(!run(QStringLiteral("http://127.0.0.1:1")));
        QCOMPARE(m_shown, QList<Status>({failed()}));
        // When no connection is made, master.zip is never created.
        QVERIFY(!QFileInfo::exists(at("master.zip")));
    }
};

// The run needs no window, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(UpdateRunTest)
#include "tst_update_run.moc"
