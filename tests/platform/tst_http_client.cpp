/*
 * Drives platform::HttpClient against in-process fakes on 127.0.0.1. FakeService answers fixed
 * endpoints, can be told to delay, break or redirect them, and records every request it got.
 * FakeProxy forwards to a service and records request targets, and SilentServer provides a port
 * for the unanswered cases. send returns an HttpResult holding the whole body. stream calls a head
 * callback once and then a data callback per piece, and a false return or an exception from either
 * ends the transfer. Several tests reuse one client after a failure to show it stays usable.
 */
#include "platform/http_client.h"
#include "support/fake_service.h"

#include <QTest>

using namespace platform;
using namespace std::chrono_literals;

// The blocking client against the fake service on 127.0.0.1: what goes out, what comes back,
// and which kind of error each failure is.
class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    void getReturnsStatusHeadersAndBody();
    void postSendsHeadersAndBodyExactly();
    void errorStatusIsAnAnswerNotAnError();
    void connectionIsReused();
    void exceededBoundIsATimeout();
    void refusedConnectionIsAConnectionError();
    void emptyProxyConnectsDirectlyDespiteEnvironment();
    void configuredProxyIsUsed();
    void brokenBodyIsAConnectionError();
    void streamDeliversHeadThenPieces();
    void streamWithoutContentLength();
    void streamAbortFromCallback();
    void proxyForUrl_data();
    void proxyForUrl();
    void endlessBodyEndsAtTheSizeBound();
    void exceptionInAReceiverEndsTheTransfer();
    void slowTrickleCountsAsAStall();
    void redirectRule_data();
    void redirectRule();
    void systemProxyFromTheEnvironment();
    void failureBeforeOrAfterTheRequestWentOut_data();
    void failureBeforeOrAfterTheRequestWentOut();
};

