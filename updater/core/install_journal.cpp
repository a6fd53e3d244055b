#include "updater/core/install_journal.h"

#include "platform/file_sync.h"
#include "updater/core/native_path.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace updater {

InstallJournal::InstallJournal(const QDir& installFolder)
    : m_installFolder(installFolder)
    , m_folder(installFolder.filePath(QString::fromLatin1(kRollbackFolder)))
    , m_journalPath(m_folder.filePath(QStringLiteral("journal"))) {}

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
    return true;
}

QString InstallJournal::backupPath(const QString& relativePath) const {
    return m_folder.filePath(QStringLiteral("files/") + relativePath);
}

bool InstallJournal::recordReplace(const QString& relativePath, QString& error) {
    // Copied (the installed file stays in place until the new one replaces it in one step), under
    // a temporary name first, so that a journal line never points at a half-written copy.
    const QString backup = backupPath(relativePath);
    const QString partial = backup + QStringLiteral(".part");
    if (!QDir().mkpath(QFileInfo(backup).absolutePath())) {
        error = QStringLiteral("%1 nicht anlegbar").arg(QFileInfo(backup).absolutePath());
        return false;
    }
    std::error_code code;
    std::filesystem::copy_file(nativePath(m_installFolder.filePath(relativePath)),
                               nativePath(partial),
                               std::filesystem::copy_options::overwrite_existing, code);
    if (!code)
        std::filesystem::rename(nativePath(partial), nativePath(backup), code);
    if (code) {
        error = QStringLiteral("Sicherung von %1 fehlgeschlagen: %2")
                    .arg(relativePath, QString::fromLocal8Bit(code.message()));
        return false;
    }
    return append('R', relativePath, error);
}

bool InstallJournal::recordAdd(const QString& relativePath, QString& error) {
    return append('A', relativePath, error);
}

bool InstallJournal::append(char kind, const QString& relativePath, QString& error) {
    QFile journal(m_journalPath);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = journal.errorString();
        return false;
    }
    // Percent-encoded: an entry name may hold any character, a line end included.
    const QByteArray line = kind + QByteArray(" ") + QUrl::toPercentEncoding(relativePath) + '\n';
    if (journal.write(line) != line.size() || !journal.flush() ||
        !platform::syncFile(journal.handle())) {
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
    QList<QByteArray> lines = journal.readAll().split('\n');
    journal.close();
    bool complete = true;
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (line->size() < 3 || line->at(1) != ' ')
            continue; // the empty tail, or a line a crash cut short (its change never happened)
        const QString relativePath = QUrl::fromPercentEncoding(line->mid(2));
        const QString installed = m_installFolder.filePath(relativePath);
        std::error_code code;
        if (line->at(0) == 'R') {
            const QString backup = backupPath(relativePath);
            if (QFileInfo::exists(backup))
                std::filesystem::rename(nativePath(backup), nativePath(installed), code);
        } else if (line->at(0) == 'A') {
            std::filesystem::remove(nativePath(installed), code);
        }
        if (code) {
            complete = false;
            error = QStringLiteral("%1 nicht wiederherstellbar: %2")
                        .arg(relativePath, QString::fromLocal8Bit(code.message()));
        }
    }
    if (complete)
        commit();
    return complete;
}

} // namespace updater
