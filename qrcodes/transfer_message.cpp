#include "qrcodes/transfer_message.h"

#include "platform/http_client.h"

namespace qrcodes {

QString describeTransferError(const platform::HttpError& error) {
    QString text;
    switch (error.kind) {
    case platform::HttpErrorKind::Timeout:
        text = QStringLiteral("Zeitüberschreitung, der Server hat nicht rechtzeitig geantwortet");
        break;
    case platform::HttpErrorKind::Connection:
        text = QStringLiteral("keine Verbindung zum Server");
        break;
    case platform::HttpErrorKind::Tls:
        text = QStringLiteral("die sichere Verbindung zum Server ist fehlgeschlagen");
        break;
    case platform::HttpErrorKind::TooLarge:
        return error.message; // "Antwort zu groß" says it all
    case platform::HttpErrorKind::Other:
        text = QStringLiteral("die Anfrage ist fehlgeschlagen");
        break;
    }
    if (!error.message.isEmpty()) {
        text += QStringLiteral(" (") + error.message + QLatin1Char(')');
    }
    return text;
}

} // namespace qrcodes
