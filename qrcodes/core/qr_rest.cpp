/*
 * Builds and sends the two REST calls, creating a code and querying its status, through
 * platform::HttpClient. Both calls check the token before any network traffic. They pick the proxy
 * for the final URL. They decode the body with decodeJson, which also accepts bare scalars.
 * createQrCodeRequest reports raw status and body for the caller to judge. queryStatus sorts every
 * outcome into a row error, an answer or a failure that ends the whole refresh.
 */
#include "qrcodes/core/qr_rest.h"

#include "platform/diagnostic_line.h"
#include "platform/http_error_text.h"
#include "platform/secret_mask.h"
#include "qrcodes/core/rest_json.h"

#include <QJsonObject>
#include <QUrl>

namespace qrcodes {

namespace {

// A token with control characters would smuggle extra header lines into the request.
std::optional<QByteArray> bearer(const QString& token) {
    // Rejects C0 control characters and DEL. For example, "abc\r\nX: y" gives no header at all, so
    // no request is sent.
    for (const QChar c : token) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    }
    return "Bearer " + token.toUtf8();
}

const QString kInvalidToken = QStringLiteral("Das Token enthält unzulässige Zeichen.");

std::optional<QString> textMember(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

QByteArray creationBody(const QString& qrUuid) {
    // The UUID is escaped to pure ASCII, so quotes or non-ASCII characters in it cannot break the
    // fixed JSON text around it.
    return R"({"data": {"QRCode": ")" + jsonAsciiEscape(qrUuid) + R"(", "Status": "g\u00fcltig"}})";
}

CreationResult createQrCodeRequest(platform::HttpClient& client, const QString& apiUrl,
                                   const platform::Proxies& proxies, const QString& token,
                                   const QString& qrUuid) {
    CreationResult result;
    const std::optional<QByteArray> authorization = bearer(token);
    // An unusable token is reported as an Other HTTP error, the same way as a transport failure,
    // and status stays 0.
    if (!authorization) {
        result.error = platform::HttpError{platform::HttpErrorKind::Other, kInvalidToken};
        return result;
    }
    platform::HttpRequest request("POST", apiUrl + "/api/qr-codes");
    request.headers = {{"Authorization", *authorization}, {"Content-Type", "application/json"}};
    request.body = creationBody(qrUuid);
    request.proxy = proxies.forUrl(request.url);

    const platform::HttpResult answer = client.send(request);
    // On a transport error only `error` is set; status, body and createdAt stay at their defaults.
    if (answer.error) {
        result.error = answer.error;
        return result;
    }
    result.status = answer.response.status;
    result.body = answer.response.body;
    const std::optional<QJsonValue> json = decodeJson(result.body);
    result.bodyIsJson = json.has_value();
    // A non-200 status or a non-JSON body still keeps status and body, so the caller can show the
    // refusal.
    if (result.status != 200 || !json)
        return result;
    // QJsonValue::toObject gives an empty object for any non-object, so a missing or wrong level
    // falls through to an undefined createdAt instead of failing.
    const QJsonValue createdAt =
        json->toObject().value("data").toObject().value("attributes").toObject().value("createdAt");
    // An empty createdAt string counts as absent.
    if (createdAt.isString() && !createdAt.toString().isEmpty())
        result.createdAt = createdAt.toString();
    return result;
}

StatusQueryResult queryStatus(platform::HttpClient& client, const QString& apiUrl,
                              const platform::Proxies& proxies, const QString& token,
                              const QString& qrUuid, std::chrono::milliseconds totalTimeout) {
    StatusQueryResult result;
    const std::optional<QByteArray> authorization = bearer(token);
    if (!authorization) {
        result.requestError = kInvalidToken;
        return result;
    }
    // The stored UUID goes into the path as it stands; only characters a URL cannot carry are
    // escaped (none in a real UUID).
    const QString url = apiUrl + "/api/qr-codes/find-by-qrcode/" +
                        QString::fromLatin1(QUrl::toPercentEncoding(qrUuid, "!#$&'()*+,/:;=?@[]~"));
    platform::HttpRequest request("GET", url);
    request.headers = {{"Authorization", *authorization}};
    request.proxy = proxies.forUrl(url);
    request.totalTimeout = totalTimeout;

    const platform::HttpResult answer = client.send(request);
    // The raw error text goes only to the diagnostic line, with the token masked. The row error
    // carries the German text built from the error kind and URL.
    if (answer.error) {
        // libcurl's own words go to the diagnostic line; the user reads what happened in German.
        platform::printDiagnostic(QStringLiteral("Anfragefehler: ") +
                                  platform::maskSecrets(answer.error->message, {token}));
        result.requestError = platform::httpErrorText(answer.error->kind, url);
        result.unreachable = answer.error->unreachable;
        return result;
    }
    const long status = answer.response.status;
    // Only 400 to 599 count as HTTP errors; a 200 or a 3xx answer goes on to JSON decoding.
    if (status >= 400 && status <= 599) {
        result.requestError = QString("HTTP-Fehler %1 für %2").arg(status).arg(url);
        return result;
    }
    const std::optional<QJsonValue> json = decodeJson(answer.response.body);
    if (!json) {
        result.requestError = QStringLiteral("Die Antwort ist kein JSON.");
        return result;
    }
    // The checks run outermost first, so the first missing level names the failure. A body that is
    // JSON but not an object yields an empty object, and so "ohne data".
    const QJsonValue data = json->toObject().value("data");
    if (!data.isObject()) {
        result.outerFailure = QStringLiteral("Antwort ohne \"data\"");
        return result;
    }
    const QJsonValue attributes = data.toObject().value("attributes");
    if (!attributes.isObject()) {
        result.outerFailure = QStringLiteral("Antwort ohne \"data.attributes\"");
        return result;
    }
    const std::optional<QString> answerStatus = textMember(attributes.toObject(), "Status");
    if (!answerStatus) {
        result.outerFailure = QStringLiteral("Antwort ohne Text in \"data.attributes.Status\"");
        return result;
    }
    // textMember treats null or non-text the same as missing. A null updatedAt is therefore
    // absent: an outer failure for the used status, "" for any other status.
    const std::optional<QString> updatedAt = textMember(attributes.toObject(), "updatedAt");
    if (isUsedStatus(*answerStatus) && !updatedAt) {
        result.outerFailure = QStringLiteral("Antwort ohne \"data.attributes.updatedAt\"");
        return result;
    }
    result.answer = StatusAnswer{*answerStatus, updatedAt.value_or(QString())};
    return result;
}

} // namespace qrcodes
