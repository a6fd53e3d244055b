#pragma once

#include "updater/core/file_md5.h"
#include "updater/core/file_tree.h"
#include "updater/core/working_files.h"
#include "updater/core/zip_extraction.h"

#include "platform/file_operations.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace updater {

class InstallJournal;

struct InstallerOptions {
    platform::RetryWindow retry; // how long a file in use is waited for
    ExtractionLimits limits;
    platform::FileOperations files;
    NameRules names = kHostNameRules; // how the install folder reads the archive's names
};

// Installs the downloaded release archive into the install folder: new files and files whose MD5
// differs are moved into place, equal files are left alone (time stamps included), files named
// config.ini or token.txt and paths of the update program's own bookkeeping (isWorkingPath) are
// never touched, and of the install folder only the download's leftovers (master.zip, the files
// under update_temp) are removed. Nothing is written, copied or removed on a path that leads
// through a link (linkOnPath). All or nothing: every replaced file is kept (InstallJournal)
// until the last one is in place, and any failure puts the install folder back as it was.
// version.txt goes last, so that an installation cut short still reads as the old version and is
// offered again. A move that the system refuses (a program still ending) is tried again for the
// retry window; the update program's own file is replaced as replaceOwnProgram does it, and a file
// of it set aside is removed by a later run.
class ReleaseInstaller {
public:
    explicit ReleaseInstaller(const QString& installFolder, InstallerOptions options = {});

    // Undoes an installation that a crash cut short (see InstallJournal), then removes what earlier
    // runs left behind: staging folders of a killed extraction, the update program's file set
    // aside by the last update. True when there was no installation to undo or it was undone;
    // false, touching nothing, when update_rollback, update_temp or master.zip is a link. Done
    // once per installer: install_update calls it too.
    bool recover();

    // Extracts master.zip whole into update_temp and runs update_files. Only an archive that opens,
    // extracts completely within its limits and holds at least one file to install is installed;
    // otherwise the install folder stays as it was. False when it was not installed.
    bool install_update();

    // The installation pass over `tempDir` (relative to the install folder), then the removal
    // pass. Checks every file before the first move; on a failure while moving, every file moved
    // so far is put back and every added file removed, and the leftovers stay for a rerun.
    bool update_files(const QString& tempDir);

    static std::optional<QString> get_md5(const QString& filename) { return fileMd5(filename); }

    // Why the last call returned false, for the diagnostic output.
    QString error() const { return m_error; }

private:
    struct Step {
        QString relativePath;
        bool replaces; // an installed file exists
    };

    bool extractFresh(const QString& workFolder);
    std::optional<QList<Step>> plan(const QDir& tempRoot);
    bool check(const Step& step);
    bool apply(const QList<Step>& steps, const QDir& tempRoot);
    bool applyStep(InstallJournal& journal, const Step& step, const QDir& tempRoot);
    bool createFolders(InstallJournal& journal, const QString& relativePath);
    bool move(const QString& from, const QString& to);
    bool giveMode(const Step& step, const QString& tempFile);
    bool workingPathsArePlain();
    void removeLeftoversOfEarlierRuns();
    void removeLeftovers(const QString& tempDir);
    void removeUnprotectedFiles(const QString& folder);
    bool isInstallable(const QString& relativePath) const;

    QDir m_installFolder;
    InstallerOptions m_options;
    QHash<QString, unsigned> m_entryModes; // of the last extraction
    bool m_recovered = false;
    QString m_error;
};

} // namespace updater
