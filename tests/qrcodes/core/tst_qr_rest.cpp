/*
 * Drives createQrCodeRequest, creationBody, queryStatus and queryEveryStatus against a
 * fake::FakeService on localhost. The fake records every request and can override an endpoint's
 * status, body or delay. init gives each test a fresh service that accepts kToken and a fresh
 * HttpClient, and cleanup destroys the client before the service. The tests pin down the exact
 * method, path, headers and JSON body of each request. They also fix how each status and body
 * shape maps to an answer, a request error or an outer failure, and when a sweep over register
 * rows goes on asking after a row fails.
 */
#include "qrcodes/core/qr_rest.h"
#include "qrcodes/core/status_sweep.h"
#include "support/fake_service.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
const QString kToken = "tok-123";
const QString kUuid = "0b4e3c1a-9f2d-4c7e-8a51-3d2f6b7c8e90";
} // namespace

// The QR creation request and the status query against the fake service: exact requests, every
// status branch and every way an answer can fall short.
class TestQrRest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void creationRequestIsExact();
    void creationBodyEscapesToAscii_data();
    void creationBodyEscapesToAscii();
    void creationNeedsStatus200();
    void createdAtAbsent_data();
    void createdAtAbsent();
    void trailingSlashInApiAddressIsKept();
    void statusQueryIsExact();
    void statusAnswers_data();
    void statusAnswers();
    void unreachableServiceIsARequestError();
    void exceededBoundIsARequestError();
    void tokenWithLineBreakSendsNothing();
    void sweepStopsAskingWhenNoConnectionComesAbout();
    void slowAnswerFailsItsOwnRowOnly();
    void sweepAsksOnAfterAnErrorStatus();
    void proxyAnsweringForAnUnreachableServiceFailsEachRow();

private:
    std::unique_ptr<fake::FakeService> m_service;
    std::unique_ptr<platform::HttpClient> m_clientHolder;
    // Non-owning alias of m_clientHolder, which owns the client so cleanup can destroy it before
    // the service.
    platform::HttpClient* m_client = nullptr;
};

void TestQrRest::init() {
    m_service = std::make_unique<fake::FakeService>();
    // Only this token is accepted; the wrongToken case below shows the fake answering 401 to any
    // other.
    m_service->addToken(kToken);
    m_clientHolder = std::make_unique<platform::HttpClient>();
    m_client = m_clientHolder.get();
}

void TestQrRest::cleanup() {
    m_clientHolder.reset(); // closes the kept-alive connection before the fake stops
    m_service.reset();
}

void TestQrRest::creationRequestIsExact() {
    const qrcodes::CreationResult result =
        qrcodes::createQrCodeRequest(*m_client, m_service->url(), {}, kToken, kUuid);
    QVERIFY(result.accepted());
    const QList<fake::RecordedRequest> seen = m_service->requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].method, QByteArray("POST"));
    QCOMPARE(seen[0].path, QByteArray("/api/qr-codes"));
    QCOMPARE(seen[0].header("Authorization"), QByteArray("Bearer tok-123"));
    QCOMPARE(seen[0].header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(seen[0].body, QByteArray("{\"data\": {\"QRCode\": \"") + kUuid.toLatin1() +
                               "\", \"Status\": \"g\\u00fcltig\"}}");
    // createdAt is read from the service's answer, so it equals the value the fake stored for the
    // new code.
    QCOMPARE(result.createdAt, m_service->code(kUuid)->createdAt);
    QCOMPARE(m_service->code(kUuid)->status, QString("gültig"));
}

void TestQrRest::creationBodyEscapesToAscii_data() {
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("quote and backslash") << "a\"b\\c" << QByteArray("a\\\"b\\\\c");
    QTest::newRow("controls") << "\n\t\x01" << QByteArray("\\n\\t\\u0001");
    QTest::newRow("umlaut and DEL") << "ü\x7f" << QByteArray("\\u00fc\\u007f");
    QTest::newRow("beyond BMP") << QString::fromUtf8("\xf0\x9f\x98\x80")
                                << QByteArray("\\ud83d\\ude00");
}

