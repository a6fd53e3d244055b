#include "updater/core/release_installer.h"

#include "updater/core/file_mode.h"
#include "updater/core/install_journal.h"
#include "updater/core/native_path.h"
#include "updater/core/own_program.h"
#include "updater/core/path_links.h"

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace updater {
namespace {

const QString kVersionFile = QStringLiteral("version.txt");

} // namespace

ReleaseInstaller::ReleaseInstaller(const QString& installFolder, InstallerOptions options)
    // Absolute from here on: QDir::relativeFilePath leaves relative paths as they are.
    : m_installFolder(QFileInfo(installFolder).absoluteFilePath())
    , m_options(std::move(options)) {}

bool ReleaseInstaller::isInstallable(const QString& relativePath) const {
    return isInstallablePath(relativePath, m_options.names);
}

// Removes the files under `folder` except the protected ones; folders stay.
void ReleaseInstaller::removeUnprotectedFiles(const QString& folder) {
    forEachFile(folder, [&](const QFileInfo& file) {
        if (!isProtectedName(file.fileName(), m_options.names))
            m_options.files.remove(file.filePath());
        return true;
    });
}

bool ReleaseInstaller::recover() {
    if (m_recovered)
        return true;
    if (!workingPathsArePlain())
        return false;
    InstallJournal journal(m_installFolder, m_options.files);
    if (!journal.rollBack(m_error))
        return false;
    removeLeftoversOfEarlierRuns();
    m_recovered = true;
    return true;
}

// The update program's own paths are written, emptied and removed without looking inside: a link
// in their place would lead all that out of the install folder.
bool ReleaseInstaller::workingPathsArePlain() {
    for (const char* name : {kRollbackFolder, kWorkFolder, kArchiveFile}) {
        if (const QString link = linkOnPath(m_installFolder, QString::fromLatin1(name));
            !link.isEmpty()) {
            m_error = linkRefusal(m_installFolder, link);
            return false;
        }
    }
    return true;
}

void ReleaseInstaller::removeLeftoversOfEarlierRuns() {
    const QStringList staging{QString::fromLatin1(kWorkFolder) + QStringLiteral(".extract-*")};
    for (const QFileInfo& folder : m_installFolder.entryInfoList(
             staging, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!folder.isJunction())
            QDir(folder.filePath()).removeRecursively();
    }
    // Set aside by an update while it ran; that run has ended since. Without an update program
    // in its place (this one started from elsewhere) it is the only one left and stays.
    const QFileInfo program(m_installFolder.filePath(QString::fromLatin1(kUpdaterProgram)));
    const QFileInfo aside(platform::setAsidePath(program.filePath()));
    if (platform::isPlainFile(program) && platform::isPlainFile(aside))
        m_options.files.remove(aside.filePath());
}

bool ReleaseInstaller::install_update() {
    if (!recover())
        return false;
    const QString workFolder = QString::fromLatin1(kWorkFolder);
    if (!extractFresh(m_installFolder.filePath(workFolder)))
        return false;
    // An archive without a file to install would end as a "completed" update that changed
    // nothing, and the same update would be offered again at every start.
    const QDir workRoot(m_installFolder.filePath(workFolder));
    const bool holdsInstallableFile = !forEachFile(workRoot.path(), [&](const QFileInfo& file) {
        return !isInstallable(workRoot.relativeFilePath(file.filePath()));
    });
    if (!holdsInstallableFile) {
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
        extractZip(archive, staging.path(), m_options.limits, m_error, m_options.names);
    if (!extracted)
        return false;
    m_entryModes = extracted->entryModes;

    // Files of an earlier, interrupted run could belong to another release: start from this one.
    removeUnprotectedFiles(workFolder);
    const QDir stagingRoot(staging.path());
    const QDir workRoot(workFolder);
    return forEachFile(staging.path(), [&](const QFileInfo& file) {
        const QString relativePath = stagingRoot.relativeFilePath(file.filePath());
        // A link that an earlier run's folders hold now would lead the file elsewhere.
        const QString link = linkOnPath(
            m_installFolder, m_installFolder.relativeFilePath(workRoot.filePath(relativePath)));
        if (!link.isEmpty()) {
            m_error = linkRefusal(m_installFolder, link);
            return false;
        }
        const QString target = workRoot.filePath(relativePath);
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            m_error = QStringLiteral("%1 nicht anlegbar").arg(QFileInfo(target).absolutePath());
            return false;
        }
        const std::optional<QString> refused = m_options.files.rename(file.filePath(), target);
        if (refused)
            m_error = *refused;
        return !refused;
    });
}

bool ReleaseInstaller::update_files(const QString& tempDir) {
    if (!workingPathsArePlain())
        return false;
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
        const QFileInfo orig(origFile);
        const bool exists = orig.exists();
        // Reading a named pipe or a device would wait for ever or read what is not a file.
        if (exists && !orig.isFile() && !orig.isDir()) {
            m_error = QStringLiteral("%1 nicht ersetzbar: dort ist keine gewöhnliche Datei")
                          .arg(QDir::toNativeSeparators(origFile));
            return false;
        }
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
    if (const QString link = linkOnPath(m_installFolder, step.relativePath); !link.isEmpty()) {
        m_error = linkRefusal(m_installFolder, link);
        return false;
    }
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
    if (!createFolders(journal, step.relativePath) || !giveMode(step, tempFile))
        return false;
    if (!step.replaces)
        return journal.recordAdd(step.relativePath, m_error) && move(tempFile, origFile);
    if (!journal.recordReplace(step.relativePath, m_error))
        return false;
    if (!isOwnProgram(step.relativePath, m_options.names))
        return move(tempFile, origFile);
    const std::optional<QString> refused =
        replaceOwnProgram(m_options.files, m_options.retry, tempFile, origFile);
    if (refused)
        m_error = *refused;
    return !refused;
}

// The bits of the file to install, from its entry or from the file it replaces (installedMode).
bool ReleaseInstaller::giveMode(const Step& step, const QString& tempFile) {
    std::optional<unsigned> replacedMode;
    std::error_code code;
    if (step.replaces) {
        const auto status =
            std::filesystem::status(nativePath(m_installFolder.filePath(step.relativePath)), code);
        if (!code)
            replacedMode = static_cast<unsigned>(status.permissions());
    }
    const std::optional<unsigned> entryMode =
        m_entryModes.contains(step.relativePath)
            ? std::optional<unsigned>(m_entryModes.value(step.relativePath))
            : std::nullopt;
    const std::optional<unsigned> mode = installedMode(entryMode, replacedMode);
    if (!mode)
        return true;
    std::filesystem::permissions(nativePath(tempFile), static_cast<std::filesystem::perms>(*mode),
                                 std::filesystem::perm_options::replace, code);
    if (code)
        m_error = QStringLiteral("Rechte von %1 nicht setzbar: %2")
                      .arg(tempFile, QString::fromLocal8Bit(code.message()));
    return !code;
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
    m_options.files.remove(m_installFolder.filePath(QString::fromLatin1(kArchiveFile)));
    removeUnprotectedFiles(m_installFolder.filePath(tempDir));
}

} // namespace updater
