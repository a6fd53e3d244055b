/*
 * Fetches the release server's latest-release answer through the given HttpClient, pulls its
 * tag_name out of the JSON and offers it only when it sorts after the installed version.
 * tagFromAnswer separates a JSON syntax error, whose text comes from Qt's parser, from a
 * well-formed answer without a string tag, so the caller reports either under one prefix.
 */
#include "app/update/update_check.h"

#include "platform/http_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace update {
namespace {

// The tag of a 200 answer, or the reason why the answer carries none.
struct TagOrError {
    std::optional<QString> tag;
    QString error;
};

TagOrError tagFromAnswer(const QByteArray& body) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, parseError.errorString()};
    const QJsonValue tag = document.object().value(QStringLiteral("tag_name"));
    // An answer that parses but is an array, or whose tag_name is missing or not a string, ends
    // here; object() on a non-object document is empty, so reading the tag first does no harm.
    if (!document.isObject() || !tag.isString())
        return {std::nullopt, QStringLiteral("Antwort ohne tag_name")};
    return {tag.toString(), {}};
}

} // namespace

bool sortsAfter(const QString& latest, const QString& installed) {
    // Compared as code points, not UTF-16 units, so characters beyond the BMP order by their code.
    return latest.toUcs4() > installed.toUcs4();
}

std::optional<QString> check_for_updates(platform::HttpClient& client, const QString& baseUrl,
                                         const std::optional<QString>& installedVersion,
                                         const platform::DiagnosticSink& say,
                                         std::chrono::milliseconds bound) {
    if (!installedVersion)
        return std::nullopt;

    platform::HttpRequest request;
    request.url = baseUrl + QLatin1String(kLatestReleasePath);
    request.systemProxy = true;
    request.connectTimeout = bound;
    request.totalTimeout = bound;

    const platform::HttpResult result = client.send(request);
    const QString failure = QStringLiteral("Fehler beim Überprüfen auf Updates: ");
    if (!result.ok()) {
        say(failure + result.error->message);
        return std::nullopt;
    }
    // A non-200 status, such as 404, counts as no update and is not reported, unlike a failed
    // request.
    if (result.response.status != 200)
        return std::nullopt;

    const TagOrError answer = tagFromAnswer(result.response.body);
    if (!answer.tag) {
        say(failure + answer.error);
        return std::nullopt;
    }
    say(QStringLiteral("Aktuelle Version: ") + *installedVersion);
    say(QStringLiteral("Update Version: ") + *answer.tag);
    // An equal tag is not offered: "1.0.0" against "1.0.0" returns nothing.
    if (!sortsAfter(*answer.tag, *installedVersion))
        return std::nullopt;
    return answer.tag;
}

} // namespace update