void TestQrRest::creationBodyEscapesToAscii() {
    QFETCH(QString, uuid);
    QFETCH(QByteArray, escaped);
    QCOMPARE(qrcodes::creationBody(uuid),
             "{\"data\": {\"QRCode\": \"" + escaped + "\", \"Status\": \"g\\u00fcltig\"}}");
}

void TestQrRest::creationNeedsStatus200() {
    const QByteArray complete =
        "{\"data\":{\"attributes\":{\"createdAt\":\"2024-01-02T03:04:05.678Z\"}}}";
    // Status 201 with a complete body is still refused, because only 200 counts as accepted; since
    // an answer did arrive, status and body are kept and no error is set.
    m_service->overrideEndpoint(fake::Endpoint::CreateQr,
                                fake::Override::withStatus(201, complete));
    const qrcodes::CreationResult refused =
        qrcodes::createQrCodeRequest(*m_client, m_service->url(), {}, kToken, kUuid);
    QVERIFY(!refused.error);
    QVERIFY(!refused.accepted());
    QCOMPARE(refused.status, 201);
    QCOMPARE(refused.body, complete);
    // No createdAt is read from a refused answer, even though the body has one.
    QVERIFY(!refused.createdAt);

    m_service->overrideEndpoint(fake::Endpoint::CreateQr,
                                fake::Override::withStatus(200, complete));
    const qrcodes::CreationResult accepted =
        qrcodes::createQrCodeRequest(*m_client, m_service->url(), {}, kToken, kUuid);
    QVERIFY(accepted.accepted());
    QCOMPARE(accepted.createdAt, QString("2024-01-02T03:04:05.678Z"));

    // With the overrides cleared, the fake checks the token again.
    m_service->clearOverrides();
    const qrcodes::CreationResult wrongToken =
        qrcodes::createQrCodeRequest(*m_client, m_service->url(), {}, "other", kUuid);
    QCOMPARE(wrongToken.status, 401);
    QVERIFY(wrongToken.body.contains("UnauthorizedError"));
}

void TestQrRest::createdAtAbsent_data() {
    QTest::addColumn<QByteArray>("body");
    // Every shape in which data.attributes.createdAt is not a non-empty string leaves createdAt
    // unset; the json column says whether the body still parsed as JSON.
    QTest::addColumn<bool>("json");
    QTest::newRow("empty object") << QByteArray("{}") << true;
    QTest::newRow("data null") << QByteArray("{\"data\": null}") << true;
    QTest::newRow("data array") << QByteArray("{\"data\": []}") << true;
    QTest::newRow("no attributes") << QByteArray("{\"data\": {}}") << true;
    QTest::newRow("attributes text") << QByteArray("{\"data\": {\"attributes\": \"x\"}}") << true;
    QTest::newRow("no createdAt") << QByteArray("{\"data\": {\"attributes\": {}}}") << true;
    QTest::newRow("createdAt null")
        << QByteArray("{\"data\": {\"attributes\": {\"createdAt\": null}}}") << true;
    QTest::newRow("createdAt empty")
        << QByteArray("{\"data\": {\"attributes\": {\"createdAt\": \"\"}}}") << true;
    QTest::newRow("createdAt number")
        << QByteArray("{\"data\": {\"attributes\": {\"createdAt\": 5}}}") << true;
    QTest::newRow("top-level array") << QByteArray("[1]") << true;
    QTest::newRow("top-level string") << QByteArray("\"x\"") << true;
    QTest::newRow("not JSON") << QByteArray("<html>") << false;
    QTest::newRow("empty body") << QByteArray() << false;
}

void TestQrRest::createdAtAbsent() {
    QFETCH(QByteArray, body);
    QFETCH(bool, json);
    m_service->overrideEndpoint(fake::Endpoint::CreateQr, fake::Override::withStatus(200, body));
    const qrcodes::CreationResult result =
        qrcodes::createQrCodeRequest(*m_client, m_service->url(), {}, kToken, kUuid);
    // Status 200 alone decides acceptance; a missing createdAt does not turn an accepted creation
    // into a refusal.
    QVERIFY(result.accepted());
    QVERIFY(!result.createdAt);
    QCOMPARE(result.bodyIsJson, json);
    QCOMPARE(result.body, body);
}

