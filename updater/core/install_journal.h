#pragma once

#include "platform/file_operations.h"

#include <QDir>
#include <QString>

namespace updater {

// The undo record of one installation, kept in update_rollback/ of the install folder. Before each
// change a journal line is written and synced to the disk: "R <path>" before a file is replaced
// (after a copy of the installed file, itself on the disk first; the update program's own file
// too, however it is then replaced), "A <path>" before a file is added, "D <path>" before a folder
// is created. "S <path>", a file set aside under platform::setAsidePath, is read in journals of
// earlier versions. With it a failed installation is undone on the spot, and one cut short by a
// crash or a power cut is undone by the next run of the update program before it does anything
// else. The installation is committed by removing the journal.
class InstallJournal {
public:
    InstallJournal(const QDir& installFolder, platform::FileOperations files = {});

    // Starts an empty journal (a leftover one must have been rolled back first).
    bool begin(QString& error);
    bool recordReplace(const QString& relativePath, QString& error);
    bool recordAdd(const QString& relativePath, QString& error);
    bool recordFolder(const QString& relativePath, QString& error);
    // Keeps every change: the journal goes first, then the copies.
    void commit();
    // Undoes what the recorded steps changed, last first: a replaced file gets its copy back (the
    // running update program's file as replaceOwnProgram replaces it), an added file and an
    // emptied added folder go. A step whose change never happened (the move was refused, the crash
    // came first) or was undone already is left alone. Also what a run does with a journal that a
    // crash left behind. A journal with a line that an installation does not write (a path
    // outside the install folder or in the update program's own folders, or one that leads
    // through a link, see linkOnPath) is refused before anything is touched. False when the
    // journal was refused or something could not be put back; the journal then stays.
    bool rollBack(QString& error);
    bool pending() const; // a journal exists

private:
    bool append(char kind, const QString& relativePath, QString& error);
    // A line's paths that lead through a link, as the German reason; empty when none does.
    QString linkOnTheWay(char kind, const QString& relativePath) const;
    bool folderIsPlain(QString& error) const;
    QString backupPath(const QString& relativePath) const;
    void syncFoldersUpTo(const QString& folder, const QString& top) const;

    QDir m_installFolder;
    QDir m_folder;
    QString m_journalPath;
    platform::FileOperations m_files;
};

} // namespace updater
