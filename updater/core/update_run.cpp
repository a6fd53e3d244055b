/*
 * Runs one update in a fixed order: take the install folder's run lock, let ReleaseInstaller undo
 * any cut-short installation, download the archive into master.zip, then install it. Every failure
 * goes through fail, which writes the reason to the diagnostic sink and reports the failed status
 * at 0; a cancellation returns false without that report. The lock lives on the stack, so it stays
 * held until the function returns, across both download and installation.
 */
#include "updater/core/update_run.h"

#include "updater/core/archive_download.h"
#include "updater/core/release_installer.h"

#include <QDir>
#include <QLockFile>

namespace updater {
namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// An empty reason is not written, but the failed status is still reported.
bool fail(const UpdateRunContext& context, const QString& reason) {
    if (context.diagnostic && !reason.isEmpty())
        context.diagnostic(reason);
    context.report(text(status::kFailed), 0);
    return false;
}

} // namespace

bool download_and_install_update(platform::HttpClient& client, const UpdateRunContext& context) {
    const QDir installFolder(context.installFolder);
    // Held until the installation has ended; a run killed while holding it leaves a lock of an
    // ended process, which the next run takes over.
    QLockFile runLock(installFolder.filePath(QString::fromLatin1(kRunLockFile)));
    runLock.setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting. LockFailedError means another run holds the
    // lock; any other error means the lock file could not be created.
    if (!runLock.tryLock(0)) {
        return fail(context, runLock.error() == QLockFile::LockFailedError
                                 ? text("In diesem Programmordner läuft bereits ein Update.")
                                 : QStringLiteral("%1 nicht anlegbar")
                                       .arg(QDir::toNativeSeparators(runLock.fileName())));
    }
    ReleaseInstaller installer(context.installFolder, {context.retry, context.limits, {}});
    // An installation that a crash cut short is undone before anything else happens.
    if (!installer.recover())
        return fail(context, installer.error());
    const DownloadOutcome download = downloadArchive(
        client, context.baseUrl + QLatin1String(kArchiveUrlPath),
        installFolder.filePath(QString::fromLatin1(kArchiveFile)),
        [&](int done) { context.report(text(status::kDownloading), done); }, context.cancelled,
        context.download);
    // NoContentLength and Failed carry their reason in detail, while a cancelled download reports
    // nothing.
    switch (download.result) {
    case DownloadResult::Complete:
        break;
    case DownloadResult::Cancelled:
        return false;
    case DownloadResult::NoContentLength:
    case DownloadResult::Failed:
        return fail(context, download.detail);
    }
    // A cancellation that arrives after a complete download still stops before the installation
    // touches anything.
    if (context.cancelled())
        return false;

    // 50 marks the hand-over from download progress to installation; no progress value comes in
    // between until completion.
    context.report(text(status::kInstalling), 50);
    if (!installer.install_update())
        return fail(context, installer.error());
    context.report(text(status::kCompleted), 100);
    return true;
}

} // namespace updater