void TestQrRest::trailingSlashInApiAddressIsKept() {
    // The base address is joined to the path without trimming, so a trailing slash shows up as a
    // doubled slash in both request paths.
    qrcodes::createQrCodeRequest(*m_client, m_service->url() + "/", {}, kToken, kUuid);
    qrcodes::queryStatus(*m_client, m_service->url() + "/", {}, kToken, kUuid);
    const QList<fake::RecordedRequest> seen = m_service->requests();
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].path, QByteArray("//api/qr-codes"));
    QCOMPARE(seen[1].path, "//api/qr-codes/find-by-qrcode/" + kUuid.toLatin1());
}

void TestQrRest::statusQueryIsExact() {
    // The third field is what answers report as updatedAt, as slowAnswerFailsItsOwnRowOnly shows;
    // only the status is checked here.
    m_service->setCode(kUuid, {"gültig", "2024-01-01T00:00:00.000Z", "2024-01-01T00:00:00.000Z"});
    const qrcodes::StatusQueryResult result =
        qrcodes::queryStatus(*m_client, m_service->url(), {}, kToken, kUuid);
    QVERIFY(result.answer);
    QCOMPARE(result.answer->status, QString("gültig"));
    const QList<fake::RecordedRequest> seen = m_service->requests();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].method, QByteArray("GET"));
    QCOMPARE(seen[0].path, "/api/qr-codes/find-by-qrcode/" + kUuid.toLatin1());
    QCOMPARE(seen[0].header("Authorization"), QByteArray("Bearer tok-123"));
    QVERIFY(seen[0].body.isEmpty());
    // The GET carries no body and therefore no Content-Type header.
    QVERIFY(!seen[0].header("Content-Type"));
}

void TestQrRest::statusAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("outcome"); // "answer:<Status>|<updatedAt>", "request", "outer"
    // Wraps the given members in data.attributes next to an id, the shape a full answer has.
    const auto attributes = [](const QByteArray& inner) {
        return "{\"data\": {\"id\": 1, \"attributes\": {" + inner + "}}}";
    };
    QTest::newRow("valid") << 200 << attributes("\"Status\": \"gültig\", \"updatedAt\": \"u1\"")
                           << "answer:gültig|u1";
    QTest::newRow("used") << 200 << attributes("\"Status\": \"Verwendet\", \"updatedAt\": \"u2\"")
                          << "answer:Verwendet|u2";
    // updatedAt is required only for a form of verwendet, in any letter case; for other statuses
    // its absence gives an answer with an empty updatedAt.
    QTest::newRow("not used needs no updatedAt")
        << 200 << attributes("\"Status\": \"ungültig\"") << "answer:ungültig|";
    QTest::newRow("used without updatedAt")
        << 200 << attributes("\"Status\": \"verwendet\"") << "outer";
    QTest::newRow("used with null updatedAt")
        << 200 << attributes("\"Status\": \"VERWENDET\", \"updatedAt\": null") << "outer";
    QTest::newRow("no data") << 200 << QByteArray("{\"meta\": {}}") << "outer";
    QTest::newRow("data null") << 200 << QByteArray("{\"data\": null}") << "outer";
    QTest::newRow("no attributes") << 200 << QByteArray("{\"data\": {\"id\": 1}}") << "outer";
    QTest::newRow("Status null") << 200 << attributes("\"Status\": null") << "outer";
    QTest::newRow("Status number") << 200 << attributes("\"Status\": 3") << "outer";
    QTest::newRow("top-level array") << 200 << QByteArray("[]") << "outer";
    // A body that is not JSON is a request error, while parsed JSON of the wrong shape is an outer
    // failure.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "request";
    // Error statuses count as request errors whatever their body holds.
    QTest::newRow("404") << 404 << QByteArray("{\"data\": null}") << "request";
    QTest::newRow("400") << 400 << QByteArray("{}") << "request";
    QTest::newRow("599") << 599 << QByteArray("{}") << "request";
    // Without a Location header a 302 is not followed, and its body is read as an answer just as a
    // 200 body would be.
    QTest::newRow("302 is no redirect without Location")
        << 302 << attributes("\"Status\": \"gültig\"") << "answer:gültig|";
}

