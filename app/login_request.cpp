/*
 * Builds the login POST and turns the HTTP result into an Outcome. buildRequest checks the
 * configured base URL joined with the fixed path, then attaches the form body and the proxy for
 * that URL. interpret maps, in this order, transport errors, a non-200 status, unparsable JSON and
 * a missing jwt to a user message plus diagnostic lines. Only a 200 answer with a non-empty jwt
 * string gives a Session. The password is masked in every diagnostic text taken from the error or
 * the body.
 */
#include "app/login_request.h"

#include "platform/answer_excerpt.h"
#include "platform/secret_mask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace login {

// Percent-encoding keeps a '&' or '=' in a field from splitting the form; for example, "a&b"
// becomes "a%26b".
QByteArray formBody(const QString& username, const QString& password) {
    return "identifier=" + QUrl::toPercentEncoding(username) +
           "&password=" + QUrl::toPercentEncoding(password);
}

std::optional<platform::HttpRequest> buildRequest(const QString& apiUrl,
                                                  const platform::Proxies& proxies,
                                                  const QString& username,
                                                  const QString& password) {
    // kPath is appended as it stands, so a base URL ending in "/" gives "//api/auth/local"; the
    // check below runs on the joined URL.
    const QString url = apiUrl + QLatin1String(kPath);
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return std::nullopt;
    platform::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    request.body = formBody(username, password);
    // The proxy is chosen from the full URL, so http and https URLs can use different proxies.
    request.proxy = proxies.forUrl(url);
    return request;
}

namespace {

Outcome failure(QString message, QStringList diagnostics) {
    return Outcome{std::nullopt, std::move(message), std::move(diagnostics)};
}

// A missing key or a non-string value gives an empty string; for example, a numeric telephone
// reads as "".
QString textField(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// The transport's text is masked once, up front. A timeout logs a fixed line without the detail.
// Other falls through to kRequestFailed.
Outcome transportFailure(const platform::HttpError& error, const QString& password) {
    const QString detail = platform::maskSecrets(error.message, {password});
    switch (error.kind) {
    case platform::HttpErrorKind::Timeout:
        return failure(messages::kTimeout, {QStringLiteral("Netzwerk-Timeout aufgetreten")});
    case platform::HttpErrorKind::Connection:
        return failure(messages::kNoConnection, {"Verbindungsfehler: " + detail});
    case platform::HttpErrorKind::Tls:
        return failure(messages::kTls, {"TLS-Fehler: " + detail});
    case platform::HttpErrorKind::TooLarge:
        return failure(messages::kUndecodable, {detail});
    case platform::HttpErrorKind::Other:
        break;
    }
    return failure(messages::kRequestFailed, {"Anfragefehler: " + detail});
}

} // namespace

Outcome interpret(const platform::HttpResult& result, const QString& password) {
    if (result.error)
        return transportFailure(*result.error, password);
    const platform::HttpResponse& response = result.response;
    // An error page may echo the form body (percent-encoded) or the fields (JSON-escaped).
    const QString bodyText = platform::answerExcerpt(QString::fromUtf8(response.body), {password});
    // Only 200 succeeds; 201 or 400, for example, gives kRefused with the status number and the
    // excerpt.
    if (response.status != 200)
        return failure(
            messages::kRefused,
            {"Error: Received status code " + QString::number(response.status), bodyText});

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(messages::kUndecodable,
                       {QStringLiteral("Failed to decode JSON from response."), bodyText});
    // For a JSON array, object() is empty, so the token is empty too; both cases end in kNoToken.
    const QJsonObject answer = document.object();
    const QString token = textField(answer, "jwt");
    if (!document.isObject() || token.isEmpty())
        return failure(messages::kNoToken,
                       {QStringLiteral("Die Antwort enthält kein Token (jwt).")});

    // A missing or non-object "user" gives an empty object: the names are empty, but the login
    // still succeeds.
    const QJsonObject user = answer.value(QLatin1String("user")).toObject();
    return Outcome{Session{token, textField(user, "firstname"), textField(user, "lastname"),
                           textField(user, "telephone")},
                   QString(),
                   {}};
}

} // namespace login
