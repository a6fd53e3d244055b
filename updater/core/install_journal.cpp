/*
 * Keeps an undo journal in the rollback folder of the install folder and plays it back. begin
 * clears that folder and leaves an empty journal. Each record call puts a percent-encoded line on
 * the disk before the change it announces, and for a replacement it first puts a copy there under
 * files/. commit deletes the journal, then the copies. rollBack parses the whole journal and
 * checks every line for links before touching anything, then undoes the lines last first and
 * commits only when each one succeeded.
 */
#include "updater/core/install_journal.h"

#include "updater/core/entry_path.h"
#include "updater/core/file_md5.h"
#include "updater/core/native_path.h"
#include "updater/core/own_program.h"
#include "updater/core/path_links.h"
#include "updater/core/working_files.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <system_error>

namespace updater {
namespace {

// kind is one of the letters R, A, D or S that parseJournal accepts; relativePath is already
// percent-decoded.
struct JournalLine {
    char kind;
    QString relativePath;
};

// The complete lines of a journal, or nothing when one of them is not a line that an installation
// writes. A last line without its line end was cut short by a crash; its change never happened.
std::optional<QList<JournalLine>> parseJournal(const QByteArray& content, QString& error) {
    // split yields one more piece than there are line ends: "R a\nA b" gives two pieces, and
    // dropping the last discards "A b", which had no line end. For "R a\n" the dropped piece is
    // empty, and an empty journal yields no lines.
    QList<QByteArray> rawLines = content.split('\n');
    rawLines.removeLast();
    QList<JournalLine> lines;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        const QByteArray& raw = rawLines.at(i);
        // A line shorter than three bytes decodes to an empty path here, and the size test below
        // refuses it.
        const QString path = QUrl::fromPercentEncoding(raw.mid(2));
        // A valid line is a kind letter, a space and a path inside the install folder. A 'D' path
        // must not be one of the update program's working paths, and every other kind must name an
        // installable path.
        if (raw.size() < 3 || raw.at(1) != ' ' || !QByteArrayView("RADS").contains(raw.at(0)) ||
            !isContainedPath(path) ||
            (raw.at(0) == 'D' ? isWorkingPath(path) : !isInstallablePath(path))) {
            error = QStringLiteral("Das Installationsjournal ist ungültig (Zeile %1 nennt keinen "
                                   "Pfad, den ein Update ändert); nichts wurde zurückgesetzt.")
                        .arg(i + 1);
            return std::nullopt;
        }
        lines.append({raw.at(0), path});
    }
    return lines;
}

// A file that cannot be read gives no digest, so it never counts as equal, not even to another
// unreadable file.
bool sameContent(const QString& a, const QString& b) {
    const std::optional<QString> digest = fileMd5(a);
    return digest && digest == fileMd5(b);
}

// A retry window of zero milliseconds, passed to replaceOwnProgram when a rollback restores the
// update program's file.
const platform::RetryWindow kOneAttempt{std::chrono::milliseconds{0}, {}, {}};

// Hidden and System entries count, so a folder that holds only hidden files is not empty. A link
// to a folder is never treated as an empty folder.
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

// QDir::removeRecursively follows a link in its own place: the folder must be a folder.
bool InstallJournal::folderIsPlain(QString& error) const {
    // Only the rollback folder's own path below the install folder is checked; the first link step
    // found becomes the error text.
    const QString link = linkOnPath(m_installFolder, QString::fromLatin1(kRollbackFolder));
    if (!link.isEmpty())
        error = linkRefusal(m_installFolder, link);
    return link.isEmpty();
}

QString InstallJournal::linkOnTheWay(char kind, const QString& relativePath) const {
    // An 'R' line also touches its copy, and an 'S' line its set-aside name, so those paths are
    // checked as well. 'A' and 'D' lines only touch their own path.
    QStringList paths{relativePath};
    if (kind == 'R')
        paths.append(m_installFolder.relativeFilePath(backupPath(relativePath)));
    if (kind == 'S')
        paths.append(platform::setAsidePath(relativePath));
    for (const QString& path : paths) {
        if (const QString link = linkOnPath(m_installFolder, path); !link.isEmpty())
            return linkRefusal(m_installFolder, link);
    }
    return {};
}

bool InstallJournal::begin(QString& error) {
    if (!folderIsPlain(error))
        return false;
    // Clearing first leaves no copy from an earlier run that this run's rollback could put back by
    // mistake.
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
    // Syncs the new journal's folder and every parent up to the install folder, so the empty
    // journal still exists after a power cut.
    syncFoldersUpTo(m_folder.path(), m_installFolder.path());
    return true;
}

QString InstallJournal::backupPath(const QString& relativePath) const {
    // The copy mirrors the installed path: "lib/a.dll" is copied to files/lib/a.dll inside the
    // rollback folder.
    return m_folder.filePath(QStringLiteral("files/") + relativePath);
}

void InstallJournal::syncFoldersUpTo(const QString& folder, const QString& top) const {
    const QString topPath = QDir::cleanPath(top);
    // Climbs one parent at a time. For install folder /opt/app and folder
    // /opt/app/<rollback>/files/lib, it syncs lib, files, <rollback> and /opt/app, then stops. The
    // length test also ends the climb when the path never equals top.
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
    // A failed copy or sync returns before the journal line is written, so no 'R' line points at a
    // copy that is not on the disk.
    if (code || !m_files.syncFile(backup)) {
        error =
            QStringLiteral("Sicherung von %1 fehlgeschlagen: %2")
                .arg(relativePath, code ? QString::fromLocal8Bit(code.message())
                                        : QStringLiteral("nicht auf den Datenträger schreibbar"));
        return false;
    }
    // The copy's folders are synced up to the rollback folder, so its name is also on the disk
    // before the 'R' line is written.
    syncFoldersUpTo(backupFolder, m_folder.path());
    return append('R', relativePath, error);
}

bool InstallJournal::recordAdd(const QString& relativePath, QString& error) {
    return append('A', relativePath, error);
}

bool InstallJournal::recordFolder(const QString& relativePath, QString& error) {
    return append('D', relativePath, error);
}

bool InstallJournal::append(char kind, const QString& relativePath, QString& error) {
    QFile journal(m_journalPath);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = journal.errorString();
        return false;
    }
    // Percent-encoded: an entry name may hold any character, a line end included.
    const QByteArray line = kind + QByteArray(" ") + QUrl::toPercentEncoding(relativePath) + '\n';
    // A short write or a failed flush counts as a failure, and the file is synced only after both
    // succeeded.
    const bool written = journal.write(line) == line.size() && journal.flush();
    journal.close();
    if (!written || !m_files.syncFile(m_journalPath)) {
        error = QStringLiteral("Journal nicht schreibbar: %1").arg(journal.errorString());
        return false;
    }
    return true;
}

