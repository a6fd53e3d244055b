/*
 * Performs single renames and removals that report a refusal as a German message. It also retries
 * a refusable step within a time window, on a clock that can be replaced.
 */
#include "platform/file_operations.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// Windows paths go in as wide strings; elsewhere the name is encoded the way Qt encodes file names
// for the system.
std::filesystem::path systemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

std::optional<QString> renameFile(const QString& from, const QString& to) {
    std::error_code code;
    // The error_code overload reports failure through code instead of throwing.
    std::filesystem::rename(systemPath(from), systemPath(to), code);
    if (!code)
        return std::nullopt;
    return QStringLiteral("„%1“ kann nicht nach „%2“ verschoben werden: %3")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to),
             QString::fromLocal8Bit(code.message()));
}

std::optional<QString> removeFile(const QString& path) {
    std::error_code code;
    std::filesystem::remove(systemPath(path), code);
    if (!code)
        return std::nullopt;
    return QStringLiteral("„%1“ kann nicht entfernt werden: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(code.message()));
}

std::chrono::steady_clock::time_point RetryClock::steadyNow() {
    return std::chrono::steady_clock::now();
}

void RetryClock::sleepFor(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::optional<QString> retryWithin(const RetryWindow& window,
                                   const std::function<std::optional<QString>()>& attempt) {
    // Time is measured from before the first attempt, so a slow attempt counts against the window.
    const auto start = window.clock.now();
    for (;;) {
        std::optional<QString> refusal = attempt();
        if (!refusal)
            return std::nullopt;
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(window.clock.now() - start);
        // With length 10000 and pause 250, attempts fall about every 250 ms. At 9900 ms waited the
        // pause shrinks to 100 ms, and the attempt at 10000 ms is the last one. A length of 0
        // returns after the first refusal.
        if (waited >= window.length)
            return refusal;
        window.clock.sleep(std::min(window.pause, window.length - waited));
    }
}

} // namespace platform
