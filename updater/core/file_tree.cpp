#include "updater/core/file_tree.h"

#include "updater/core/native_path.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>
#include <thread>

namespace updater {

bool isProtectedName(const QString& fileName) {
#ifdef Q_OS_WIN
    // The file system ignores case there: "Config.ini" would replace "config.ini".
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity sensitivity = Qt::CaseSensitive;
#endif
    return fileName.compare(QLatin1String("config.ini"), sensitivity) == 0 ||
           fileName.compare(QLatin1String("token.txt"), sensitivity) == 0;
}

bool forEachFile(const QString& folder, const std::function<bool(const QFileInfo&)>& visit) {
    const QDir dir(folder);
    const QDir::Filters common = QDir::Hidden | QDir::System | QDir::NoSymLinks;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | common, QDir::Name)) {
        if (!visit(file))
            return false;
    }
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | common, QDir::Name)) {
        if (!forEachFile(sub.filePath(), visit))
            return false;
    }
    return true;
}

bool replaceFile(const QString& from, const QString& to, const RetryPolicy& retry, QString& error) {
    for (int attempt = 1;; ++attempt) {
        std::error_code code;
        std::filesystem::rename(nativePath(from), nativePath(to), code);
        if (!code)
            return true;
        if (attempt >= retry.attempts) {
            error = QStringLiteral("%1 nicht ersetzbar: %2")
                        .arg(to, QString::fromLocal8Bit(code.message()));
            return false;
        }
        std::this_thread::sleep_for(retry.pause);
    }
}

} // namespace updater
