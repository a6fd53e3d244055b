/*
 * Puts a new file at the update program's name with a single rename where the system allows it. On
 * a refusal it clears the set-aside name, moves the current program there and then moves the new
 * file in, retrying those last two steps within `retry`.
 */
#include "updater/core/own_program.h"

#include "platform/set_aside_program.h"

#include <QFileInfo>

namespace updater {

std::optional<QString> replaceOwnProgram(const platform::FileOperations& files,
                                         const platform::RetryWindow& retry, const QString& from,
                                         const QString& program) {
    const std::optional<QString> refused = files.rename(from, program);
    const QFileInfo current(program);
    // With nothing at `program`, there is nothing to set aside, so the first refusal is returned
    // as it is.
    if (!refused || (!current.exists() && !current.isSymLink()))
        return refused;
    const QString aside = platform::setAsidePath(program);
    if (const std::optional<QString> stays = files.remove(aside))
        return stays;
    if (const std::optional<QString> stays =
            platform::retryWithin(retry, [&] { return files.rename(program, aside); }))
        return stays;
    return platform::retryWithin(retry, [&] { return files.rename(from, program); });
}

} // namespace updater
