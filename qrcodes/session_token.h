#pragma once

#include <QString>

#include <optional>

namespace qrcodes {

// The session token from token.txt in the working folder, surrounding white space removed;
// nothing when the file is missing or cannot be read (an empty file gives "").
std::optional<QString> read_session_token();

} // namespace qrcodes
