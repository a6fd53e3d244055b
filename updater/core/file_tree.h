#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>

namespace updater {

// Visits the files under `folder` top-down: a folder's own files (by name) before its sub-folders.
// Symbolic links are neither visited nor followed. Stops as soon as `visit` returns false and then
// returns false.
bool forEachFile(const QString& folder, const std::function<bool(const QFileInfo&)>& visit);

} // namespace updater
