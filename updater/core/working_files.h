#pragma once

#include "updater/core/file_names.h"

#include "platform/set_aside_program.h"

#include <QString>

namespace updater {

inline constexpr auto kArchiveFile = "master.zip";
inline constexpr auto kWorkFolder = "update_temp";
inline constexpr auto kRollbackFolder = "update_rollback";
// Held by the running update: a second one in the same folder would empty the first one's journal
// and mix two installations. Named like the work folder, so that no archive can install it.
inline constexpr auto kRunLockFile = "update_temp.lock";

// The update program's own file in the install folder. While it runs, Windows refuses to replace
// it but lets it be renamed: an update may set it aside (platform::setAsidePath), and a later run
// removes it there.
inline constexpr auto kUpdaterProgram = platform::kUpdaterFile;

// The update program's bookkeeping in the install folder: update_rollback/, update_temp and the
// staging folders beside it (everything whose first step starts with "update_temp"), and the
// name of its own file set aside (also as a folder: the file could not be set aside there).
// `relativePath` is "/"-separated and relative to the install folder. An archive never installs
// such a path, and a journal that names one is not one that an installation wrote.
bool isWorkingPath(const QString& relativePath, NameRules rules = kHostNameRules);

// Files that an installation may place, and so the only files its journal adds or replaces: neither
// a protected name nor a working path.
bool isInstallablePath(const QString& relativePath, NameRules rules = kHostNameRules);

// Whether `relativePath` is the update program's own file.
bool isOwnProgram(const QString& relativePath, NameRules rules = kHostNameRules);

} // namespace updater
