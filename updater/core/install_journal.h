#pragma once

#include "platform/file_operations.h"

#include <QDir>
#include <QString>

namespace updater {

// The undo record of one installation, kept in update_rollback/ of the install folder. Before each
// change a journal line is written and synced to the disk: "R <path>" before a file is replaced
// (after a copy of the installed file, itself on the disk first), "A <path>" before a file is
// added, "D <path>" before a folder is created, "S <path>" before a file is set aside under
// asidePath. With it a failed installation is undone on the spot, and one cut short by a crash or
// a power cut is undone by the next run of the update program before it does anything else. The
// installation is committed by removing the journal.
class InstallJournal {
public:
    InstallJournal(const QDir& installFolder, platform::FileOperations files = {});

    // Starts an empty journal (a leftover one must have been rolled back first).
    bool begin(QString& error);
    bool recordReplace(const QString& relativePath, QString& error);
    bool recordAdd(const QString& relativePath, QString& error);
    bool recordFolder(const QString& relativePath, QString& error);
    bool recordSetAside(const QString& relativePath, QString& error);
    // Keeps every change: the journal goes first, then the copies.
    void commit();
    // Undoes what the recorded steps changed, last first: a replaced file gets its copy back, an
    // added file and an emptied added folder go, a file set aside comes back. A step whose change
    // never happened (the move was refused, the crash came first) is left alone. Also what a run
    // does with a journal that a crash left behind. A journal with a line that an installation
    // does not write (a path outside the install folder or in the update program's own folders)
    // is refused before anything is touched. False when the journal was refused or something
    // could not be put back; the journal then stays.
    bool rollBack(QString& error);
    bool pending() const; // a journal exists

private:
    bool append(char kind, const QString& relativePath, QString& error);
    QString backupPath(const QString& relativePath) const;
    void syncFoldersUpTo(const QString& folder, const QString& top) const;

    QDir m_installFolder;
    QDir m_folder;
    QString m_journalPath;
    platform::FileOperations m_files;
};

} // namespace updater
