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

// Files of the archive that the installation may place: neither a protected name nor a path of the
// update program's own bookkeeping, which an archive must not be able to write.
bool isInstallable(const QString& relativePath) {
    return !isProtectedName(QFileInfo(relativePath).fileName()) && !isWorkingPath(relativePath);
}

bool holdsInstallableFile(const QString& folder) {
    const QDir root(folder);
    return !forEachFile(folder, [&](const QFileInfo& file) {
        return !isInstallable(root.relativeFilePath(file.filePath()));
    });
}

bool isOwnProgram(const QString& relativePath) {
    return relativePath.compare(QLatin1String(kUpdaterProgram), kFileNameCase) == 0;
}

} // namespace

ReleaseInstaller::ReleaseInstaller(const QString& installFolder, InstallerOptions options)
    // Absolute from here on: QDir::relativeFilePath leaves relative paths as they are.
    : m_installFolder(QFileInfo(installFolder).absoluteFilePath())
    , m_options(std::move(options)) {}

bool ReleaseInstaller::recover() {
    InstallJournal journal(m_installFolder, m_options.files);
    if (!journal.rollBack(m_error))
        return false;
    removeLeftoversOfEarlierRuns();
    return true;
}

void ReleaseInstaller::removeLeftoversOfEarlierRuns() {
    const QStringList staging{QString::fromLatin1(kWorkFolder) + QStringLiteral(".extract-*")};
    for (const QFileInfo& folder : m_installFolder.entryInfoList(
             staging, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks))
        QDir(folder.filePath()).removeRecursively();
    // Set aside by the last update while it ran; that run has ended since.
    const QFileInfo aside(
        asidePath(m_installFolder.filePath(QString::fromLatin1(kUpdaterProgram))));
    if (aside.isFile() && !aside.isSymLink())
        QFile::remove(aside.filePath());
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
    QTemporaryDir staging(m_installFolder.filePath(QString::fromLatin1(kWorkFolder) +
                                                   QStringLiteral(".extract-XXXXXX")));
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
        const std::optional<QString> refused = platform::renameFile(file.filePath(), target);
        if (refused)
            m_error = *refused;
        return !refused;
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
        const QString relativePath = tempRoot.relativeFilePath(tempFile.filePath());
        if (!isInstallable(relativePath))
            return true;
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
    InstallJournal journal(m_installFolder, m_options.files);
    if (!journal.begin(m_error))
        return false;
    for (const Step& step : steps) {
        if (!applyStep(journal, step, tempRoot)) {
            QString rollbackError;
            if (!journal.rollBack(rollbackError))
                m_error += QStringLiteral("; ") + rollbackError;
            return false;
        }
    }
    journal.commit();
    return true;
}

bool ReleaseInstaller::applyStep(InstallJournal& journal, const Step& step, const QDir& tempRoot) {
    const QString tempFile = tempRoot.filePath(step.relativePath);
    const QString origFile = m_installFolder.filePath(step.relativePath);
    if (!createFolders(journal, step.relativePath))
        return false;
    if (!step.replaces)
        return journal.recordAdd(step.relativePath, m_error) && move(tempFile, origFile);
    // A file from an archive made without Unix permissions keeps those of the file it replaces:
    // an installed program stays runnable.
    if (!m_unixModes.contains(step.relativePath))
        QFile::setPermissions(tempFile, QFile::permissions(origFile));
    if (!isOwnProgram(step.relativePath))
        return journal.recordReplace(step.relativePath, m_error) && move(tempFile, origFile);

    // The running update program: renamed aside (allowed where replacing is refused), then the
    // new file moved into the freed name.
    const QString aside = asidePath(origFile);
    if (QFileInfo::exists(aside) && !QFile::remove(aside)) {
        m_error = QStringLiteral("%1 nicht entfernbar").arg(aside);
        return false;
    }
    return journal.recordSetAside(step.relativePath, m_error) && move(origFile, aside) &&
           move(tempFile, origFile);
}

// Creates the missing folders of `relativePath`'s folder, each after its journal line, so that a
// rollback removes them again.
bool ReleaseInstaller::createFolders(InstallJournal& journal, const QString& relativePath) {
    const QStringList steps = relativePath.split(u'/');
    QString folder;
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        folder += (folder.isEmpty() ? QString() : QStringLiteral("/")) + steps.at(i);
        if (QFileInfo(m_installFolder.filePath(folder)).isDir())
            continue;
        if (!journal.recordFolder(folder, m_error))
            return false;
        if (!m_installFolder.mkdir(folder)) {
            m_error = QStringLiteral("%1 nicht anlegbar").arg(m_installFolder.filePath(folder));
            return false;
        }
    }
    return true;
}

bool ReleaseInstaller::move(const QString& from, const QString& to) {
    const std::optional<QString> refused =
        platform::retryWithin(m_options.retry, [&] { return m_options.files.rename(from, to); });
    if (refused)
        m_error = *refused;
    return !refused;
}

void ReleaseInstaller::removeLeftovers(const QString& tempDir) {
    QFile::remove(m_installFolder.filePath(QString::fromLatin1(kArchiveFile)));
    removeUnprotectedFiles(m_installFolder.filePath(tempDir));
}

} // namespace updater