void TestQrRest::statusAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, outcome);
    m_service->overrideEndpoint(fake::Endpoint::FindQr, fake::Override::withStatus(status, body));
    const qrcodes::StatusQueryResult result =
        qrcodes::queryStatus(*m_client, m_service->url(), {}, kToken, kUuid);
    // Exactly one of the three outcomes is set, for every row.
    QCOMPARE(int(bool(result.answer)) + int(bool(result.requestError)) +
                 int(bool(result.outerFailure)),
             1);
    if (outcome.startsWith("answer:")) {
        QVERIFY(result.answer);
        QCOMPARE(result.answer->status + "|" + result.answer->updatedAt, outcome.mid(7));
    } else if (outcome == "request") {
        QVERIFY(result.requestError);
        // The request error text must never contain the token.
        QVERIFY(!result.requestError->contains(kToken));
    } else {
        QVERIFY(result.outerFailure);
    }
}

void TestQrRest::unreachableServiceIsARequestError() {
    int port = 0;
    {
        fake::FakeService closed;
        // Once the scope ends the fake is gone, leaving a local port on which nothing listens.
        port = closed.port();
    }
    const QString url = QString("http://127.0.0.1:%1").arg(port);
    const qrcodes::StatusQueryResult query =
        qrcodes::queryStatus(*m_client, url, {}, kToken, kUuid);
    // The message names the host taken from the address.
    QCOMPARE(query.requestError, QStringLiteral("Keine Verbindung zu 127.0.0.1."));
    const qrcodes::CreationResult creation =
        qrcodes::createQrCodeRequest(*m_client, url, {}, kToken, kUuid);
    QVERIFY(creation.error);
    // Creation reports the same failure as a structured error of kind Connection rather than as a
    // message.
    QCOMPARE(creation.error->kind, platform::HttpErrorKind::Connection);
    QVERIFY(!creation.accepted());
}

void TestQrRest::exceededBoundIsARequestError() {
    m_service->overrideEndpoint(fake::Endpoint::FindQr, fake::Override::delayed(5s));
    const qrcodes::StatusQueryResult result =
        qrcodes::queryStatus(*m_client, m_service->url(), {}, kToken, kUuid, 200ms);
    QVERIFY(result.requestError);
    QCOMPARE(result.requestError, QStringLiteral("Der Dienst hat nicht rechtzeitig geantwortet."));
}

void TestQrRest::tokenWithLineBreakSendsNothing() {
    const QString token = "tok\r\nX-Injected: 1";
    // A line break in the token is refused before anything is sent, so the fake records no request
    // from either call.
    QVERIFY(qrcodes::queryStatus(*m_client, m_service->url(), {}, token, kUuid).requestError);
    QVERIFY(qrcodes::createQrCodeRequest(*m_client, m_service->url(), {}, token, kUuid).error);
    QCOMPARE(m_service->requests().size(), 0);
}

namespace {

// Builds register rows with only UUID, UseDate and Status, each code carrying status gültig and
// the no-date placeholder.
QList<qrcodes::RegisterRow> registerRows(const QStringList& codes) {
    QList<qrcodes::RegisterRow> rows;
    for (const QString& code : codes)
        rows.append(
            {{"UUID", code}, {"UseDate", "kein Aktualisierungsdatum"}, {"Status", "gültig"}});
    return rows;
}

} // namespace

