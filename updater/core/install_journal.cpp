#include "updater/core/install_journal.h"

#include "updater/core/entry_path.h"
#include "updater/core/native_path.h"
#include "updater/core/working_files.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <system_error>

namespace updater {
namespace {

struct JournalLine {
    char kind;
    QString relativePath;
};

// The complete lines of a journal, or nothing when one of them is not a line that an installation
// writes. A last line without its line end was cut short by a crash; its change never happened.
std::optional<QList<JournalLine>> parseJournal(const QByteArray& content, QString& error) {
    QList<QByteArray> rawLines = content.split('\n');
    rawLines.removeLast();
    QList<JournalLine> lines;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        const QByteArray& raw = rawLines.at(i);
        const QString path = QUrl::fromPercentEncoding(raw.mid(2));
        if (raw.size() < 3 || raw.at(1) != ' ' || !QByteArrayView("RADS").contains(raw.at(0)) ||
            !isContainedPath(path) || isWorkingPath(path)) {
            error = QStringLiteral("Das Installationsjournal ist ungültig (Zeile %1 nennt keinen "
                                   "Pfad im Programmordner); nichts wurde zurückgesetzt.")
                        .arg(i + 1);
            return std::nullopt;
        }
        lines.append({raw.at(0), path});
    }
    return lines;
}

bool sameContent(const QString& a, const QString& b) {
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        first.size() != second.size())
        return false;
    constexpr qint64 kPiece = 1 << 16;
    while (!first.atEnd()) {
        const QByteArray piece = first.read(kPiece);
        if (piece.isEmpty() || piece != second.read(kPiece))
            return false;
    }
    return true;
}

bool isEmptyFolder(const QFileInfo& folder) {
    return folder.isDir() && !folder.isSymLink() &&
           QDir(folder.filePath())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
               .isEmpty();
}

} // namespace

InstallJournal::InstallJournal(const QDir& installFolder, platform::FileOperations files)
    : m_installFolder(installFolder)
    , m_folder(installFolder.filePath(QString::fromLatin1(kRollbackFolder)))
    , m_journalPath(m_folder.filePath(QStringLiteral("journal")))
    , m_files(std::move(files)) {}

bool InstallJournal::pending() const {
    return QFileInfo::exists(m_journalPath);
}

bool InstallJournal::begin(QString& error) {
    QDir(m_folder).removeRecursively(); // copies of a committed run
    if (!m_folder.mkpath(QStringLiteral("files"))) {
        error = QStringLiteral("%1 nicht anlegbar").arg(m_folder.path());
        return false;
    }
    QFile journal(m_journalPath);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = journal.errorString();
        return false;
    }
    journal.close();
    syncFoldersUpTo(m_folder.path(), m_installFolder.path());
    return true;
}

QString InstallJournal::backupPath(const QString& relativePath) const {
    return m_folder.filePath(QStringLiteral("files/") + relativePath);
}

void InstallJournal::syncFoldersUpTo(const QString& folder, const QString& top) const {
    const QString topPath = QDir::cleanPath(top);
    for (QString current = QDir::cleanPath(folder);; current = QFileInfo(current).path()) {
        m_files.syncFolder(current);
        if (current == topPath || current.size() <= topPath.size())
            return;
    }
}

bool InstallJournal::recordReplace(const QString& relativePath, QString& error) {
    // Copied (the installed file stays in place until the new one replaces it in one step), and
    // on the disk with its name before the line that relies on it.
    const QString backup = backupPath(relativePath);
    const QString backupFolder = QFileInfo(backup).absolutePath();
    if (!QDir().mkpath(backupFolder)) {
        error = QStringLiteral("%1 nicht anlegbar").arg(backupFolder);
        return false;
    }
    std::error_code code;
    std::filesystem::copy_file(nativePath(m_installFolder.filePath(relativePath)),
                               nativePath(backup),
                               std::filesystem::copy_options::overwrite_existing, code);
    if (code || !m_files.syncFile(backup)) {
        error =
            QStringLiteral("Sicherung von %1 fehlgeschlagen: %2")
                .arg(relativePath, code ? QString::fromLocal8Bit(code.message())
                                        : QStringLiteral("nicht auf den Datenträger schreibbar"));
        return false;
    }
    syncFoldersUpTo(backupFolder, m_folder.path());
    return append('R', relativePath, error);
}

bool InstallJournal::recordAdd(const QString& relativePath, QString& error) {
    return append('A', relativePath, error);
}

bool InstallJournal::recordFolder(const QString& relativePath, QString& error) {
    return append('D', relativePath, error);
}

bool InstallJournal::recordSetAside(const QString& relativePath, QString& error) {
    return append('S', relativePath, error);
}

bool InstallJournal::append(char kind, const QString& relativePath, QString& error) {
    QFile journal(m_journalPath);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = journal.errorString();
        return false;
    }
    // Percent-encoded: an entry name may hold any character, a line end included.
    const QByteArray line = kind + QByteArray(" ") + QUrl::toPercentEncoding(relativePath) + '\n';
    const bool written = journal.write(line) == line.size() && journal.flush();
    journal.close();
    if (!written || !m_files.syncFile(m_journalPath)) {
        error = QStringLiteral("Journal nicht schreibbar: %1").arg(journal.errorString());
        return false;
    }
    return true;
}

void InstallJournal::commit() {
    QFile::remove(m_journalPath);
    QDir(m_folder).removeRecursively();
}

bool InstallJournal::rollBack(QString& error) {
    QFile journal(m_journalPath);
    if (!journal.exists()) {
        QDir(m_folder).removeRecursively();
        return true;
    }
    if (!journal.open(QIODevice::ReadOnly)) {
        error = journal.errorString();
        return false;
    }
    const std::optional<QList<JournalLine>> lines = parseJournal(journal.readAll(), error);
    journal.close();
    if (!lines)
        return false;

    bool complete = true;
    const auto failed = [&](const QString& relativePath, const QString& reason) {
        complete = false;
        error = QStringLiteral("%1 nicht wiederherstellbar: %2").arg(relativePath, reason);
    };
    for (auto line = lines->crbegin(); line != lines->crend(); ++line) {
        const QString installed = m_installFolder.filePath(line->relativePath);
        const QFileInfo installedInfo(installed);
        switch (line->kind) {
        case 'R': {
            const QString backup = backupPath(line->relativePath);
            // No copy: already put back. An installed file equal to its copy was never replaced.
            if (!QFileInfo::exists(backup) ||
                (installedInfo.isFile() && sameContent(installed, backup)))
                break;
            if (const std::optional<QString> refused = m_files.rename(backup, installed))
                failed(line->relativePath, *refused);
            break;
        }
        case 'A': {
            if (!installedInfo.exists() && !installedInfo.isSymLink())
                break;
            std::error_code code;
            if (!installedInfo.isDir() || installedInfo.isSymLink())
                std::filesystem::remove(nativePath(installed), code);
            if (code)
                failed(line->relativePath, QString::fromLocal8Bit(code.message()));
            break;
        }
        case 'D':
            // A folder that holds something else now stays with it.
            if (isEmptyFolder(installedInfo) && !QDir().rmdir(installed))
                failed(line->relativePath, QStringLiteral("Ordner nicht entfernbar"));
            break;
        case 'S': {
            const QString aside = asidePath(installed);
            if (!QFileInfo::exists(aside))
                break; // the file was never set aside
            if (const std::optional<QString> refused = m_files.rename(aside, installed))
                failed(line->relativePath, *refused);
            break;
        }
        }
    }
    if (complete)
        commit();
    return complete;
}

} // namespace updater
