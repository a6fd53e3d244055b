#pragma once

#include <QDir>
#include <QString>

namespace updater {

inline constexpr auto kRollbackFolder = "update_rollback";

// The undo record of one installation, kept in update_rollback/ of the install folder: a copy of
// every file before it is replaced, and a journal line written (and flushed to the disk) before
// each change, "R <path>" for a replaced file and "A <path>" for an added one. With it a failed
// installation is undone on the spot, and one cut short by a crash or a power cut is undone by the
// next run of the update program before it does anything else. The installation is committed by
// removing the journal.
class InstallJournal {
public:
    explicit InstallJournal(const QDir& installFolder);

    // Starts an empty journal (a leftover one must have been rolled back first).
    bool begin(QString& error);
    // Before `relativePath` is replaced: a copy of the installed file, then the journal line.
    bool recordReplace(const QString& relativePath, QString& error);
    // Before `relativePath` is added.
    bool recordAdd(const QString& relativePath, QString& error);
    // Keeps every change: the journal goes first, then the copies.
    void commit();
    // Undoes every recorded change, last first: copies go back, added files are removed. Also
    // what a run does with a journal that a crash left behind. False when something could not be
    // put back; the journal then stays for the next attempt.
    bool rollBack(QString& error);
    bool pending() const; // a journal exists

private:
    bool append(char kind, const QString& relativePath, QString& error);
    QString backupPath(const QString& relativePath) const;

    QDir m_installFolder;
    QDir m_folder;
    QString m_journalPath;
};

} // namespace updater
