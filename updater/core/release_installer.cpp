#include "updater/core/release_installer.h"

#include "updater/core/zip_extraction.h"

#include <QFile>
#include <QTemporaryDir>

namespace updater {
namespace {

// Removes the files under `folder` except the protected ones; folders stay.
void remove_unprotected_files(const QString& folder) {
    for_each_file(folder, [](const QFileInfo& file) {
        if (!is_protected_name(file.fileName()))
            QFile::remove(file.filePath());
        return true;
    });
}

} // namespace

ReleaseInstaller::ReleaseInstaller(const QString& installFolder, RetryPolicy retry)
    // Absolute from here on: QDir::relativeFilePath leaves relative paths as they are.
    : installFolder_(QFileInfo(installFolder).absoluteFilePath())
    , retry_(retry) {}

bool ReleaseInstaller::install_update() {
    const QString workFolder = QString::fromLatin1(kWorkFolder);
    return extract_fresh(installFolder_.filePath(workFolder)) && update_files(workFolder);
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
    if (!extract_zip(archive, staging.path(), error_))
        return false;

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
    const bool installed = for_each_file(
        tempRoot.path(), [&](const QFileInfo& file) { return install_file(file, tempRoot); });
    if (!installed)
        return false;
    remove_leftovers(tempDir);
    return true;
}

bool ReleaseInstaller::install_file(const QFileInfo& tempFile, const QDir& tempRoot) {
    if (is_protected_name(tempFile.fileName()))
        return true;
    const QString relativePath = tempRoot.relativeFilePath(tempFile.filePath());
    const QString origFile = installFolder_.filePath(relativePath);
    if (QFileInfo::exists(origFile) && get_md5(tempFile.filePath()) == get_md5(origFile))
        return true;
    const QString origFolder = QFileInfo(origFile).absolutePath();
    if (!QDir().mkpath(origFolder)) {
        error_ = QStringLiteral("%1 nicht anlegbar").arg(origFolder);
        return false;
    }
    return replace_file(tempFile.filePath(), origFile, retry_, error_);
}

void ReleaseInstaller::remove_leftovers(const QString& tempDir) {
    QFile::remove(installFolder_.filePath(QString::fromLatin1(kArchiveFile)));
    remove_unprotected_files(installFolder_.filePath(tempDir));
}

} // namespace updater
