/*
 * Tests update::read_current_version and update::check_for_updates against a local fake release
 * service, and collects every diagnostic line they emit. Before each test, init clears the
 * collected lines and the service's overrides and recorded requests. Each test then sets a latest
 * tag or an endpoint override, runs a check through a fresh platform::HttpClient, and compares the
 * offer, the lines and the recorded requests. Every failure must end in std::nullopt. An error
 * status gives no line at all. A bad body, an unreachable host or a slow answer gives exactly one
 * line that starts with the fixed error prefix.
 */
#include "fake_service.h"

#include "app/update/current_version.h"
#include "app/update/update_check.h"

#include "platform/http_client.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class UpdateCheckTest : public QObject {
    Q_OBJECT

private:
    // Shared by all test functions; the per-test state it records is cleared in init, so counts
    // such as requests().size() only see the current test.
    fake::FakeService m_server;
    // Holds the version.txt written by the data-driven test; that test truncates the file on every
    // row, so no content leaks between rows.
    QTemporaryDir m_dir;
    // Receives every diagnostic line from the code under test, in order of emission.
    QStringList m_lines;

    // The returned sink captures this, so it must not outlive the test object; every call site
    // passes it straight into a synchronous call.
    platform::DiagnosticSink collect() {
        return [this](const QString& line) { m_lines.append(line); };
    }

    // Points the check at the fake service and leaves out the optional time bound; only
    // slowAnswerEndsWithinTheBound passes one explicitly.
    std::optional<QString> checkWith(const std::optional<QString>& installed) {
        platform::HttpClient client;
        return update::check_for_updates(client, m_server.url(), installed, collect());
    }

