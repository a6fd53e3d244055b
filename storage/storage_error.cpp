#include "storage/storage_error.h"

#include <QDir>

namespace {

QString describe(StorageError::Kind kind, const QString& path, const QString& detail) {
    const QString file = QDir::toNativeSeparators(path);
    switch (kind) {
    case StorageError::Kind::LockFailed:
        return QStringLiteral("Die Datei „%1“ wird gerade von einem anderen Benutzer verwendet.")
            .arg(file);
    case StorageError::Kind::Missing:
        return QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(file);
    case StorageError::Kind::NotUtf8:
        return QStringLiteral("Die Datei „%1“ ist nicht in UTF-8 kodiert.").arg(file);
    case StorageError::Kind::NoHeader:
        return QStringLiteral("Die Datei „%1“ hat keine Kopfzeile.").arg(file);
    case StorageError::Kind::MissingColumn:
        return QStringLiteral("In der Kopfzeile der Datei „%1“ fehlt die Spalte „%2“.")
            .arg(file, detail);
    case StorageError::Kind::Io:
        break;
    }
    const QString text =
        QStringLiteral("Die Datei „%1“ konnte nicht gelesen oder geschrieben werden.").arg(file);
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

} // namespace

StorageError::StorageError(Kind kind, QString path, QString detail)
    : std::runtime_error(describe(kind, path, detail).toStdString())
    , m_kind(kind)
    , m_path(std::move(path))
    , m_detail(std::move(detail)) {}

QString StorageError::message() const {
    return describe(m_kind, m_path, m_detail);
}
