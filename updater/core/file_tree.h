#pragma once

#include <QFileInfo>
#include <QString>

#include <chrono>
#include <functional>

namespace updater {

// Files that an update never installs, moves or removes, in whatever folder they lie.
bool isProtectedName(const QString& fileName);

// Visits the files under `folder` top-down: a folder's own files (by name) before its sub-folders.
// Symbolic links are neither visited nor followed. Stops as soon as `visit` returns false and then
// returns false.
bool forEachFile(const QString& folder, const std::function<bool(const QFileInfo&)>& visit);

// How long a file that is in use (a program still ending, a virus scanner) is waited for.
struct RetryPolicy {
    int attempts = 10;
    std::chrono::milliseconds pause{500};
};

// Moves `from` onto `to` in one step, replacing an existing file; retried while it fails.
bool replaceFile(const QString& from, const QString& to, const RetryPolicy& retry, QString& error);

} // namespace updater
