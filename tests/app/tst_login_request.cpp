/*
 * Tests how a login request is built and how its answer is read. Form bodies are compared byte for
 * byte, request URLs and proxies are checked per scheme, and answers are interpreted from
 * hand-made results or from a fake service that echoes the sent form, always checking that no
 * token or password reaches the diagnostics.
 */
#include "app/login_request.h"
#include "platform/http_client.h"
#include "support/fake_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

class LoginRequestTest : public QObject {
    Q_OBJECT

private slots:
    void formBody_data() {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("plain") << "demo"
                               << "demo" << QByteArray("identifier=demo&password=demo");
        QTest::newRow("empty") << ""
                               << "" << QByteArray("identifier=&password=");
        // Blanks are kept and encoded as %20, not as '+'.
        QTest::newRow("blanks kept")
            << " a b "
            << "  " << QByteArray("identifier=%20a%20b%20&password=%20%20");
        // '+', '&', '=' and '%' are percent-encoded, so a value can neither split the form nor be
        // decoded into something else.
        QTest::newRow("form separators")
            << "a+b&c=d"
            << "%&+" << QByteArray("identifier=a%2Bb%26c%3Dd&password=%25%26%2B");
        // Non-ASCII text is encoded as its UTF-8 bytes, e.g. ü as %C3%BC.
        QTest::newRow("umlauts as UTF-8")
            << "Müßig"
            << "ä" << QByteArray("identifier=M%C3%BC%C3%9Fig&password=%C3%A4");
    }

    void formBody() {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        QCOMPARE(login::formBody(username, password), body);
    }

    void buildRequest_data() {
        QTest::addColumn<QString>("apiUrl");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("proxy");
        // The path /api/auth/local is appended to the base URL, and the proxy is chosen by the
        // URL's scheme.
        QTest::newRow("https") << "https://api.example" << true
                               << "https://api.example/api/auth/local"
                               << "https-proxy";
        QTest::newRow("http") << "http://127.0.0.1:8080" << true
                              << "http://127.0.0.1:8080/api/auth/local"
                              << "http-proxy";
        // A trailing slash is not trimmed, which gives a double slash.
        QTest::newRow("trailing slash kept")
            << "https://api.example/" << true << "https://api.example//api/auth/local"
            << "https-proxy";
        // Without an http or https scheme no request is built.
        QTest::newRow("empty") << "" << false << ""
                               << "";
        QTest::newRow("no scheme") << "api.example" << false << ""
                                   << "";
        QTest::newRow("other scheme") << "ftp://api.example" << false << ""
                                      << "";
    }

    void buildRequest() {
        QFETCH(QString, apiUrl);
        QFETCH(bool, usable);
        QFETCH(QString, url);
        QFETCH(QString, proxy);
        const platform::Proxies proxies{"http-proxy", "https-proxy"};
        const auto request = login::buildRequest(apiUrl, proxies, "u", "p");
        QCOMPARE(request.has_value(), usable);
        if (!request)
            return;
        QCOMPARE(request->method, QByteArray("POST"));
        QCOMPARE(request->url, url);
        QCOMPARE(request->proxy, proxy);
        QCOMPARE(request->body, QByteArray("identifier=u&password=p"));
    }

    // An empty proxy entry for the chosen scheme yields an empty proxy, meaning a direct
    // connection.
    void emptyProxyMeansDirect() {
        const auto request = login::buildRequest("https://api.example",
                                                 platform::Proxies{"http-proxy", ""}, "u", "p");
        QVERIFY(request);
        QCOMPARE(request->proxy, QString());
    }

    // A lastname that is a JSON number reads as empty text, and a successful login gives no
    // diagnostic lines, so the token never reaches them.
    void diagnosticsNeverCarryTheToken() {
        platform::HttpResult result;
        result.response.status = 200;
        result.response.body = R"({"jwt":"secret-token","user":{"firstname":"A","lastname":7}})";
        const login::Outcome outcome = login::interpret(result, "pw");
        QVERIFY(outcome.session);
        QCOMPARE(outcome.session->token, QString("secret-token"));
        QCOMPARE(outcome.session->firstname, QString("A"));
        QCOMPARE(outcome.session->lastname, QString()); // not a text
        QVERIFY(outcome.diagnostics.isEmpty());
    }

