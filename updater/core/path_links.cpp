/*
 * Walks a relative path below a root one step at a time, looking for a symbolic link or junction,
 * and words the German refusal for such a link.
 */
#include "updater/core/path_links.h"

#include <QFileInfo>

namespace updater {

QString linkOnPath(const QDir& root, const QString& relativePath) {
    qsizetype end = 0;
    while (end < relativePath.size()) {
        // The prefix grows one step per pass: "a/b/c" checks "a", then "a/b", then "a/b/c". A
        // missing step ends the walk early.
        end = relativePath.indexOf(u'/', end + 1);
        if (end < 0)
            end = relativePath.size();
        const QString step = relativePath.left(end);
        const QFileInfo info(root.filePath(step));
        if (info.isSymbolicLink() || info.isJunction())
            return step;
        if (!info.exists())
            return {}; // nothing below a missing step exists
    }
    return {};
}

QString linkRefusal(const QDir& root, const QString& link) {
    return QStringLiteral("%1 ist eine Verknüpfung; das Update-Programm arbeitet nur im "
                          "Programmordner selbst")
        .arg(QDir::toNativeSeparators(root.filePath(link)));
}

} // namespace updater
