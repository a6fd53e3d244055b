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
    void get_returns_status_headers_and_body();
    void post_sends_headers_and_body_exactly();
    void error_status_is_an_answer_not_an_error();
    void connection_is_reused();
    void exceeded_bound_is_a_timeout();
    void refused_connection_is_a_connection_error();
    void empty_proxy_connects_directly_despite_environment();
    void configured_proxy_is_used();
    void broken_body_is_a_connection_error();
    void stream_delivers_head_then_pieces();
    void stream_without_content_length();
    void stream_abort_from_callback();
    void proxy_for_url_data();
    void proxy_for_url();
};

void TestHttpClient::get_returns_status_headers_and_body() {
    fake::FakeService service;
    service.setLatestTag("1.4.1");
    HttpClient client;
    const HttpResult result = client.send(
        {"GET", service.url() + "/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest"});
    QVERIFY(result.ok());
    QCOMPARE(result.response.status, 200);
    QCOMPARE(result.response.header("content-type"), QByteArray("application/json"));
    QVERIFY(result.response.body.contains("\"tag_name\":\"1.4.1\""));
    QCOMPARE(result.response.header("Content-Length"),
             QByteArray::number(result.response.body.size()));
}

void TestHttpClient::post_sends_headers_and_body_exactly() {
    fake::FakeService service;
    HttpClient client;
    HttpRequest request{"POST", service.url() + "/api/auth/local"};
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
    QCOMPARE(seen[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(!seen[0].header("Expect"));
    QVERIFY(!seen[0].header("Authorization"));
}

void TestHttpClient::error_status_is_an_answer_not_an_error() {
    fake::FakeService service;
    HttpClient client;
    const HttpResult result =
        client.send({"GET", service.url() + "/api/qr-codes/find-by-qrcode/unknown"});
    QVERIFY(result.ok());
    QCOMPARE(result.response.status, 401); // no token
    QVERIFY(result.response.body.contains("UnauthorizedError"));
}

void TestHttpClient::connection_is_reused() {
    fake::FakeService service;
    HttpClient client;
    for (int i = 0; i < 3; ++i)
        QVERIFY(client.send({"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"}).ok());
    QVERIFY(client.send({"POST", service.url() + "/api/qr-codes"}).ok());
    const QList<fake::RecordedRequest> seen = service.requests();
    QCOMPARE(seen.size(), 4);
    for (const fake::RecordedRequest& request : seen)
        QCOMPARE(request.remotePort, seen[0].remotePort);
}

void TestHttpClient::exceeded_bound_is_a_timeout() {
    fake::FakeService service;
    service.overrideEndpoint(fake::Endpoint::FindQr, fake::Override::delayed(5s));
    HttpClient client;
    HttpRequest request{"GET", service.url() + "/api/qr-codes/find-by-qrcode/x"};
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

void TestHttpClient::refused_connection_is_a_connection_error() {
    int port = 0;
    {
        fake::FakeService closed;
        port = closed.port();
    }
    HttpClient client;
    const HttpResult result = client.send({"GET", QString("http://127.0.0.1:%1/").arg(port)});
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Connection);
    QVERIFY(!result.error->message.isEmpty());
}

void TestHttpClient::empty_proxy_connects_directly_despite_environment() {
    fake::FakeService service;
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

void TestHttpClient::configured_proxy_is_used() {
    fake::FakeService service;
    int deadPort = 0;
    {
        fake::FakeService closed;
        deadPort = closed.port();
    }
    HttpClient client;
    HttpRequest request{"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"};
    request.proxy = QString("http://127.0.0.1:%1").arg(deadPort);
    const HttpResult result = client.send(request);
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Connection);
    QCOMPARE(service.requests().size(), 0);
}

void TestHttpClient::broken_body_is_a_connection_error() {
    fake::FakeService service;
    service.setArchive(QByteArray(10000, 'z'));
    service.overrideEndpoint(fake::Endpoint::Archive, fake::Override::broken());
    HttpClient client;
    const HttpResult result =
        client.send({"GET", service.url() + "/zalvo_dashboard_release/archive/master.zip"});
    QVERIFY(!result.ok());
    QCOMPARE(result.error->kind, HttpErrorKind::Connection);
}

void TestHttpClient::stream_delivers_head_then_pieces() {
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
    QVERIFY(result.response.body.isEmpty());
}

void TestHttpClient::stream_without_content_length() {
    fake::FakeService service;
    service.setArchive(QByteArray(9000, 'a'), false);
    HttpClient client;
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

void TestHttpClient::stream_abort_from_callback() {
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

void TestHttpClient::proxy_for_url_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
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

void TestHttpClient::proxy_for_url() {
    QFETCH(QString, url);
    QFETCH(QString, expected);
    const Proxies proxies{"H", "S"};
    QCOMPARE(proxies.forUrl(url), expected);
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
