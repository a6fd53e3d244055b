/*
 * Moves "<path>.alt" back to the program's path, only when that path is free and no link, and the
 * set-aside file is a plain file.
 */
#include "platform/set_aside_program.h"

#include <QFileInfo>

namespace platform {

QString setAsidePath(const QString& programPath) {
    return programPath + QStringLiteral(".alt");
}

bool restoreSetAsideProgram(const QString& programPath, const FileRename& rename) {
    const QFileInfo program(programPath);
    const QFileInfo aside(setAsidePath(programPath));
    if (program.exists() || program.isSymLink() || !isPlainFile(aside))
        return false;
    return !rename(aside.filePath(), program.filePath());
}

} // namespace platform