namespace {

// Sets environment variables for one scope and restores what was there before.
class ScopedEnvironment {
public:
    // A null QByteArray unsets the variable, while an empty but non-null one would set it to
    // empty. Each variable's previous value, and whether it was set at all, is saved first, so an
    // unset variable can be restored as unset rather than as empty.
    ScopedEnvironment(std::initializer_list<std::pair<const char*, QByteArray>> values) {
        for (const auto& [name, value] : values) {
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    // Puts each saved variable back to its state before construction.
    ~ScopedEnvironment() {
        for (const auto& saved : m_saved) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        // Points at the caller's string literal, which outlives the object.
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// Path of the fake's latest-release endpoint, used where the host in front of it is not the fake's
// own URL.
const QByteArray kLatestPath = "/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest";

} // namespace

void TestHttpClient::getReturnsStatusHeadersAndBody() {
    fake::FakeService service;
    service.setLatestTag("1.4.1");
    HttpClient client;
    const HttpResult result = client.send(
        {"GET", service.url() + "/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest"});
    QVERIFY(result.ok());
    QCOMPARE(result.response.status, 200);
    // Header lookup ignores case: lower case is asked here and mixed case below.
    QCOMPARE(result.response.header("content-type"), QByteArray("application/json"));
    QVERIFY(result.response.body.contains("\"tag_name\":\"1.4.1\""));
    // Content-Length equal to the body size shows the whole body was read.
    QCOMPARE(result.response.header("Content-Length"),
             QByteArray::number(result.response.body.size()));
}

void TestHttpClient::postSendsHeadersAndBodyExactly() {
    fake::FakeService service;
    HttpClient client;
    HttpRequest request{"POST", service.url() + "/api/auth/local"};
    // The explicit length 33 keeps the bytes exact. The body carries percent escapes and raw UTF-8
    // (ü as two bytes) to show nothing is re-encoded on the way out.
    const QByteArray body("identifier=a%20b&password=p%2Bq\xc3\xbc", 33);
    request.body = body;
    request.headers = {{"X-Test", "eins zwei"}};
    QVERIFY(client.send(request).ok());
    const QList<fake::RecordedRequest> seen = service.requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].method, QByteArray("POST"));
    QCOMPARE(seen[0].path, QByteArray("/api/auth/local"));
    QCOMPARE(seen[0].body, body);
    QCOMPARE(seen[0].header("x-test"), QByteArray("eins zwei"));
    // The fake sees the form content type although the request set none.
    QCOMPARE(seen[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    // No Expect header goes out, so there is no 100-continue round trip, and no Authorization
    // header appears when the request has none.
    QVERIFY(!seen[0].header("Expect"));
    QVERIFY(!seen[0].header("Authorization"));
}

void TestHttpClient::errorStatusIsAnAnswerNotAnError() {
    fake::FakeService service;
    HttpClient client;
    const HttpResult result =
        client.send({"GET", service.url() + "/api/qr-codes/find-by-qrcode/unknown"});
    // ok() means an answer arrived, whatever its status: a 401 is a response, not an HttpError.
    QVERIFY(result.ok());
    QCOMPARE(result.response.status, 401); // no token
    QVERIFY(result.response.body.contains("UnauthorizedError"));
}

void TestHttpClient::connectionIsReused() {
    fake::FakeService service;
    HttpClient client;
    for (int i = 0; i < 3; ++i)
        QVERIFY(client.send({"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"}).ok());
    QVERIFY(client.send({"POST", service.url() + "/api/qr-codes"}).ok());
    const QList<fake::RecordedRequest> seen = service.requests();
    QCOMPARE(seen.size(), 4);
    // The same client-side port for all four requests, GET and POST alike, shows one connection
    // carried them all.
    for (const fake::RecordedRequest& request : seen)
        QCOMPARE(request.remotePort, seen[0].remotePort);
}

void TestHttpClient::exceededBoundIsATimeout() {
    fake::FakeService service;
    service.overrideEndpoint(fake::Endpoint::FindQr, fake::Override::delayed(5s));
    HttpClient client;
    HttpRequest request{"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"};
    // The fake waits 5 s and the bound is 200 ms. The 3 s check on elapsed time leaves slack for a
    // slow machine while still proving the wait was cut off.
    request.totalTimeout = 200ms;
    QElapsedTimer timer;
    timer.start();
    const HttpResult result = client.send(request);
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Timeout);
    QVERIFY(timer.elapsed() < 3000);
    // The same client works again afterwards.
    service.clearOverrides();
    QVERIFY(client.send({"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"}).ok());
}

void TestHttpClient::refusedConnectionIsAConnectionError() {
    int port = 0;
    {
        // The fake is destroyed at once, leaving a port with nothing listening, so a connection
        // there is refused.
        fake::FakeService closed;
        port = closed.port();
    }
    HttpClient client;
    const HttpResult result = client.send({"GET", QString("http://127.0.0.1:%1/").arg(port)});
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Connection);
    QVERIFY(!result.error->message.isEmpty());
}

void TestHttpClient::emptyProxyConnectsDirectlyDespiteEnvironment() {
    fake::FakeService service;
    // The environment names a proxy on port 9, but the request sets none, so success proves the
    // environment was not consulted. The variables are unset before any check, so a failing check
    // cannot leave them set for later tests.
    qputenv("http_proxy", "http://127.0.0.1:9");
    qputenv("HTTP_PROXY", "http://127.0.0.1:9");
    qputenv("all_proxy", "http://127.0.0.1:9");
    HttpClient client;
    const HttpResult result =
        client.send({"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"});
    qunsetenv("http_proxy");
    qunsetenv("HTTP_PROXY");
    qunsetenv("all_proxy");
    QVERIFY2(result.ok(), qPrintable(result.error ? result.error->message : QString()));
    QCOMPARE(service.requests().size(), 1);
}

void TestHttpClient::configuredProxyIsUsed() {
    fake::FakeService service;
    int deadPort = 0;
    {
        fake::FakeService closed;
        deadPort = closed.port();
    }
    HttpClient client;
    HttpRequest request{"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"};
    // The proxy points at the dead port. No request at the service shows there was no fallback to
    // a direct connection.
    request.proxy = QString("http://127.0.0.1:%1").arg(deadPort);
    const HttpResult result = client.send(request);
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Connection);
    QCOMPARE(service.requests().size(), 0);
}

void TestHttpClient::brokenBodyIsAConnectionError() {
    fake::FakeService service;
    service.setArchive(QByteArray(10000, 'z'));
    // With the archive endpoint broken, the failure is classed as Connection rather than delivered
    // as an answer.
    service.overrideEndpoint(fake::Endpoint::Archive, fake::Override::broken());
    HttpClient client;
    const HttpResult result =
        client.send({"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"});
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Connection);
}

void TestHttpClient::streamDeliversHeadThenPieces() {
    fake::FakeService service;
    QByteArray archive;
    for (int i = 0; i < 100000; ++i)
        archive.append(char(i * 7));
    service.setArchive(archive);
    HttpClient client;
    QByteArray received;
    int heads = 0;
    std::optional<QByteArray> length;
    const HttpResult result = client.stream(
        {"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"},
        [&](const HttpResponse& head) {
            ++heads;
            length = head.header("Content-Length");
            // received is still empty when the head arrives, so the head comes before any data.
            // Returning true lets the body flow.
            return received.isEmpty() && head.status == 200;
        },
        [&](QByteArrayView data) {
            received.append(data);
            return true;
        });
    QVERIFY(result.ok());
    QCOMPARE(heads, 1);
    QCOMPARE(length, QByteArray("100000"));
    QCOMPARE(received, archive);
    // Streamed data goes only to the callback, and the result's body stays empty.
    QVERIFY(result.response.body.isEmpty());
}

