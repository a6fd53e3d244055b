#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>

namespace updater {

// How the install folder's file system compares names: Windows ignores case there
// ("Config.ini" is config.ini, "Update_Rollback" is update_rollback).
#ifdef Q_OS_WIN
inline constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
inline constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif

// Files that an update never installs, moves or removes, in whatever folder they lie.
bool isProtectedName(const QString& fileName);

// Visits the files under `folder` top-down: a folder's own files (by name) before its sub-folders.
// Symbolic links are neither visited nor followed. Stops as soon as `visit` returns false and then
// returns false.
bool forEachFile(const QString& folder, const std::function<bool(const QFileInfo&)>& visit);

} // namespace updater
