/*
 * Maps an error kind and the request URL to one German sentence for the user, naming the URL's
 * host where it has one.
 */
#include "platform/http_error_text.h"

#include <QUrl>

namespace platform {

QString httpErrorText(HttpErrorKind kind, const QString& url) {
    // A URL that cannot be parsed, or one without a host, gives an empty host, and then every case
    // uses the general wording about the service.
    const QString host = QUrl(url).host();
    switch (kind) {
    case HttpErrorKind::Timeout:
        return QStringLiteral("Der Dienst hat nicht rechtzeitig geantwortet.");
    case HttpErrorKind::Connection:
        return host.isEmpty() ? QStringLiteral("Keine Verbindung zum Dienst.")
                              : QStringLiteral("Keine Verbindung zu %1.").arg(host);
    case HttpErrorKind::Tls:
        return host.isEmpty()
                   ? QStringLiteral("Die sichere Verbindung zum Dienst ist fehlgeschlagen.")
                   : QStringLiteral("Die sichere Verbindung zu %1 ist fehlgeschlagen.").arg(host);
    case HttpErrorKind::TooLarge:
        return QStringLiteral("Die Antwort des Dienstes ist zu groß.");
    // Other, and any value outside the enum, falls through to the general sentence after the
    // switch.
    case HttpErrorKind::Other:
        break;
    }
    return host.isEmpty() ? QStringLiteral("Die Anfrage an den Dienst ist fehlgeschlagen.")
                          : QStringLiteral("Die Anfrage an %1 ist fehlgeschlagen.").arg(host);
}

} // namespace platform