void TestHttpClient::streamWithoutContentLength() {
    fake::FakeService service;
    // The false argument leaves Content-Length out, as the check on length below shows.
    service.setArchive(QByteArray(9000, 'a'), false);
    HttpClient client;
    // Starts non-empty, so the check below proves the callback replaced it with an empty optional.
    std::optional<QByteArray> length = "unset";
    qsizetype size = 0;
    const HttpResult result = client.stream(
        {"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"},
        [&](const HttpResponse& head) {
            length = head.header("Content-Length");
            return true;
        },
        [&](QByteArrayView data) {
            size += data.size();
            return true;
        });
    QVERIFY(result.ok());
    QVERIFY(!length);
    QCOMPARE(size, 9000);
}

void TestHttpClient::streamAbortFromCallback() {
    fake::FakeService service;
    service.setArchive(QByteArray(1 << 20, 'a'));
    HttpClient client;
    int pieces = 0;
    const HttpResult result = client.stream(
        {"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"},
        [](const HttpResponse&) { return true; }, [&](QByteArrayView) { return ++pieces < 2; });
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Other);
    QCOMPARE(pieces, 2);
    const HttpResult refused = client.stream(
        {"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"},
        [](const HttpResponse&) { return false; }, [](QByteArrayView) { return true; });
    QVERIFY(!refused.ok());
}

void TestHttpClient::proxyForUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // Proxies{"H", "S"} holds an HTTP and an HTTPS proxy. The scheme picks one regardless of case,
    // and a missing or other scheme gets an empty string.
    QTest::newRow("https") << "https://api.example/x"
                           << "S";
    QTest::newRow("HTTPS upper case") << "HTTPS://api.example/x"
                                      << "S";
    QTest::newRow("http") << "http://api.example/x"
                          << "H";
    QTest::newRow("no scheme") << "api.example/x"
                               << "";
    QTest::newRow("ftp") << "ftp://api.example/x"
                         << "";
}

void TestHttpClient::proxyForUrl() {
    QFETCH(QString, url);
    QFETCH(QString, expected);
    const Proxies proxies{"H", "S"};
    QCOMPARE(proxies.forUrl(url), expected);
}

void TestHttpClient::endlessBodyEndsAtTheSizeBound() {
    fake::FakeService service;
    service.overrideEndpoint(fake::Endpoint::FindQr,
                             fake::Override::slowBody({64 * 1024, 0ms, -1, false}));
    HttpClient client;
    const HttpResult result =
        client.send({"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"});
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::TooLarge);
    QCOMPARE(result.error->message, QString("Antwort zu groß"));
    // What was read before the cut stays in the body and never exceeds kMaxAnswerSize.
    QVERIFY(result.response.body.size() <= kMaxAnswerSize);

    // A bound of the request's own, also when the answer announces its length.
    service.overrideEndpoint(fake::Endpoint::FindQr,
                             fake::Override::slowBody({1000, 0ms, 5000, true}));
    HttpRequest request{"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"};
    // An announced 5000 bytes must fail against 4999 and fit at 5000, so the bound is inclusive
    // and applies even when the length is announced.
    request.maxBodySize = 4999;
    QCOMPARE(client.send(request).error->kind, HttpErrorKind::TooLarge);
    request.maxBodySize = 5000;
    const HttpResult fits = client.send(request);
    QVERIFY(fits.ok());
    QCOMPARE(fits.response.body, QByteArray(5000, 'x'));
}

void TestHttpClient::exceptionInAReceiverEndsTheTransfer() {
    fake::FakeService service;
    service.setArchive(QByteArray(100000, 'a'));
    HttpClient client;
    const QString url = service.url() + "/zalvo_dashboard_release/archive/master.zip";
    const HttpResult fromData = client.stream(
        {"GET", url}, [](const HttpResponse&) { return true; },
        [](QByteArrayView) -> bool { throw std::bad_alloc(); });
    QVERIFY(!fromData.ok());
    QCOMPARE(fromData.error->kind, HttpErrorKind::Other);
    // The exception's what() text becomes the error message, and the exception does not escape
    // stream.
    QCOMPARE(fromData.error->message, QString::fromUtf8(std::bad_alloc().what()));
    const HttpResult fromHead = client.stream(
        {"GET", url}, [](const HttpResponse&) -> bool { throw std::runtime_error("kaputt"); },
        [](QByteArrayView) { return true; });
    QVERIFY(!fromHead.ok());
    QCOMPARE(fromHead.error->message, QString("kaputt"));
    QVERIFY(client.send({"GET", url}).ok()); // the client is still usable
}

