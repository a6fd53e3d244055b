/*
 * Builds the file operations and the clock that the installer tests hand to the release installer.
 * Each factory fills only the members it replaces in a platform::FileOperations and keeps its
 * state in shared pointers, so the returned copies go on recording or tracking after the caller's
 * locals are gone. FakeClock hands out a RetryClock whose now and sleep share one elapsed counter,
 * so time advances only by what the code under test sleeps.
 */
#include "tests/updater/install_fixture.h"

#include <QDir>

namespace fixture {

platform::FileOperations recordingMoves(const QString& installFolder,
                                        std::shared_ptr<QStringList> moved,
                                        const QStringList& refused) {
    platform::FileOperations files;
    files.rename = [installFolder, moved, refused](const QString& from,
                                                   const QString& to) -> std::optional<QString> {
        const QDir root(installFolder);
        const QString target = root.relativeFilePath(to);
        // Only renames out of update_temp/ are recorded, and the target is noted before the
        // refusal check, so a refused move still appears in the list.
        if (root.relativeFilePath(from).startsWith(QLatin1String("update_temp/")))
            moved->append(target);
        if (refused.contains(target))
            return target + QStringLiteral(" gesperrt");
        return platform::renameFile(from, to);
    };
    return files;
}

platform::FileOperations programRunningFrom(const QString& path) {
    platform::FileOperations files;
    auto running = std::make_shared<QString>(path);
    files.rename = [running](const QString& from, const QString& to) -> std::optional<QString> {
        if (to == *running)
            return QStringLiteral("in Benutzung");
        std::optional<QString> refused = platform::renameFile(from, to);
        // After a successful rename away from the running path, the program is tracked at its new
        // name, so the old path can then be filled while the new name refuses replacement and
        // removal.
        if (!refused && from == *running)
            *running = to;
        return refused;
    };
    files.remove = [running](const QString& file) -> std::optional<QString> {
        if (file == *running)
            return QStringLiteral("in Benutzung");
        return platform::removeFile(file);
    };
    return files;
}

platform::RetryClock FakeClock::clock() {
    platform::RetryClock clock;
    // A default time_point serves as the epoch, so now() is the epoch plus the slept time; for
    // example, sleeps of 100 ms and 200 ms make elapsed() return 300 ms.
    const auto start = std::chrono::steady_clock::time_point{};
    clock.now = [elapsed = m_elapsed, start] { return start + *elapsed; };
    clock.sleep = [elapsed = m_elapsed](std::chrono::milliseconds duration) {
        *elapsed += duration;
    };
    return clock;
}

} // namespace fixture
