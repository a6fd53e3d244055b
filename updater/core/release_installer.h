#pragma once

#include "updater/core/file_md5.h"
#include "updater/core/file_tree.h"

#include <QDir>
#include <QString>

#include <optional>

namespace updater {

inline constexpr auto kArchiveFile = "master.zip";
inline constexpr auto kWorkFolder = "update_temp";

// Installs the downloaded release archive into the install folder: new files and files whose MD5
// differs are moved into place, equal files are left alone (time stamps included), files named
// config.ini or token.txt are never touched, and of the install folder only the download's
// leftovers (master.zip, the files under update_temp) are removed.
class ReleaseInstaller {
public:
    explicit ReleaseInstaller(const QString& installFolder, RetryPolicy retry = {});

    // Extracts master.zip whole into update_temp and runs update_files. Only an archive that opens
    // and extracts completely is installed; otherwise the install folder stays as it was.
    // False when it was not installed, or a file stayed in use and could not be replaced.
    bool install_update();

    // The installation pass over `tempDir` (relative to the install folder), then the removal
    // pass. Stops at the first file that cannot be replaced, leaving the leftovers for a rerun.
    bool update_files(const QString& tempDir);

    static std::optional<QString> get_md5(const QString& filename) { return file_md5(filename); }

    // Why the last call returned false, for the diagnostic output.
    QString error() const { return error_; }

private:
    bool extract_fresh(const QString& workFolder);
    bool install_file(const QFileInfo& tempFile, const QDir& tempRoot);
    void remove_leftovers(const QString& tempDir);

    QDir installFolder_;
    RetryPolicy retry_;
    QString error_;
};

} // namespace updater
