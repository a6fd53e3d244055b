/*
 * Reads Unix modes from ZIP attributes and picks installed permissions.
 */
#include "updater/core/file_mode.h"

namespace updater {

std::optional<unsigned> entryUnixMode(bool madeOnUnix, unsigned externalAttributes) {
    const unsigned mode = externalAttributes >> 16;
    if (!madeOnUnix || mode == 0)
        return std::nullopt;
    return mode;
}

std::optional<unsigned> installedMode(std::optional<unsigned> entryMode,
                                      std::optional<unsigned> replacedMode) {
    constexpr unsigned kReadAndExecute = 0555u;
    constexpr unsigned kOwnerWrite = 0200u;
    constexpr unsigned kOwnerRead = 0400u;
    // Example: 0104777 gives 0755 (set-user-ID dropped); 0100044 gives 0044 | 0400 = 0444.
    if (entryMode)
        return (*entryMode & (kReadAndExecute | kOwnerWrite)) | kOwnerRead;
    if (replacedMode)
        return *replacedMode & 0777u;
    return std::nullopt;
}

} // namespace updater
