#include "updater/core/working_files.h"

namespace updater {
namespace {

#ifdef Q_OS_WIN
// The file system ignores case there: "Update_Rollback" is the same folder.
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;
#endif

} // namespace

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
    return first.compare(QLatin1String(kRollbackFolder), kNameCase) == 0 ||
           first.startsWith(QLatin1String(kWorkFolder), kNameCase) ||
           (!relativePath.contains(u'/') &&
            first.compare(asidePath(QString::fromLatin1(kUpdaterProgram)), kNameCase) == 0);
}

} // namespace updater
