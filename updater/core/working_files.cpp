#include "updater/core/working_files.h"

#include "updater/core/file_tree.h"

namespace updater {

QString asidePath(const QString& path) {
    return path + QStringLiteral(".alt");
}

bool isWorkingPath(const QString& relativePath) {
    QString first = relativePath.section(u'/', 0, 0);
#ifdef Q_OS_WIN
    // Windows drops trailing dots and spaces: "update_rollback." names update_rollback.
    while (first.endsWith(u'.') || first.endsWith(u' '))
        first.chop(1);
#endif
    return first.compare(QLatin1String(kRollbackFolder), kFileNameCase) == 0 ||
           first.startsWith(QLatin1String(kWorkFolder), kFileNameCase) ||
           (!relativePath.contains(u'/') &&
            first.compare(asidePath(QString::fromLatin1(kUpdaterProgram)), kFileNameCase) == 0);
}

} // namespace updater