void InstallJournal::commit() {
    // The journal goes first. A crash between these two calls leaves copies without a journal, so
    // pending() is false, and the next begin or rollBack deletes them.
    m_files.remove(m_journalPath);
    QDir(m_folder).removeRecursively();
}

bool InstallJournal::rollBack(QString& error) {
    if (!folderIsPlain(error))
        return false;
    QFile journal(m_journalPath);
    // Nothing to undo, but copies left by a commit that was cut short are removed.
    if (!journal.exists()) {
        QDir(m_folder).removeRecursively();
        return true;
    }
    // A folder or another entry that is not a file under the journal's name is refused rather than
    // read.
    if (!QFileInfo(m_journalPath).isFile()) {
        error = QStringLiteral("Das Installationsjournal %1 ist keine Datei; nichts wurde "
                               "zurückgesetzt.")
                    .arg(QDir::toNativeSeparators(m_journalPath));
        return false;
    }
    if (!journal.open(QIODevice::ReadOnly)) {
        error = journal.errorString();
        return false;
    }
    const std::optional<QList<JournalLine>> lines = parseJournal(journal.readAll(), error);
    journal.close();
    if (!lines)
        return false;
    // The text of every line names a path inside; what lies on the way must not lead outside.
    for (qsizetype i = 0; i < lines->size(); ++i) {
        if (const QString link = linkOnTheWay(lines->at(i).kind, lines->at(i).relativePath);
            !link.isEmpty()) {
            error = QStringLiteral("Das Installationsjournal ist ungültig (Zeile %1: %2); nichts "
                                   "wurde zurückgesetzt.")
                        .arg(i + 1)
                        .arg(link);
            return false;
        }
    }

    // A failure does not stop the loop: later lines are still undone. error keeps the text of the
    // failure met last, which is the earliest such line in the journal.
    bool complete = true;
    const auto failed = [&](const QString& relativePath, const QString& reason) {
        complete = false;
        error = QStringLiteral("%1 nicht wiederherstellbar: %2").arg(relativePath, reason);
    };
    // Last first: createFolders writes a folder's 'D' line before the 'A' lines of the files
    // inside it. Those files are therefore gone before the folder's emptiness is tested.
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
            // The running update program's file may only be renamed, not replaced, on Windows.
            const std::optional<QString> refused =
                isOwnProgram(line->relativePath)
                    ? replaceOwnProgram(m_files, kOneAttempt, backup, installed)
                    : m_files.rename(backup, installed);
            if (refused)
                failed(line->relativePath, *refused);
            break;
        }
        case 'A': {
            if (installedInfo.isDir() && !installedInfo.isSymLink())
                break; // the crash came before the file, and a folder took its place since
            if (const std::optional<QString> refused = m_files.remove(installed))
                failed(line->relativePath, *refused);
            break;
        }
        case 'D':
            // A folder that holds something else now stays with it.
            if (isEmptyFolder(installedInfo)) {
                if (const std::optional<QString> refused = m_files.remove(installed))
                    failed(line->relativePath, *refused);
            }
            break;
        case 'S': {
            // The set-aside name is derived from the full installed path.
            const QFileInfo aside(platform::setAsidePath(installed));
            if (!platform::isPlainFile(aside))
                break; // the file was never set aside; what has that name now stays
            if (const std::optional<QString> refused = m_files.rename(aside.filePath(), installed))
                failed(line->relativePath, *refused);
            break;
        }
        }
    }
    // Only a complete undo deletes the journal and the copies; otherwise both stay, so the next
    // run can try again.
    if (complete)
        commit();
    return complete;
}

} // namespace updater
