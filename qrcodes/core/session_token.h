#pragma once

#include <QString>

#include <optional>

namespace qrcodes {

// The session token from token.txt in the working folder, surrounding white space removed (an
// empty file gives ""). Nothing when the file is missing or cannot be read; in the latter case
// `unreadable` (when given) receives the cause, and it stays "" for a missing file.
std::optional<QString> readSessionToken(QString* unreadable = nullptr);

} // namespace qrcodes