void TestQrRest::sweepStopsAskingWhenNoConnectionComesAbout() {
    // The service accepts the connection but never completes the TLS handshake: no request goes
    // out, and every further row would wait just as long.
    fake::SilentServer silent;
    QList<QPair<QString, QString>> errors;
    const qrcodes::StatusSweep sweep = qrcodes::queryEveryStatus(
        QString("https://127.0.0.1:%1").arg(silent.port()), {}, kToken,
        registerRows({"a", "b", "c"}),
        [&](const QString& code, const QString& error) {
            // The callback receives each failed row's code and its error message.
            errors.append({code, error});
        },
        300ms);
    // A single connection is made. The first row times out before any connection comes about, and
    // the remaining rows then fail with the same message without being asked.
    QCOMPARE(silent.connections(), 1);
    const QString timeout = "Der Dienst hat nicht rechtzeitig geantwortet.";
    QCOMPARE(errors,
             (QList<QPair<QString, QString>>{{"a", timeout}, {"b", timeout}, {"c", timeout}}));
    QVERIFY(sweep.answers.isEmpty());
}

void TestQrRest::slowAnswerFailsItsOwnRowOnly() {
    // The service is there but slow for one code: that row fails, the others are asked.
    m_service->setCode("a", {"gültig", "2026-01-01T00:00:00.000Z", "2026-01-01T00:00:00.000Z"});
    m_service->setCode("c", {"Verwendet", "2026-01-01T00:00:00.000Z", "2026-02-02T00:00:00.000Z"});
    // Only b's path is delayed, well beyond the 300 ms bound given to the sweep.
    m_service->overridePath("/api/qr-codes/find-by-qrcode/b", fake::Override::delayed(3s));
    QList<QPair<QString, QString>> errors;
    const qrcodes::StatusSweep sweep = qrcodes::queryEveryStatus(
        m_service->url(), {}, kToken, registerRows({"a", "b", "c"}),
        [&](const QString& code, const QString& error) {
            errors.append({code, error});
        },
        300ms);
    QCOMPARE(errors, (QList<QPair<QString, QString>>{
                         {"b", "Der Dienst hat nicht rechtzeitig geantwortet."}}));
    // All three codes are asked, so a timeout on an established service fails only its own row,
    // unlike the silent server case.
    QCOMPARE(m_service->requestsTo("/api/qr-codes/find-by-qrcode/").size(), 3);
    QCOMPARE(sweep.answers.value("a").status, QString("gültig"));
    QCOMPARE(sweep.answers.value("c").status, QString("Verwendet"));
    QCOMPARE(sweep.answers.value("c").updatedAt, QString("2026-02-02T00:00:00.000Z"));
}

void TestQrRest::sweepAsksOnAfterAnErrorStatus() {
    // An answer, even a refusal, shows the service is there: the next row is asked.
    m_service->setCode("b", {"Verwendet", "2026-01-01T00:00:00.000Z", "2026-02-02T00:00:00.000Z"});
    QStringList failed;
    const qrcodes::StatusSweep sweep = qrcodes::queryEveryStatus(
        m_service->url(), {}, kToken, registerRows({"a", "b"}),
        [&](const QString& code, const QString&) { failed.append(code); });
    QCOMPARE(failed, QStringList({"a"}));
    QCOMPARE(sweep.answers.value("b").status, QString("Verwendet"));
}

void TestQrRest::proxyAnsweringForAnUnreachableServiceFailsEachRow() {
    // A plain HTTP proxy that cannot reach the service answers 502 itself. libcurl sees an answer
    // like any other; whether the proxy or the service sent it cannot be told for sure, so each
    // row is asked and fails on its own.
    int deadPort = 0;
    {
        fake::FakeService closed;
        deadPort = closed.port();
    }
    // The proxy forwards to the closed port, so it can never reach a service and answers each
    // request itself.
    fake::FakeProxy proxy(QString("http://127.0.0.1:%1").arg(deadPort));
    QStringList failed;
    // The .invalid address never resolves; each request goes through the proxy passed as the proxy
    // setting.
    qrcodes::queryEveryStatus("http://service.invalid", {proxy.url(), {}}, kToken,
                              registerRows({"a", "b"}),
                              [&](const QString& code, const QString&) { failed.append(code); });
    QCOMPARE(failed, QStringList({"a", "b"}));
    // Both rows reached the proxy, so the sweep did not stop after the first failed row.
    QCOMPARE(proxy.targets().size(), 2);
}

QTEST_GUILESS_MAIN(TestQrRest)
#include "tst_qr_rest.moc"
