#pragma once

#include <optional>

namespace updater {

// The Unix mode that a ZIP entry carries: the upper half of its external attributes when the
// archive says it was made on Unix (`madeOnUnix`). Nothing when it carries none: made elsewhere
// (Windows), or on Unix with the field left empty, which says nothing about the file.
std::optional<unsigned> entryUnixMode(bool madeOnUnix, unsigned externalAttributes);

// The permission bits that an installed file gets, the one rule for every file an update installs:
//  - from an entry with a Unix mode: its read and execute bits and the owner's write bit, nothing
//    more (no write for group or others, no set-user-ID, set-group-ID or sticky bit), whatever else
//    the mode holds; what the archive's maker leaves out stays out, except the owner's read bit,
//    which is always set: the next update compares and copies the file, and a file it cannot
//    read would stop every update after it;
//  - from an entry without one: the bits of the file it replaces (an installed program stays
//    runnable), or nothing for a new file, which keeps the mode it was created with.
std::optional<unsigned> installedMode(std::optional<unsigned> entryMode,
                                      std::optional<unsigned> replacedMode);

} // namespace updater
