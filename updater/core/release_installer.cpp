#include "updater/core/release_installer.h"

#include "updater/core/install_journal.h"

#include <QFile>
#include <QTemporaryDir>

namespace updater {
namespace {

const QString kVersionFile = QStringLiteral("version.txt");

// Removes the files under `folder` except the protected ones; folders stay.
void remove_unprotected_files(const QString& folder) {
    for_each_file(folder, [](const QFileInfo& file) {
        if (!is_protected_name(file.fileName()))
            QFile::remove(file.filePath());
        return true;
    });
}

bool holds_installable_file(const QString& folder) {
    return !for_each_file(folder,
                          [](const QFileInfo& file) { return is_protected_name(file.fileName()); });
}

} // namespace

ReleaseInstaller::ReleaseInstaller(const QString& installFolder, InstallerOptions options)
    // Absolute from here on: QDir::relativeFilePath leaves relative paths as they are.
    : installFolder_(QFileInfo(installFolder).absoluteFilePath())
    , options_(std::move(options)) {}

bool ReleaseInstaller::recover() {
    InstallJournal journal(installFolder_);
    return journal.rollBack(error_);
}

bool ReleaseInstaller::install_update() {
    if (!recover())
        return false;
    const QString workFolder = QString::fromLatin1(kWorkFolder);
    if (!extract_fresh(installFolder_.filePath(workFolder)))
        return false;
    // An archive without a file to install would end as a "completed" update that changed
    // nothing, and the same update would be offered again at every start.
    if (!holds_installable_file(installFolder_.filePath(workFolder))) {
        error_ = QStringLiteral("Das Archiv enthält keine Datei zum Installieren.");
        return false;
    }
    return update_files(workFolder);
}

bool ReleaseInstaller::extract_fresh(const QString& workFolder) {
    const QString archive = installFolder_.filePath(QString::fromLatin1(kArchiveFile));
    // libzip opens an empty file as an empty archive; an empty download is no release.
    if (QFileInfo(archive).size() == 0) {
        error_ = QStringLiteral("%1 fehlt oder ist leer").arg(archive);
        return false;
    }
    // Extract beside update_temp first: a damaged entry only shows while it is read, and by then
    // the entries before it would already be in update_temp.
    QTemporaryDir staging(installFolder_.filePath(QStringLiteral("update_temp.extract-XXXXXX")));
    if (!staging.isValid()) {
        error_ = staging.errorString();
        return false;
    }
    const std::optional<ExtractedFiles> extracted =
        extract_zip(archive, staging.path(), options_.limits, error_);
    if (!extracted)
        return false;
    unixModes_ = extracted->unixModes;

    // Files of an earlier, interrupted run could belong to another release: start from this one.
    remove_unprotected_files(workFolder);
    const QDir stagingRoot(staging.path());
    const QDir workRoot(workFolder);
    return for_each_file(staging.path(), [&](const QFileInfo& file) {
        const QString target = workRoot.filePath(stagingRoot.relativeFilePath(file.filePath()));
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            error_ = QStringLiteral("%1 nicht anlegbar").arg(QFileInfo(target).absolutePath());
            return false;
        }
        return replace_file(file.filePath(), target, RetryPolicy{1, {}}, error_);
    });
}

bool ReleaseInstaller::update_files(const QString& tempDir) {
    const QDir tempRoot(installFolder_.filePath(tempDir));
    const std::optional<QList<Step>> steps = plan(tempRoot);
    if (!steps || !apply(*steps, tempRoot))
        return false;
    remove_leftovers(tempDir);
    return true;
}

std::optional<QList<ReleaseInstaller::Step>> ReleaseInstaller::plan(const QDir& tempRoot) {
    QList<Step> steps;
    std::optional<Step> versionFile;
    const bool checked = for_each_file(tempRoot.path(), [&](const QFileInfo& tempFile) {
        if (is_protected_name(tempFile.fileName()))
            return true;
        const QString relativePath = tempRoot.relativeFilePath(tempFile.filePath());
        const QString origFile = installFolder_.filePath(relativePath);
        const bool exists = QFileInfo::exists(origFile);
        if (exists && get_md5(tempFile.filePath()) == get_md5(origFile))
            return true;
        const Step step{relativePath, exists};
        if (!check(step))
            return false;
        if (relativePath == kVersionFile)
            versionFile = step;
        else
            steps.append(step);
        return true;
    });
    if (!checked)
        return std::nullopt;
    if (versionFile)
        steps.append(*versionFile);
    return steps;
}

// What can be known before the first move: the place of every file is free for a file.
bool ReleaseInstaller::check(const Step& step) {
    const QFileInfo orig(installFolder_.filePath(step.relativePath));
    if (orig.isDir()) {
        error_ = QStringLiteral("%1 nicht ersetzbar: dort ist ein Ordner").arg(orig.filePath());
        return false;
    }
    if (step.replaces && !orig.isReadable()) {
        error_ = QStringLiteral("%1 nicht lesbar").arg(orig.filePath());
        return false;
    }
    const QStringList folders = step.relativePath.split(u'/').mid(0, step.relativePath.count(u'/'));
    QString folder;
    for (const QString& name : folders) {
        folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + name;
        const QFileInfo info(installFolder_.filePath(folder));
        if (info.exists() && !info.isDir()) {
            error_ = QStringLiteral("%1 nicht anlegbar: dort ist eine Datei").arg(info.filePath());
            return false;
        }
    }
    return true;
}

bool ReleaseInstaller::apply(const QList<Step>& steps, const QDir& tempRoot) {
    InstallJournal journal(installFolder_);
    if (!journal.begin(error_))
        return false;
    for (const Step& step : steps) {
        const QString tempFile = tempRoot.filePath(step.relativePath);
        const QString origFile = installFolder_.filePath(step.relativePath);
        const bool recorded = step.replaces ? journal.recordReplace(step.relativePath, error_)
                                            : journal.recordAdd(step.relativePath, error_);
        bool moved = recorded && QDir().mkpath(QFileInfo(origFile).absolutePath());
        if (recorded && !moved)
            error_ = QStringLiteral("%1 nicht anlegbar").arg(QFileInfo(origFile).absolutePath());
        // A file from an archive made without Unix permissions keeps those of the file it
        // replaces: an installed program stays runnable.
        if (moved && step.replaces && !unixModes_.contains(step.relativePath))
            QFile::setPermissions(tempFile, QFile::permissions(origFile));
        moved = moved && options_.move(tempFile, origFile, options_.retry, error_);
        if (!moved) {
            QString rollbackError;
            if (!journal.rollBack(rollbackError))
                error_ += QStringLiteral("; ") + rollbackError;
            return false;
        }
    }
    journal.commit();
    return true;
}

void ReleaseInstaller::remove_leftovers(const QString& tempDir) {
    QFile::remove(installFolder_.filePath(QString::fromLatin1(kArchiveFile)));
    remove_unprotected_files(installFolder_.filePath(tempDir));
}

} // namespace updater
