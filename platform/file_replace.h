#pragma once

#include <QString>
#include <optional>

namespace platform {

// Moves `source` to `target`, replacing a file already there, also onto another drive: the bytes
// are copied next to the target and renamed over it, then the source is removed. The target is
// either the old file or the complete new one, never a partial copy. Returns a German message when
// the move failed (the source then stays where it was).
std::optional<QString> moveFileReplacing(const QString& source, const QString& target);

} // namespace platform
