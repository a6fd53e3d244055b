#pragma once

#include "platform/file_operations.h"

#include <QString>

namespace platform {

// The update program's file in the installation folder.
#ifdef Q_OS_WIN
inline constexpr auto kUpdaterFile = "updater.exe";
#else
inline constexpr auto kUpdaterFile = "updater";
#endif

// Where an update sets the update program's file aside while it runs: Windows refuses to replace a
// running program's file but lets it be renamed.
QString setAsidePath(const QString& programPath);

// Puts a program's set-aside file back under its own name when nothing has that name. An update
// cut short between setting the running update program aside and moving the new one in leaves no
// update program, and only the update program can undo that update: the main program calls this
// before it starts it. A name that is taken (also by a link) and a set-aside path that is not a
// regular file are left alone. True when the file was put back.
bool restoreSetAsideProgram(const QString& programPath, const FileRename& rename = renameFile);

} // namespace platform
