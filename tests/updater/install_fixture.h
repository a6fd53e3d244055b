#pragma once

#include "platform/file_operations.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace fixture {

// Renames through the file system and notes every move of the installation (one out of
// update_temp) by its target relative to `installFolder`. A move onto a path in `refused`
// (relative) is refused with "<path> gesperrt", as the system refuses a file in use.
platform::FileOperations recordingMoves(const QString& installFolder,
                                        std::shared_ptr<QStringList> moved,
                                        const QStringList& refused = {});

// As Windows treats a running program: its file can be neither replaced nor removed, but renaming
// it is allowed, and the program then runs from the new name. `path` is where it runs from.
platform::FileOperations programRunningFrom(const QString& path);

// Time that passes only when the waiting code sleeps: a 10 s wait takes no time in a test.
class FakeClock {
public:
    platform::RetryClock clock();
    std::chrono::milliseconds elapsed() const { return *m_elapsed; }

private:
    std::shared_ptr<std::chrono::milliseconds> m_elapsed =
        std::make_shared<std::chrono::milliseconds>(0);
};

} // namespace fixture
