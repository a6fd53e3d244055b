#include "updater/core/working_files.h"

namespace updater {

bool isWorkingPath(const QString& relativePath, NameRules rules) {
    const QString first = relativePath.section(u'/', 0, 0);
    const QString program = QString::fromLatin1(kUpdaterProgram);
    // The staging folders are update_temp.extract-XXXXXX; a name that only starts like the work
    // folder is taken for one, too.
    return sameFileName(first, QString::fromLatin1(kRollbackFolder), rules) ||
           sameFileName(first.left(qsizetype(qstrlen(kWorkFolder))),
                        QString::fromLatin1(kWorkFolder), rules) ||
           sameFileName(first, platform::setAsidePath(program), rules);
}

bool isInstallablePath(const QString& relativePath, NameRules rules) {
    return !isProtectedName(relativePath.section(u'/', -1), rules) &&
           !isWorkingPath(relativePath, rules);
}

bool isOwnProgram(const QString& relativePath, NameRules rules) {
    return sameFileName(relativePath, QString::fromLatin1(kUpdaterProgram), rules);
}

} // namespace updater
