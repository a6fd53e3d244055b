/*
 * Recursive walk: a folder's own files go to the callback first, sorted by name, then each
 * sub-folder is walked in the same way.
 */
#include "updater/core/file_tree.h"

#include <QDir>

namespace updater {

bool forEachFile(const QString& folder, const std::function<bool(const QFileInfo&)>& visit) {
    const QDir dir(folder);
    // Hidden and System let such entries be visited too, and NoSymLinks keeps links out of both
    // lists.
    const QDir::Filters common = QDir::Hidden | QDir::System | QDir::NoSymLinks;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | common, QDir::Name)) {
        if (!visit(file))
            return false;
    }
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | common, QDir::Name)) {
        if (sub.isJunction()) // a link to a folder that NoSymLinks lets through on Windows
            continue;
        if (!forEachFile(sub.filePath(), visit))
            return false;
    }
    return true;
}

} // namespace updater
