/*
 * Builds the German sentence for each kind of storage failure and carries kind, path and detail.
 * The public constructor prints a diagnostic line for an Io error with detail; withPath goes
 * through the quiet constructor, so moving an error to another path prints nothing. what() holds
 * the diagnostic text, which for Io adds the system's text in brackets.
 */
#include "storage/storage_error.h"

#include "platform/diagnostic_line.h"

#include <QDir>

namespace {

QString describe(StorageError::Kind kind, const QString& path, const QString& detail) {
    // The path is shown with the separators of the running system.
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
    case StorageError::Kind::UnclosedQuote:
        return QStringLiteral("In der letzten Zeile der Datei „%1“ fehlt ein schließendes "
                              "Anführungszeichen; eine neue Zeile würde in diesem Feld "
                              "verschwinden.")
            .arg(file);
    case StorageError::Kind::TooLarge:
        return QStringLiteral("Die Datei „%1“ ist zu groß (2 GiB oder mehr); das Programm kann "
                              "sie nicht verarbeiten.")
            .arg(file);
    case StorageError::Kind::WouldBeTooLarge:
        return QStringLiteral("Die Datei „%1“ würde damit zu groß werden (2 GiB oder mehr); das "
                              "Programm könnte sie danach nicht mehr verarbeiten.")
            .arg(file);
    case StorageError::Kind::MissingColumn:
        return QStringLiteral("In der Kopfzeile der Datei „%1“ fehlt die Spalte „%2“.")
            .arg(file, detail);
    case StorageError::Kind::Io:
        // Io gets the general sentence below; the system's text is appended only by withDetail.
        break;
    }
    // The system's own (English) text stays out of what the user reads: see diagnostic().
    return QStringLiteral("Die Datei „%1“ konnte nicht gelesen oder geschrieben werden.").arg(file);
}

QString withDetail(StorageError::Kind kind, const QString& path, const QString& detail) {
    const QString text = describe(kind, path, detail);
    // Only Io carries a detail outside its sentence. Example: Io with detail "No space left on
    // device" gives the general sentence followed by " (No space left on device)".
    if (kind != StorageError::Kind::Io || detail.isEmpty())
        return text;
    return text + QStringLiteral(" (") + detail + QLatin1Char(')');
}

} // namespace

StorageError::StorageError(Kind kind, QString path, QString detail, Quiet)
    : std::runtime_error(withDetail(kind, path, detail).toStdString())
    , m_kind(kind)
    , m_path(std::move(path))
    , m_detail(std::move(detail)) {}

StorageError::StorageError(Kind kind, QString path, QString detail)
    : StorageError(kind, std::move(path), std::move(detail), Quiet{}) {
    // Only an Io error with detail has anything beyond message() to report, so only it prints.
    if (m_kind == Kind::Io && !m_detail.isEmpty())
        platform::printDiagnostic(diagnostic());
}

StorageError StorageError::withPath(const QString& path) const {
    // Kind and detail stay, only the path changes.
    return {m_kind, path, m_detail, Quiet{}};
}

QString StorageError::message() const {
    return describe(m_kind, m_path, m_detail);
}

QString StorageError::diagnostic() const {
    return withDetail(m_kind, m_path, m_detail);
}