void TestHttpClient::slowTrickleCountsAsAStall() {
    // One byte every 0.3 s keeps a connection busy without bringing anything worth waiting for.
    fake::FakeService service;
    service.overrideEndpoint(fake::Endpoint::Archive,
                             fake::Override::slowBody({1, 300ms, 40, true}));
    HttpClient client;
    HttpRequest request{"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"};
    request.totalTimeout = 0ms;
    request.stallTimeout = 2s;
    request.stallMinBytesPerSecond = 1024;
    QElapsedTimer timer;
    timer.start();
    const HttpResult result = client.stream(
        request, [](const HttpResponse&) { return true; }, [](QByteArrayView) { return true; });
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Timeout);
    QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
}

void TestHttpClient::redirectRule_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<bool>("otherOrigin");
    QTest::addColumn<int>("redirectStatus");
    QTest::addColumn<bool>("followed");
    // A redirect is refused when it would carry a POST body or an Authorization header to another
    // origin. Same-origin redirects and plain GETs elsewhere are followed.
    QTest::newRow("POST 307 elsewhere") << QByteArray("POST") << false << true << 307 << false;
    QTest::newRow("POST 308 elsewhere") << QByteArray("POST") << false << true << 308 << false;
    QTest::newRow("POST 302 elsewhere") << QByteArray("POST") << false << true << 302 << false;
    QTest::newRow("POST 307 same origin") << QByteArray("POST") << false << false << 307 << true;
    QTest::newRow("GET with token elsewhere") << QByteArray("GET") << true << true << 307 << false;
    QTest::newRow("GET with token same origin")
        << QByteArray("GET") << true << false << 302 << true;
    QTest::newRow("plain GET elsewhere") << QByteArray("GET") << false << true << 302 << true;
}

void TestHttpClient::redirectRule() {
    QFETCH(QByteArray, method);
    QFETCH(bool, withToken);
    QFETCH(bool, otherOrigin);
    QFETCH(int, redirectStatus);
    QFETCH(bool, followed);
    fake::FakeService service;
    fake::FakeService elsewhere;
    const QString target = (otherOrigin ? elsewhere.url() : service.url()) + "/moved";
    // /start answers with a redirect to /moved on the chosen fake. Neither fake serves /moved, so
    // a followed redirect ends in 404.
    service.overridePath("/start", fake::Override::redirect(redirectStatus, target.toUtf8()));
    HttpClient client;
    HttpRequest request{method, service.url() + "/start"};
    if (method == "POST")
        request.body = "identifier=anna&password=geheim";
    if (withToken)
        request.headers = {{"Authorization", "Bearer abc"}};
    const HttpResult result = client.send(request);
    QVERIFY(result.ok());
    const QList<fake::RecordedRequest> moved =
        (otherOrigin ? elsewhere : service).requestsTo("/moved");
    QCOMPARE(moved.size(), followed ? 1 : 0);
    if (followed) {
        QCOMPARE(result.response.status, 404); // the fake does not know /moved
        // Only the 307 row checks that the POST body was sent again.
        if (method == "POST" && redirectStatus == 307)
            QCOMPARE(moved[0].body, request.body);
    } else {
        // A refused redirect comes back as the answer itself, with its own status, and nothing
        // reaches the other fake.
        QCOMPARE(result.response.status, redirectStatus);
        QCOMPARE(elsewhere.requests().size(), 0);
    }
}

