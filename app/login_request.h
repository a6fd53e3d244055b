#pragma once

#include "platform/http_client.h"

#include <QString>
#include <QStringList>

#include <optional>

// The login against the REST service: the request and what its answer means. No Qt objects, no
// files: LoginApp sends the request on a worker and applies the outcome.
namespace login {

inline constexpr auto kPath = "/api/auth/local";

namespace messages {
inline const QString kRefused =
    QStringLiteral("Anmeldung fehlgeschlagen. Bitte überprüfen Sie Ihre Anmeldedaten.");
inline const QString kTimeout =
    QStringLiteral("Netzwerk-Timeout. Bitte überprüfen Sie Ihre Internetverbindung.");
inline const QString kUndecodable =
    QStringLiteral("Ein Fehler ist aufgetreten. Bitte versuchen Sie es erneut.");
inline const QString kNoConnection =
    QStringLiteral("Keine Verbindung zum Server. Bitte überprüfen Sie Ihre Internetverbindung und "
                   "die Einstellungen.");
inline const QString kTls =
    QStringLiteral("Die sichere Verbindung zum Server ist fehlgeschlagen. Bitte überprüfen Sie die "
                   "API URL in den Einstellungen.");
inline const QString kRequestFailed = QStringLiteral(
    "Die Anmeldung konnte nicht gesendet werden. Bitte überprüfen Sie die Einstellungen.");
inline const QString kBadUrl =
    QStringLiteral("Die API URL ist ungültig. Bitte überprüfen Sie die Einstellungen.");
inline const QString kNoToken = QStringLiteral(
    "Die Antwort des Servers enthält kein Anmeldetoken. Bitte versuchen Sie es erneut.");
} // namespace messages

// identifier=<user name>&password=<password>, both percent-encoded exactly as typed.
QByteArray formBody(const QString& username, const QString& password);

// The POST to apiUrl + "/api/auth/local" through the proxy for its scheme; nothing when the URL
// is not an absolute http(s) URL with a host.
std::optional<platform::HttpRequest> buildRequest(const QString& apiUrl,
                                                  const platform::Proxies& proxies,
                                                  const QString& username, const QString& password);

struct Session {
    QString token;
    QString firstname;
    QString lastname;
    QString telephone;
};

// Either a session, or the snackbar text; `diagnostics` are the lines to print either way (never
// the token).
struct Outcome {
    std::optional<Session> session;
    QString message;
    QStringList diagnostics;
};

// Answer bodies in the diagnostic lines are cut and have the password replaced in every form a
// service may echo it (see platform::answerExcerpt); so have the transport's error texts.
Outcome interpret(const platform::HttpResult& result, const QString& password);

} // namespace login
