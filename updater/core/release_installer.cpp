#include "updater/core/release_installer.h"

#include "updater/core/install_journal.h"

#include <QFile>
#include <QTemporaryDir>

namespace updater {
namespace {

const QString kVersionFile = QStringLiteral("version.txt");

// Removes the files under `folder` except the protected ones; folders stay.
void removeUnprotectedFiles(const QString& folder) {
    forEachFile(folder, [](const QFileInfo& file) {
        if (!isProtectedName(file.fileName()))
            QFile::remove(file.filePath());
        return true;
    });
}

bool holdsInstallableFile(const QString& folder) {
    return !forEachFile(folder,
                        [](const QFileInfo& file) { return isProtectedName(file.fileName()); });
}

} // namespace

ReleaseInstaller::ReleaseInstaller(const QString& installFolder, InstallerOptions options)
    // Absolute from here on: QDir::relativeFilePath leaves relative paths as they are.
    : m_installFolder(QFileInfo(installFolder).absoluteFilePath())
    , m_options(std::move(options)) {}

bool ReleaseInstaller::recover() {
    InstallJournal journal(m_installFolder);
    return journal.rollBack(m_error);
}

bool ReleaseInstaller::install_update() {
    if (!recover())
        return false;
    const QString workFolder = QString::fromLatin1(kWorkFolder);
    if (!extractFresh(m_installFolder.filePath(workFolder)))
        return false;
    // An archive without a file to install would end as a "completed" update that changed
    // nothing, and the same update would be offered again at every start.
    if (!holdsInstallableFile(m_installFolder.filePath(workFolder))) {
        m_error = QStringLiteral("Das Archiv enthält keine Datei zum Installieren.");
        return false;
    }
    return update_files(workFolder);
}

bool ReleaseInstaller::extractFresh(const QString& workFolder) {
    const QString archive = m_installFolder.filePath(QString::fromLatin1(kArchiveFile));
    // libzip opens an empty file as an empty archive; an empty download is no release.
    if (QFileInfo(archive).size() == 0) {
        m_error = QStringLiteral("%1 fehlt oder ist leer").arg(archive);
        return false;
    }
    // Extract beside update_temp first: a damaged entry only shows while it is read, and by then
    // the entries before it would already be in update_temp.
    QTemporaryDir staging(m_installFolder.filePath(QStringLiteral("update_temp.extract-XXXXXX")));
    if (!staging.isValid()) {
        m_error = staging.errorString();
        return false;
    }
    const std::optional<ExtractedFiles> extracted =
        extractZip(archive, staging.path(), m_options.limits, m_error);
    if (!extracted)
        return false;
    m_unixModes = extracted->unixModes;

    // Files of an earlier, interrupted run could belong to another release: start from this one.
    removeUnprotectedFiles(workFolder);
    const QDir stagingRoot(staging.path());
    const QDir workRoot(workFolder);
    return forEachFile(staging.path(), [&](const QFileInfo& file) {
        const QString target = workRoot.filePath(stagingRoot.relativeFilePath(file.filePath()));
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            m_error = QStringLiteral("%1 nicht anlegbar").arg(QFileInfo(target).absolutePath());
            return false;
        }
        return replaceFile(file.filePath(), target, RetryPolicy{1, {}}, m_error);
    });
}

bool ReleaseInstaller::update_files(const QString& tempDir) {
    const QDir tempRoot(m_installFolder.filePath(tempDir));
    const std::optional<QList<Step>> steps = plan(tempRoot);
    if (!steps || !apply(*steps, tempRoot))
        return false;
    removeLeftovers(tempDir);
    return true;
}

std::optional<QList<ReleaseInstaller::Step>> ReleaseInstaller::plan(const QDir& tempRoot) {
    QList<Step> steps;
    std::optional<Step> versionFile;
    const bool checked = forEachFile(tempRoot.path(), [&](const QFileInfo& tempFile) {
        if (isProtectedName(tempFile.fileName()))
            return true;
        const QString relativePath = tempRoot.relativeFilePath(tempFile.filePath());
        const QString origFile = m_installFolder.filePath(relativePath);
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
    const QFileInfo orig(m_installFolder.filePath(step.relativePath));
    if (orig.isDir()) {
        m_error = QStringLiteral("%1 nicht ersetzbar: dort ist ein Ordner").arg(orig.filePath());
        return false;
    }
    if (step.replaces && !orig.isReadable()) {
        m_error = QStringLiteral("%1 nicht lesbar").arg(orig.filePath());
        return false;
    }
    const QStringList folders = step.relativePath.split(u'/').mid(0, step.relativePath.count(u'/'));
    QString folder;
    for (const QString& name : folders) {
        folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + name;
        const QFileInfo info(m_installFolder.filePath(folder));
        if (info.exists() && !info.isDir()) {
            m_error = QStringLiteral("%1 nicht anlegbar: dort ist eine Datei").arg(info.filePath());
            return false;
        }
    }
    return true;
}

bool ReleaseInstaller::apply(const QList<Step>& steps, const QDir& tempRoot) {
    InstallJournal journal(m_installFolder);
    if (!journal.begin(m_error))
        return false;
    for (const Step& step : steps) {
        const QString tempFile = tempRoot.filePath(step.relativePath);
        const QString origFile = m_installFolder.filePath(step.relativePath);
        const bool recorded = step.replaces ? journal.recordReplace(step.relativePath, m_error)
                                            : journal.recordAdd(step.relativePath, m_error);
        bool moved = recorded && QDir().mkpath(QFileInfo(origFile).absolutePath());
        if (recorded && !moved)
            m_error = QStringLiteral("%1 nicht anlegbar").arg(QFileInfo(origFile).absolutePath());
        // A file from an archive made without Unix permissions keeps those of the file it
        // replaces: an installed program stays runnable.
        if (moved && step.replaces && !m_unixModes.contains(step.relativePath))
            QFile::setPermissions(tempFile, QFile::permissions(origFile));
        moved = moved && m_options.move(tempFile, origFile, m_options.retry, m_error);
        if (!moved) {
            QString rollbackError;
            if (!journal.rollBack(rollbackError))
                m_error += QStringLiteral("; ") + rollbackError;
            return false;
        }
    }
    journal.commit();
    return true;
}

void ReleaseInstaller::removeLeftovers(const QString& tempDir) {
    QFile::remove(m_installFolder.filePath(QString::fromLatin1(kArchiveFile)));
    removeUnprotectedFiles(m_installFolder.filePath(tempDir));
}

} // namespace updater
