/*
 * Maps each kind of storage failure to one German sentence that names the file, then appends the
 * error's detail.
 */
#include "qrcodes/storage_message.h"

#include "records/core/storage_error.h"

namespace qrcodes {

QString describe_storage_error(const StorageError& error) {
    const QString path = error.path();
    QString text;
    // Each of the six kinds has its own sentence, each with the path at %1.
    switch (error.kind()) {
    case StorageError::Kind::LockFailed:
        text = QStringLiteral("Die Datei %1 ist gesperrt.").arg(path);
        break;
    case StorageError::Kind::Missing:
        text = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(path);
        break;
    case StorageError::Kind::NotUtf8:
        text = QStringLiteral("Die Datei %1 ist kein gültiger UTF-8-Text.").arg(path);
        break;
    case StorageError::Kind::NoHeader:
        text = QStringLiteral("Die Datei %1 hat keine Kopfzeile.").arg(path);
        break;
    case StorageError::Kind::MissingColumn:
        text = QStringLiteral("In der Datei %1 fehlt eine Spalte.").arg(path);
        break;
    case StorageError::Kind::Io:
        text =
            QStringLiteral("Die Datei %1 konnte nicht gelesen oder geschrieben werden.").arg(path);
        break;
    }
    // The detail follows in parentheses: path qrcodes.csv, kind LockFailed and detail x give "Die
    // Datei qrcodes.csv ist gesperrt. (x)"; an empty detail adds nothing.
    if (!error.detail().isEmpty()) {
        text += QStringLiteral(" (") + error.detail() + QLatin1Char(')');
    }
    return text;
}

} // namespace qrcodes
