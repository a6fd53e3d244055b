#include "tests/updater/zip_fixture.h"

#include "fake_service.h"

#include "updater/core/update_run.h"

#include "platform/http_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using fixture::read_file;
using fixture::write_file;
using Status = QPair<QString, int>; // text and the bar's value after the change

class UpdateRunTest : public QObject {
    Q_OBJECT

private:
    fake::FakeService server_;
    QTemporaryDir install_;
    QList<Status> shown_;
    QStringList diagnostics_;
    updater::DownloadLimits limits_;

    QString at(const QString& relative) const { return install_.filePath(relative); }

    bool run(const QString& baseUrl) {
        int bar = 0;
        updater::UpdateRunContext context;
        context.baseUrl = baseUrl;
        context.installFolder = install_.path();
        context.retry = {1, std::chrono::milliseconds{0}};
        context.download = limits_;
        context.report = [&](const QString& message, std::optional<int> progress) {
            bar = progress.value_or(bar);
            shown_.append({message, bar});
        };
        context.diagnostic = [&](const QString& line) { diagnostics_.append(line); };
        platform::HttpClient client;
        return updater::download_and_install_update(client, context);
    }
    bool run() { return run(server_.url()); }

    static Status downloading(int done) { return {"Download des Updates...", done}; }
    static Status installing() { return {"Installation des Updates...", 50}; }
    static Status completed() {
        return {"Update abgeschlossen. Anwendung wird neu gestartet...", 100};
    }
    static Status failed() { return {"Fehler beim Herunterladen des Updates", 0}; }

private slots:
    void init() {
        shown_.clear();
        diagnostics_.clear();
        limits_ = {};
        server_.clearOverrides();
        server_.clearRequests();
        for (const QString& name :
             QDir(install_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QVERIFY(QFileInfo(at(name)).isDir() ? QDir(at(name)).removeRecursively()
                                                : QFile::remove(at(name)));
    }

    void progressFollowsTheWrittenChunks() {
        // 10000 bytes arrive in whatever pieces; they are written as 4096, 4096 and 1808.
        server_.setArchive(QByteArray(10000, 'x'));
        QVERIFY(!run());
        QCOMPARE(shown_, QList<Status>({downloading(20), downloading(40), downloading(50),
                                        installing(), failed()}));
        QCOMPARE(read_file(at("master.zip")), QByteArray(10000, 'x'));
        const auto requests = server_.requestsTo("/zalvo_dashboard_release/archive/master.zip");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
    }

    void completeDownloadIsInstalled() {
        write_file(at("main"), "old");
        const QByteArray archive = fixture::make_zip({{"main", "new"}, {"version.txt", "1.4.1"}});
        server_.setArchive(archive);
        QVERIFY(run());
        QCOMPARE(shown_.last(), completed());
        QCOMPARE(shown_.at(shown_.size() - 2), installing());
        QCOMPARE(shown_.first().first, QString("Download des Updates..."));
        QCOMPARE(read_file(at("main")), QByteArray("new"));
        QCOMPARE(read_file(at("version.txt")), QByteArray("1.4.1"));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
    }

    void answerWithoutLengthLeavesMasterZipUntouched() {
        write_file(at("master.zip"), "from an earlier run");
        server_.setArchive(fixture::make_zip({{"main", "new"}}), false);
        QVERIFY(!run());
        QCOMPARE(shown_, QList<Status>({failed()}));
        QCOMPARE(read_file(at("master.zip")), QByteArray("from an earlier run"));
        QVERIFY(!QFileInfo::exists(at("main")));
        QCOMPARE(diagnostics_, QStringList({"Die Antwort hat keine Content-Length."}));
    }

    void installationCutShortIsUndoneBeforeTheDownload() {
        // A crash left a journal: main.bak was replaced, added.txt added. The next run undoes
        // both first, also when its own download then fails.
        write_file(at("main"), "half-updated");
        write_file(at("update_rollback/files/main"), "before the crash");
        write_file(at("added.txt"), "added by the crashed run");
        write_file(at("update_rollback/journal"), "R main\nA added.txt\n");
        QVERIFY(!run(QStringLiteral("http://127.0.0.1:1")));
        QCOMPARE(read_file(at("main")), QByteArray("before the crash"));
        QVERIFY(!QFileInfo::exists(at("added.txt")));
        QVERIFY(!QFileInfo::exists(at("update_rollback")));
    }

    void tricklingDownloadFailsAsStalled() {
        // One byte every 0.3 s: below 1 KiB/s for the whole (shortened) window.
        limits_.stallWindow = std::chrono::seconds{2};
        server_.overrideEndpoint(
            fake::Endpoint::Archive,
            fake::Override::slowBody({1, std::chrono::milliseconds{300}, 60, true}));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!run());
        QVERIFY2(timer.elapsed() < 8000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(shown_, QList<Status>({failed()}));
        QCOMPARE(diagnostics_.size(), 1);
    }

    void announcedLengthOverTwoGibibytesIsRefused() {
        server_.overrideEndpoint(fake::Endpoint::Archive,
                                 fake::Override::slowBody({4096, std::chrono::milliseconds{0}, -1,
                                                           true})); // announces 1 TiB
        QVERIFY(!run());
        QCOMPARE(shown_, QList<Status>({failed()}));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
        QCOMPARE(diagnostics_,
                 QStringList({"Antwort zu groß: Content-Length 1099511627776 Bytes"}));
    }

    void downloadGoesThroughTheSystemProxy() {
        fake::FakeProxy proxy(server_.url());
        server_.setArchive(fixture::make_zip({{"version.txt", "2.0"}}));
        qputenv("http_proxy", proxy.url().toUtf8());
        const bool installed = run(QStringLiteral("http://updates.invalid"));
        qunsetenv("http_proxy");
        QVERIFY(installed);
        QCOMPARE(read_file(at("version.txt")), QByteArray("2.0"));
        QCOMPARE(proxy.targets(),
                 QList<QByteArray>({"http://updates.invalid/zalvo_dashboard_release/archive/"
                                    "master.zip"}));
    }

    void emptyAnswerOverwritesMasterZipAndIsRefused() {
        write_file(at("master.zip"), "from an earlier run");
        server_.setArchive(QByteArray());
        QVERIFY(!run());
        QCOMPARE(shown_, QList<Status>({installing(), failed()}));
        QVERIFY(QFileInfo::exists(at("master.zip")));
        QCOMPARE(QFileInfo(at("master.zip")).size(), 0);
        QCOMPARE(fixture::files_under(install_.path()), QStringList({"master.zip"}));
    }

    void truncatedTransferInstallsNothing() {
        write_file(at("main"), "old");
        const QByteArray archive =
            fixture::make_zip({{"main", QByteArray(20000, 'n')}, {"b", "b"}}, true);
        server_.setArchive(archive);
        fake::Override broken;
        broken.brokenBody = true;
        server_.overrideEndpoint(fake::Endpoint::Archive, broken);
        QVERIFY(!run());
        QCOMPARE(shown_.last(), failed());
        QVERIFY(!shown_.contains(installing()));
        QCOMPARE(read_file(at("main")), QByteArray("old"));
        // The partial download stays; the next run starts it afresh.
        QVERIFY(QFileInfo(at("master.zip")).size() < archive.size());
        QVERIFY(!diagnostics_.isEmpty());
    }

    void unreachableServerShowsTheFailure() {
        QVERIFY(!run(QStringLiteral("http://127.0.0.1:1")));
        QCOMPARE(shown_, QList<Status>({failed()}));
        QVERIFY(!QFileInfo::exists(at("master.zip")));
    }
};

QTEST_GUILESS_MAIN(UpdateRunTest)
#include "tst_update_run.moc"
