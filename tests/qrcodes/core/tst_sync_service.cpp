/*
 * Runs the background synchronisation loop against a local fake service, in a fresh temporary
 * working folder for each test. Each test writes the register and token files and sets the fake's
 * codes or per-path overrides. It then drives a number of rounds through LoopRunner and checks the
 * register bytes, the printed lines, the is_updating flag at each line and the requests the fake
 * received. init and cleanup bracket every slot, and cleanup also checks that no printed line
 * contains the token and that the flag is down.
 */
#include "qrcodes/core/qr_register.h"
#include "qrcodes/core/service.h"
#include "support/fake_service.h"
#include "sync_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Registered with the fake service in init; cleanup fails the test if any collected line contains
// it.
const QString kToken = "SECRET-TOKEN-4711";
const QByteArray kHeader = "UUID;Besitzer;Ausgestellt;UseDate;Status\r\n";
const QString kA = "aaaaaaaa-0000-4000-8000-000000000001";
const QString kB = "bbbbbbbb-0000-4000-8000-000000000002";
const QString kC = "cccccccc-0000-4000-8000-000000000003";
const QString kIssued = "2024-01-01T08:00:00.000Z";

// Builds one register line. The defaults describe a code that has not been used yet, so a row a
// round leaves alone compares equal to row(uuid).
QByteArray row(const QString& uuid, const QString& useDate = "kein Aktualisierungsdatum",
               const QString& status = "gültig") {
    return (uuid + ";owner-" + uuid.left(4) + ";" + kIssued + ";" + useDate + ";" + status + "\r\n")
        .toUtf8();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Returns a marker instead of empty bytes when the file cannot be opened, so a missing file
    // never matches an expected empty register.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The background synchronisation loop against the fake service, in a temporary working folder.
class TestSyncService : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundOverValidUsedAndUnknownCodes();
    void usedRowKeepsStatusAndFollowsNewUseDate();
    void answerWithoutDataEndsRoundWithFileUnchanged();
    void codeAppendedDuringRoundSurvives();
    void slowAnswerForOneCodeFailsThatRowOnly();
    void registerPathIsReadAfreshButApiAddressIsNot();
    void missingRegisterIsNeverCreated();
    void headerOnlyRegisterStaysByteForByte_data();
    void headerOnlyRegisterStaysByteForByte();
    void withoutTokenTheThreadEndsAtOnce();
    void emptyTokenEndsTheThreadWithoutFileLine();
    void flagIsDownDuringThePauseAndStopIsImmediate();
    void endLineNamesThePause();
    void startUpdateThreadRunsOnce();

private:
    void writeConfig(const QString& url, const QString& registerPath);
    // Collects each runner's lines so cleanup can scan every test's output for the token.
    void keep(const LoopRunner& runner) { m_allLines += runner.lines(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    std::unique_ptr<fake::FakeService> m_service;
    QStringList m_allLines;
};

void TestSyncService::init() {
    m_oldCurrent = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_service = std::make_unique<fake::FakeService>();
    m_service->addToken(kToken);
    // The register path is relative, so it resolves inside the temporary folder that was just made
    // current.
    writeConfig(m_service->url(), "qrcodes.csv");
    // The loop has to strip the blanks and CRLF around the token, or the fake would not recognise
    // it.
    writeFile("token.txt", ("  " + kToken + "\r\n").toUtf8());
    m_allLines.clear();
}

void TestSyncService::cleanup() {
    m_service.reset();
    for (const QString& line : m_allLines)
        QVERIFY2(!line.contains(kToken), qPrintable(line));
    // Whether the loop finished or was stopped, the updating flag must be down.
    QVERIFY(!service::is_updating);
    // The previous working folder is restored before the temporary one is deleted.
    QDir::setCurrent(m_oldCurrent);
    m_dir.reset();
}

void TestSyncService::writeConfig(const QString& url, const QString& registerPath) {
    writeFile("config.ini",
              QString("[API]\r\nurl = %1\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
                      "[DATABASE]\r\npath_database = datenbank.csv\r\n"
                      "path_qrcodes = %2\r\n\r\n")
                  .arg(url, registerPath)
                  .toUtf8());
}

void TestSyncService::roundOverValidUsedAndUnknownCodes() {
    m_service->setCode(kA, {"gültig", kIssued, "2024-02-01T09:00:00.000Z"});
    m_service->setCode(kB, {"Verwendet", kIssued, "2024-03-05T10:11:12.123Z"});
    // The fake answers gültig for A and Verwendet for B and does not know C. So only B's row
    // changes, and C gives a 404 line while the round carries on.
    writeFile("qrcodes.csv", kHeader + row(kA) + row(kB) + row(kC));

    // Asks for one round; the 1 ms pause appears as 0 minutes in the end line.
    LoopRunner runner(1ms, {}, 1);
    QVERIFY(runner.waitFinished());
    keep(runner);

    QCOMPARE(readFile("qrcodes.csv"),
             kHeader + row(kA) + row(kB, "2024-03-05T10:11:12.123Z", "Verwendet") + row(kC));
    const QString url = m_service->url() + "/api/qr-codes/find-by-qrcode/";
    QCOMPARE(runner.lines(),
             QStringList({"Aktualisiere qrcodes.csv...",
                          "Fehler beim Abrufen der aktualisierten Daten für " + kC +
                              ": HTTP-Fehler 404 für " + url + kC,
                          "Aktualisierung abgeschlossen. Nächste Aktualisierung in 0 Minuten."}));
    // The updating flag is up while each of the three lines is printed, the end line included.
    QCOMPARE(runner.flagAtLines(), QList<bool>({true, true, true}));
    QStringList paths;
    for (const fake::RecordedRequest& request : m_service->requests())
        paths << QString::fromUtf8(request.path).mid(url.size() - m_service->url().size());
    QCOMPARE(paths, QStringList({kA, kB, kC}));
}

void TestSyncService::usedRowKeepsStatusAndFollowsNewUseDate() {
    // A's row is already used and its answer is gültig, so it stays. B's stored Verwendet gives
    // way to the answer's lower-case spelling and its newer date.
    m_service->setCode(kA, {"gültig", kIssued, "2024-05-01T00:00:00.000Z"});
    m_service->setCode(kB, {"verwendet", kIssued, "2024-06-01T00:00:00.000Z"});
    writeFile("qrcodes.csv", kHeader + row(kA, "2024-04-01T00:00:00.000Z", "verwendet") +
                                 row(kB, "2024-04-02T00:00:00.000Z", "Verwendet"));
    LoopRunner runner(1ms, {}, 1);
    QVERIFY(runner.waitFinished());
    keep(runner);
    QCOMPARE(readFile("qrcodes.csv"), kHeader + row(kA, "2024-04-01T00:00:00.000Z", "verwendet") +
                                          row(kB, "2024-06-01T00:00:00.000Z", "verwendet"));
}

void TestSyncService::answerWithoutDataEndsRoundWithFileUnchanged() {
    m_service->setCode(kA, {"Verwendet", kIssued, "2024-03-05T10:11:12.123Z"});
    m_service->setCode(kC, {"Verwendet", kIssued, "2024-03-05T10:11:12.123Z"});
    // B's answer has no data member, and that aborts the whole round rather than only B's row.
    m_service->overridePath(("/api/qr-codes/find-by-qrcode/" + kB).toUtf8(),
                            fake::Override::withBody("{\"meta\": {}}"));
    const QByteArray before = kHeader + row(kA) + row(kB) + row(kC);
    writeFile("qrcodes.csv", before);

    // With two rounds the failure repeats; each round asks A and then B, which makes four
    // requests.
    LoopRunner runner(1ms, {}, 2);
    QVERIFY(runner.waitFinished());
    keep(runner);

    // A's Verwendet answer came back before B failed, yet the file is unchanged: nothing from an
    // aborted round is written.
    QCOMPARE(readFile("qrcodes.csv"), before);
    const QString failure = "Fehler beim Lesen/Schreiben der qrcodes.csv: Antwort ohne \"data\"";
    QCOMPARE(runner.lines(),
             QStringList({"Aktualisiere qrcodes.csv...", failure,
                          "Aktualisierung abgeschlossen. Nächste Aktualisierung in 0 Minuten.",
                          "Aktualisiere qrcodes.csv...", failure,
                          "Aktualisierung abgeschlossen. Nächste Aktualisierung in 0 Minuten."}));
    QCOMPARE(runner.flagAtLines(), QList<bool>(6, true));
    QCOMPARE(m_service->requests().size(), 4); // the third code is never asked
}

void TestSyncService::codeAppendedDuringRoundSurvives() {
    m_service->setCode(kA, {"Verwendet", kIssued, "2024-03-05T10:11:12.123Z"});
    m_service->setCode(kB, {"gültig", kIssued, kIssued});
    writeFile("qrcodes.csv", kHeader + row(kA) + row(kB));
    const QString registerPath = QDir::current().filePath("qrcodes.csv");
    // B's answer is held back 100 ms, and just before it is sent another register writer appends
    // C.
    fake::Override slow = fake::Override::delayed(100ms);
    slow.beforeAnswer = [registerPath] {
        // Another workstation issues a code while the round waits for the service.
        qrcodes::QrRegister(registerPath)
            .append({kC, "owner-cccc", kIssued, "kein Aktualisierungsdatum", "gültig"});
    };
    m_service->overridePath(("/api/qr-codes/find-by-qrcode/" + kB).toUtf8(), slow);

    LoopRunner runner(1ms, {}, 1);
    QVERIFY(runner.waitFinished());
    keep(runner);
    // A's update is written and C, appended after the round read the file, is kept. So the round
    // merges into the current file instead of writing back its earlier copy.
    QCOMPARE(readFile("qrcodes.csv"),
             kHeader + row(kA, "2024-03-05T10:11:12.123Z", "Verwendet") + row(kB) + row(kC));
}

void TestSyncService::slowAnswerForOneCodeFailsThatRowOnly() {
    m_service->setCode(kA, {"gültig", kIssued, kIssued});
    m_service->setCode(kC, {"Verwendet", kIssued, "2024-03-05T10:11:12.123Z"});
    m_service->overridePath(("/api/qr-codes/find-by-qrcode/" + kB).toUtf8(),
                            fake::Override::delayed(3s));
    writeFile("qrcodes.csv", kHeader + row(kA) + row(kB) + row(kC));

    // With 300 ms as the fourth argument, B's 3 s delay produces the timeout line while A and C
    // are still handled.
    LoopRunner runner(1ms, {}, 1, 300ms);
    QVERIFY(runner.waitFinished());
    keep(runner);

    QCOMPARE(readFile("qrcodes.csv"),
             kHeader + row(kA) + row(kB) + row(kC, "2024-03-05T10:11:12.123Z", "Verwendet"));
    QCOMPARE(runner.lines(),
             QStringList({"Aktualisiere qrcodes.csv...",
                          "Fehler beim Abrufen der aktualisierten Daten für " + kB +
                              ": Der Dienst hat nicht rechtzeitig geantwortet.",
                          "Aktualisierung abgeschlossen. Nächste Aktualisierung in 0 Minuten."}));
    // All three codes are requested, and only B's row fails.
    QCOMPARE(m_service->requests().size(), 3);
}

void TestSyncService::registerPathIsReadAfreshButApiAddressIsNot() {
    QDir().mkdir("sub");
    m_service->setCode(kA, {"Verwendet", kIssued, "2024-01-10T00:00:00.000Z"});
    m_service->setCode(kB, {"Verwendet", kIssued, "2024-01-20T00:00:00.000Z"});
    writeFile("one.csv", kHeader + row(kA));
    writeFile("sub/two.csv", kHeader + row(kB));
    writeConfig(m_service->url(), "one.csv");

    // The hook acts only when called with round 1. It points the config at another register and an
    // unreachable API address, and makes A answer a later date.
    LoopRunner runner(
        1ms,
        [this](int round) {
            if (round != 1)
                return;
            // Settings changed between the rounds: new register path and a dead API address.
            writeConfig("http://127.0.0.1:9", "sub/two.csv");
            m_service->setCode(kA, {"Verwendet", kIssued, "2099-01-01T00:00:00.000Z"});
        },
        2);
    QVERIFY(runner.waitFinished());
    keep(runner);

    // one.csv keeps A's first answer, so the second round did not read the old path. two.csv got
    // B's update with no error line, so that round used the new register path but still the API
    // address read at the start.
    QCOMPARE(readFile("one.csv"), kHeader + row(kA, "2024-01-10T00:00:00.000Z", "Verwendet"));
    QCOMPARE(readFile("sub/two.csv"), kHeader + row(kB, "2024-01-20T00:00:00.000Z", "Verwendet"));
    QCOMPARE(runner.lines().filter("Fehler").size(), 0);
}

void TestSyncService::missingRegisterIsNeverCreated() {
    writeConfig(m_service->url(), "nowhere/qrcodes.csv");
    LoopRunner runner(1ms, {}, 2);
    QVERIFY(runner.waitFinished());
    keep(runner);
    const QStringList failures =
        runner.lines().filter("Fehler beim Lesen/Schreiben der qrcodes.csv: ");
    // Each of the two rounds reports a read/write failure, and the message names the configured
    // path.
    QCOMPARE(failures.size(), 2);
    QVERIFY(failures[0].contains("nowhere/qrcodes.csv"));
    // Only the two files written by init exist, so neither the missing folder nor a register was
    // created.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"config.ini", "token.txt"}));
    QVERIFY(m_service->requests().isEmpty());
}

void TestSyncService::headerOnlyRegisterStaysByteForByte_data() {
    QTest::addColumn<QByteArray>("bytes");
    // LF line ends and a trailing blank line must survive untouched, so a round that changes
    // nothing does not rewrite the file.
    QTest::newRow("header only") << QByteArray("UUID;OwnerUUID;CreatedAt;UseDate;Status\n\n");
    QTest::newRow("0 bytes: a register without any row") << QByteArray("");
}

void TestSyncService::headerOnlyRegisterStaysByteForByte() {
    QFETCH(QByteArray, bytes);
    writeFile("qrcodes.csv", bytes);
    LoopRunner runner(1ms, {}, 1);
    QVERIFY(runner.waitFinished());
    keep(runner);
    QCOMPARE(readFile("qrcodes.csv"), bytes);
    QVERIFY(m_service->requests().isEmpty());
    QCOMPARE(runner.lines().size(), 2); // the round's start and end lines, no error line
}

void TestSyncService::withoutTokenTheThreadEndsAtOnce() {
    // Without token.txt two lines are printed, the flag never goes up and the thread ends before
    // any round.
    QFile::remove("token.txt");
    writeFile("qrcodes.csv", kHeader + row(kA));
    LoopRunner runner(1ms);
    QVERIFY(runner.waitFinished());
    keep(runner);
    QCOMPARE(runner.lines(),
             QStringList({"Token-Datei nicht gefunden.",
                          "Kein Token vorhanden, kann keine API-Anfragen durchführen."}));
    QCOMPARE(runner.flagAtLines(), QList<bool>({false, false}));
    QVERIFY(m_service->requests().isEmpty());
}

void TestSyncService::emptyTokenEndsTheThreadWithoutFileLine() {
    // A token file holding only whitespace counts as no token; the not-found line appears only
    // when the file is missing.
    writeFile("token.txt", " \r\n\t");
    LoopRunner runner(1ms);
    QVERIFY(runner.waitFinished());
    keep(runner);
    QCOMPARE(runner.lines(),
             QStringList({"Kein Token vorhanden, kann keine API-Anfragen durchführen."}));
}

void TestSyncService::flagIsDownDuringThePauseAndStopIsImmediate() {
    writeConfig(m_service->url(), "missing.csv"); // every round fails
    // A one-hour pause, so the timing check below passes only if stop() cuts the pause short.
    LoopRunner runner(1h);
    QVERIFY(runner.waitForRounds(1));
    // A short wait lets the loop pass its end line and enter the pause.
    QTest::qWait(20);
    QVERIFY(!service::is_updating);
    QElapsedTimer timer;
    timer.start();
    runner.stop();
    QVERIFY(timer.elapsed() < 1000);
    keep(runner);
    // These are one round's start, failure and end lines, all printed with the flag up; the flag
    // drops afterwards for the pause.
    QCOMPARE(runner.flagAtLines(), QList<bool>({true, true, true}));
}

void TestSyncService::endLineNamesThePause() {
    // kPause appears as 120 minutes in the end line.
    QCOMPARE(service::endOfRoundLine(service::kPause),
             QString("Aktualisierung abgeschlossen. Nächste Aktualisierung in 120 Minuten."));
}

void TestSyncService::startUpdateThreadRunsOnce() {
    // No config.ini here: the started thread reports that and ends at once.
    QFile::remove("config.ini");
    struct Capture {
        std::mutex mutex;
        std::condition_variable changed;
        QStringList lines;
    };
    // The printer lambda has no captures and so reaches this static. A local object would be gone
    // once this slot returns, while the detached thread might still print.
    static Capture capture; // outlives the detached thread
    const service::Printer print = [](const QString& line) {
        std::lock_guard lock(capture.mutex);
        capture.lines << line;
        capture.changed.notify_all();
    };
    service::start_update_thread(print);
    {
        std::unique_lock lock(capture.mutex);
        // Waits up to 10 s for the started thread to report that it did not start, which it does
        // because config.ini was removed.
        QVERIFY(capture.changed.wait_for(
            lock, 10s, [] { return capture.lines.filter("nicht gestartet").size() == 1; }));
    }
    // This call comes after that thread has ended, yet it reports the thread as already running:
    // the thread is started only once.
    service::start_update_thread(print);
    std::lock_guard lock(capture.mutex);
    QStringList own = capture.lines;
    // Dropping the thread's not-started line leaves four lines in a fixed order.
    own.removeIf([](const QString& line) { return line.contains("nicht gestartet"); });
    QCOMPARE(own.size(), 4);
    QCOMPARE(own[0], QString("Starte Thread..."));
    // The second line is printed as True or False, and either is accepted.
    QVERIFY(own[1] == "True" || own[1] == "False");
    QCOMPARE(own[2], QString("Thread gestartet."));
    QCOMPARE(own[3], QString("Update-Thread läuft bereits, kein Neustart erforderlich."));
    // Added so cleanup also scans these lines for the token.
    m_allLines += capture.lines;
}

QTEST_GUILESS_MAIN(TestSyncService)
#include "tst_sync_service.moc"