private slots:
    // Qt Test runs this before every test function, and before each data row of a data-driven
    // test.
    void init() {
        m_lines.clear();
        m_server.clearOverrides();
        m_server.clearRequests();
    }

    // Versions are compared as plain text, not as numbers. For example, in "1.9" against "1.10"
    // the third characters are '9' and '1', so "1.10" sorts first and is not offered. The version
    // file is trimmed, so " 2.0\t" becomes "2.0", and "1.9" sorts before it.
    void offersOnlyTagsThatSortAfterTheInstalledVersion_data() {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("offered");
        // After trimming, the file gives "1.4.0", which equals the tag; an equal tag does not sort
        // after the installed version, so nothing is offered.
        QTest::newRow("same, file ends with a line end")
            << QByteArray("1.4.0\r\n") << "1.4.0" << false;
        QTest::newRow("patch release") << QByteArray("1.4.0") << "1.4.1" << true;
        QTest::newRow("plain text order: 1.10 before 1.9") << QByteArray("1.9") << "1.10" << false;
        // "1.2" is a prefix of "1.2.1", and the longer text sorts after its own beginning, so the
        // tag is offered.
        QTest::newRow("longer text after its beginning") << QByteArray("1.2") << "1.2.1" << true;
        QTest::newRow("older tag") << QByteArray(" 2.0\t") << "1.9" << false;
    }
    void offersOnlyTagsThatSortAfterTheInstalledVersion() {
        QFETCH(QByteArray, versionFile);
        QFETCH(QString, tag);
        QFETCH(bool, offered);
        const QString path = m_dir.filePath("version.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(versionFile);
        file.close();
        m_server.setLatestTag(tag);

        const std::optional<QString> installed = update::read_current_version(path, collect());
        // The read version must be exactly the trimmed file content, including for the row whose
        // file ends in "\r\n".
        QCOMPARE(installed, QString::fromLatin1(versionFile).trimmed());
        const std::optional<QString> offer = checkWith(installed);

        QCOMPARE(offer.has_value(), offered);
        if (offered)
            QCOMPARE(*offer, tag);
        // Both lines are expected whether or not an offer results, so the check logs the installed
        // and the latest version before it compares them.
        QCOMPARE(m_lines,
                 QStringList({"Aktuelle Version: " + *installed, "Update Version: " + tag}));
        // Exactly one GET to the latest-release path, whatever the outcome of the comparison.
        const auto requests = m_server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().path,
                 QByteArray("/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest"));
        // The query must carry no Authorization header at all.
        QVERIFY(!requests.first().header("Authorization"));
    }

    // An error status such as 404 ends the check with no diagnostic line, unlike a 200 answer with
    // an unusable body.
    void errorStatusEndsSilently() {
        fake::Override notFound;
        notFound.status = 404;
        m_server.overrideEndpoint(fake::Endpoint::LatestRelease, notFound);
        QCOMPARE(checkWith(QString("1.0")), std::nullopt);
        QCOMPARE(m_lines, QStringList());
    }

    void failuresAreReportedAsDiagnosticLines_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>");
        QTest::newRow("no tag_name") << QByteArray(R"({"name": "x"})");
        QTest::newRow("tag_name not text") << QByteArray(R"({"tag_name": 14})");
    }
    // Each row answers 200 with a body that is not JSON, has no tag_name, or has a non-text
    // tag_name; each must produce exactly one prefixed line.
    void failuresAreReportedAsDiagnosticLines() {
        QFETCH(QByteArray, body);
        fake::Override answer;
        answer.status = 200;
        answer.body = body;
        m_server.overrideEndpoint(fake::Endpoint::LatestRelease, answer);
        QCOMPARE(checkWith(QString("1.0")), std::nullopt);
        QCOMPARE(m_lines.size(), 1);
        QVERIFY2(m_lines.first().startsWith("Fehler beim Überprüfen auf Updates: "),
                 qPrintable(m_lines.first()));
    }

    // The address is one the test expects to refuse connections. The extra length check at the end
    // makes sure the line carries a reason after the prefix, not the prefix alone.
    void unreachableHostIsReportedAndTheStartGoesOn() {
        platform::HttpClient client;
        QCOMPARE(update::check_for_updates(client, "http://127.0.0.1:1", QString("1.0"), collect()),
                 std::nullopt);
        QCOMPARE(m_lines.size(), 1);
        QVERIFY(m_lines.first().startsWith("Fehler beim Überprüfen auf Updates: "));
        QVERIFY(m_lines.first().size() > QString("Fehler beim Überprüfen auf Updates: ").size());
    }

    void slowAnswerEndsWithinTheBound() {
        // The headers come at once, then one byte every 0.1 s for 10 s.
        m_server.overrideEndpoint(
            fake::Endpoint::LatestRelease,
            fake::Override::slowBody({1, std::chrono::milliseconds{100}, 100, true}));
        platform::HttpClient client;
        QElapsedTimer timer;
        timer.start();
        // Here the bound is 1000 ms, while the full body would take about 10 s. The 1500 ms limit
        // below leaves 500 ms for setup and teardown on a slow machine.
        QCOMPARE(update::check_for_updates(client, m_server.url(), QString("1.0"), collect(),
                                           std::chrono::milliseconds{1000}),
                 std::nullopt);
        QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(m_lines.size(), 1);
        QVERIFY(m_lines.first().startsWith("Fehler beim Überprüfen auf Updates: "));
    }

    // The client must take its proxy from the http_proxy environment variable. The target host
    // name cannot resolve, so a successful answer can only have come through the fake proxy, which
    // forwards to the fake service.
    void queryUsesTheSystemProxy() {
        fake::FakeProxy proxy(m_server.url());
        m_server.setLatestTag("3.0");
        qputenv("http_proxy", proxy.url().toUtf8());
        platform::HttpClient client;
        const std::optional<QString> offer =
            update::check_for_updates(client, "http://updates.invalid", QString("1.0"), collect());
        // Unset before the assertions: a failing QCOMPARE returns from the function, and would
        // otherwise leave the proxy set for later tests.
        qunsetenv("http_proxy");
        QCOMPARE(offer, QString("3.0"));
        // The proxy sees the request line in absolute form, with the original host and the full
        // release path.
        QCOMPARE(proxy.targets(), QList<QByteArray>({"http://updates.invalid/api/v1/repos/Kerbo/"
                                                     "zalvo_dashboard_release/releases/latest"}));
    }

    // A missing version file yields std::nullopt and one line. Checking with no installed version
    // must then not contact the service at all, even though a newer tag is available.
    void withoutVersionFileNothingIsOffered() {
        const std::optional<QString> installed =
            update::read_current_version(m_dir.filePath("missing.txt"), collect());
        QCOMPARE(installed, std::nullopt);
        QCOMPARE(m_lines, QStringList({"Versionsdatei nicht gefunden."}));
        m_server.setLatestTag("9.9");
        QCOMPARE(checkWith(installed), std::nullopt);
        QCOMPARE(m_server.requests().size(), 0);
    }

    // sortsAfter is strict and compares UTF-16 code units one by one.
    void sortsByCodePoint() {
        QVERIFY(update::sortsAfter("b", "a"));
        QVERIFY(!update::sortsAfter("a", "a"));
        // With the same beginning, the longer text sorts later, so a "-rc" suffix counts as after
        // the plain version.
        QVERIFY(update::sortsAfter("1.0-rc", "1.0"));
        QVERIFY(!update::sortsAfter("1.0", "1.0-rc"));
        QVERIFY(update::sortsAfter("a", "B")); // by code, not alphabet
        // U+1F600 is encoded as surrogates (0xD83D...), below U+FF21 in UTF-16 units
        QVERIFY(update::sortsAfter(QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\uFF21")));
    }
};

QTEST_GUILESS_MAIN(UpdateCheckTest)
#include "tst_update_check.moc"
