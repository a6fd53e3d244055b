#include "updater/core/file_tree.h"

#include <QDir>
#include <QFile>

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

} // namespace updater