    // The percent-encoded password is masked as well as the plain one, and the body line is cut to
    // 2000 characters after masking.
    void refusalBodyIsCutAndHidesThePassword() {
        // An error page that echoes the form: the password in plain and percent-encoded form.
        platform::HttpResult result;
        result.response.status = 400;
        result.response.body =
            "identifier=anna&password=g%C3%A9heim%2B1 / g\xc3\xa9heim+1 " + QByteArray(3000, '.');
        const login::Outcome outcome =
            login::interpret(result, QString::fromUtf8("g\xc3\xa9heim+1"));
        QVERIFY(!outcome.session);
        QCOMPARE(outcome.diagnostics.size(), 2);
        QCOMPARE(outcome.diagnostics[0], QString("Error: Received status code 400"));
        const QString expected = "identifier=anna&password=*** / *** " + QString(3000, '.');
        // The masks shorten the body, so the expected text is cut from the masked string rather
        // than from the raw body.
        QCOMPARE(outcome.diagnostics[1], expected.left(2000));
    }

    // A service that refuses the login and echoes what it was sent, in the form it likes: no
    // trace of the password may reach the diagnostic line with the answer.
    void echoingServiceNeverShowsThePassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("echo");
        // Each password holds characters that the form and JSON encodings write differently.
        const QList<QPair<const char*, QString>> passwords{
            {"quotes and umlaut", QString::fromUtf8("Geheim \"ü\" pw")},
            {"backslash and slash", QStringLiteral("a\\b/c")},
            {"blank", QStringLiteral("zwei Worte")},
            {"umlauts", QString::fromUtf8("Größe äöü")},
            {"control character", QStringLiteral("tab\there")},
            {"beyond the BMP", QString::fromUtf8("Smiley \xf0\x9f\x98\x80")},
        };
        for (const auto& [name, password] : passwords) {
            // Six passwords times three echo forms give 18 rows.
            for (const char* echo : {"form as sent", "JSON in ASCII", "JSON as Qt writes it"})
                QTest::addRow("%s, %s", name, echo) << password << QString(echo);
        }
    }

    void echoingServiceNeverShowsThePassword() {
        QFETCH(QString, password);
        QFETCH(QString, echo);
        // Decodes the password from the sent form and writes it back with Qt's compact JSON
        // writer.
        const auto qtJson = [](const QByteArray& form) {
            const QString sent =
                QUrlQuery(QString::fromLatin1(form)).queryItemValue("password", QUrl::FullyDecoded);
            return QJsonDocument(QJsonObject{{"password", sent}}).toJson(QJsonDocument::Compact);
        };
        std::function<QByteArray(const QByteArray&)> answer = fake::echoFormAsJson;
        // The expected line is the same echo built from a form whose password is already "***".
        QString expected = QString::fromUtf8(fake::echoFormAsJson(login::formBody("anna", "***")));
        if (echo == "form as sent") {
            answer = [](const QByteArray& form) { return form; };
            expected = "identifier=anna&password=***";
        } else if (echo == "JSON as Qt writes it") {
            answer = qtJson;
            expected = R"({"password":"***"})";
        }
        fake::FakeService service;
        service.overrideEndpoint(fake::Endpoint::Login, fake::Override::echoing(400, answer));
        platform::HttpResult result;
        {
            platform::HttpClient client;
            // Empty proxies, so the request goes straight to the fake service.
            result = client.send(*login::buildRequest(service.url(), {}, "anna", password));
        }
        QCOMPARE(result.response.status, 400);
        const login::Outcome outcome = login::interpret(result, password);
        QCOMPARE(outcome.diagnostics.size(), 2);
        // The first line is the status line; the second holds the echoed answer with every form of
        // the password masked.
        QCOMPARE(outcome.diagnostics[1], expected);
    }
};

QTEST_GUILESS_MAIN(LoginRequestTest)
#include "tst_login_request.moc"