void TestHttpClient::systemProxyFromTheEnvironment() {
    fake::FakeService service;
    service.setLatestTag("2.0.0");
    fake::FakeProxy proxy(service.url());
    // A host that no resolver knows: only the proxy can reach it.
    const QString url = "http://updates.invalid" + QString::fromLatin1(kLatestPath);
    HttpClient client;
    {
        // no_proxy and NO_PROXY get null values and are therefore unset, so no exemption from the
        // machine's environment interferes.
        const ScopedEnvironment env{
            {"http_proxy", proxy.url().toUtf8()}, {"no_proxy", {}}, {"NO_PROXY", {}}};
        HttpRequest request{"GET", url};
        request.systemProxy = true;
        const HttpResult result = client.send(request);
        QVERIFY2(result.ok(), qPrintable(result.error ? result.error->message : QString()));
        QCOMPARE(result.response.status, 200);
        QVERIFY(result.response.body.contains("\"tag_name\":\"2.0.0\""));
        // The proxy saw the absolute URL as the request target, which is the form plain HTTP takes
        // through a proxy.
        QCOMPARE(proxy.targets(), QList<QByteArray>({url.toUtf8()}));

        // Without the system's proxy the same request goes nowhere.
        const HttpResult direct = client.send({"GET", url});
        // Without systemProxy, the same request fails, and the proxy's count staying at 1 shows it
        // was not asked.
        QVERIFY(!direct.ok());
        QCOMPARE(proxy.targets().size(), 1);
    }
    {
        // no_proxy exempts a host: the request goes straight to the service.
        const ScopedEnvironment env{{"http_proxy", proxy.url().toUtf8()},
                                    {"no_proxy", "127.0.0.1"}};
        HttpRequest request{"GET", service.url() + QString::fromLatin1(kLatestPath)};
        request.systemProxy = true;
        QVERIFY(client.send(request).ok());
        QCOMPARE(proxy.targets().size(), 1);
        // Two hits at the service: the one forwarded by the proxy in the first block and this
        // direct one.
        QCOMPARE(service.requestsTo(kLatestPath).size(), 2);
    }
}

// Whether a failed request found no connection at all (asking the same server again right away is
// pointless) or went out and then failed (the server is there; the next request may be answered).
void TestHttpClient::failureBeforeOrAfterTheRequestWentOut_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<HttpErrorKind>("kind");
    QTest::addColumn<bool>("unreachable");
    QTest::newRow("connection refused") << "refused" << HttpErrorKind::Connection << true;
    QTest::newRow("name not found") << "unknown host" << HttpErrorKind::Connection << true;
    QTest::newRow("proxy refuses the connection")
        << "dead proxy" << HttpErrorKind::Connection << true;
    QTest::newRow("proxy does not open the tunnel")
        << "tunnel refused" << HttpErrorKind::Connection << true;
    // A silent TLS server lets the handshake time out before the request went out, so this row is
    // a Timeout and still unreachable.
    QTest::newRow("TLS handshake never answered") << "silent TLS" << HttpErrorKind::Timeout << true;
    QTest::newRow("request sent, answer too late")
        << "late answer" << HttpErrorKind::Timeout << false;
    QTest::newRow("request sent, never answered")
        << "silent HTTP" << HttpErrorKind::Timeout << false;
    QTest::newRow("answer broken off") << "broken" << HttpErrorKind::Connection << false;
}

void TestHttpClient::failureBeforeOrAfterTheRequestWentOut() {
    QFETCH(QString, setting);
    QFETCH(HttpErrorKind, kind);
    QFETCH(bool, unreachable);
    fake::FakeService service;
    service.setArchive(QByteArray(10000, 'z'));
    service.overrideEndpoint(fake::Endpoint::FindQr, fake::Override::delayed(5s));
    service.overrideEndpoint(fake::Endpoint::Archive, fake::Override::broken());
    fake::SilentServer silent;
    fake::FakeProxy proxy(service.url());
    int deadPort = 0;
    {
        fake::FakeService closed;
        deadPort = closed.port();
    }
    // The destroyed fake leaves a port with nothing listening, used both as a target and as a
    // proxy.
    const QString dead = QString("http://127.0.0.1:%1").arg(deadPort);
    const QString quiet = QString("127.0.0.1:%1").arg(silent.port());

    HttpRequest request{"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"};
    // 300 ms keeps the silent and delayed cases short. The late-answer row has no branch below, so
    // it uses this URL, whose endpoint is delayed by 5 s.
    request.totalTimeout = 300ms;
    if (setting == "refused") {
        request.url = dead + "/";
    } else if (setting == "unknown host") {
        request.url = "http://service.invalid/";
    } else if (setting == "dead proxy") {
        request.proxy = dead;
    } else if (setting == "tunnel refused") {
        // An HTTPS URL through the proxy needs a tunnel, and the rows expect the proxy not to open
        // one to this host.
        request.url = "https://service.invalid/";
        request.proxy = proxy.url();
    } else if (setting == "silent TLS") {
        // The silent server's bare address serves under both schemes, so one port gives the TLS
        // and the plain HTTP case.
        request.url = "https://" + quiet + "/";
    } else if (setting == "silent HTTP") {
        request.url = "http://" + quiet + "/";
    } else if (setting == "broken") {
        request.url = service.url() + "/zalvo_dashboard_release/archive/master.zip";
    }
    HttpClient client;
    const HttpResult result = client.send(request);
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, kind);
    QCOMPARE(result.error->unreachable, unreachable);
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
