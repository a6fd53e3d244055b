#pragma once

#include "platform/file_sync.h"

#include <QFileInfo>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace platform {

// A regular file in its own right: not a link to one (which could lead anywhere), not a folder,
// pipe or device.
inline bool isPlainFile(const QFileInfo& info) {
    return info.isFile() && !info.isSymLink();
}

// Moves `from` onto `to` in one step, replacing a file that is there. On Windows a file in use (a
// running program) cannot be replaced, while renaming it away is allowed. Returns a German
// message when the system refused the move.
std::optional<QString> renameFile(const QString& from, const QString& to);

// A move as renameFile makes it (a test's stand-in refuses or watches it).
using FileRename = std::function<std::optional<QString>(const QString& from, const QString& to)>;

// Removes a file, a symbolic link (not what it points to) or an empty folder. A path that does not
// exist is no error. Returns a German message when the system refused.
std::optional<QString> removeFile(const QString& path);

// The file system calls that an installation makes, so that a test can refuse a rename as a file
// in use would, watch the order in which files reach the disk, or end the run at any one of them.
struct FileOperations {
    FileRename rename = renameFile;
    std::function<std::optional<QString>(const QString& path)> remove = removeFile;
    std::function<bool(const QString& path)> syncFile = syncFileAt;
    std::function<void(const QString& folder)> syncFolder = syncDirectory;
};

// The time that passes while a refused step waits; a test passes one whose sleep only moves now.
struct RetryClock {
    std::function<std::chrono::steady_clock::time_point()> now = steadyNow;
    std::function<void(std::chrono::milliseconds)> sleep = sleepFor;

    static std::chrono::steady_clock::time_point steadyNow();
    static void sleepFor(std::chrono::milliseconds duration);
};

// How long a step that the system refuses (a file in use, a program still ending) is tried again.
struct RetryWindow {
    std::chrono::milliseconds length{10000};
    std::chrono::milliseconds pause{250};
    RetryClock clock;
};

// Runs `attempt` until it succeeds (returns nothing) or `window.length` has passed since the first
// attempt, pausing between attempts. A window of 0 makes one attempt. Returns the last refusal.
std::optional<QString> retryWithin(const RetryWindow& window,
                                   const std::function<std::optional<QString>()>& attempt);

} // namespace platform
