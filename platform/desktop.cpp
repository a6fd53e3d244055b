/*
 * Opens local files and mail drafts with the desktop's handlers, through one process-wide opener
 * that can be replaced. openAddress copies the opener under the mutex and calls it after the lock
 * is released, so an opener may itself call setAddressOpener. With no custom opener, mailto
 * addresses go to the Windows shell there and everything else to QDesktopServices.
 */
#include "platform/desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace platform {
namespace {

QMutex openerMutex;
AddressOpener customOpener;

bool openWithDesktop(const QString& address) {
#ifdef Q_OS_WIN
    // QUrl would percent-encode the path's backslashes and blanks; the shell gets the text as is.
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(address.utf16()), nullptr,
                          nullptr, SW_SHOWNORMAL));
        // ShellExecuteW reports success by a value above 32; lower values are error codes.
        return result > 32;
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode));
}

bool openAddress(const QString& address) {
    AddressOpener opener;
    {
        const QMutexLocker lock(&openerMutex);
        opener = customOpener;
    }
    return opener ? opener(address) : openWithDesktop(address);
}

} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    const QMutexLocker lock(&openerMutex);
    // The previous opener is returned so that a caller can put it back; setting an empty one
    // restores the desktop route.
    std::swap(customOpener, opener);
    return opener;
}

bool openFile(const QString& path) {
    // Made absolute first so that a relative path resolves against the working folder.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return openAddress(url.toString(QUrl::FullyEncoded));
}

QString mailAttachmentAddress(const QString& path) {
    // Native separators, because on Windows the shell route passes this text on without encoding
    // it.
    return QStringLiteral("mailto:?attach=") +
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

bool openMailWithAttachment(const QString& path) {
    return openAddress(mailAttachmentAddress(path));
}

} // namespace platform
