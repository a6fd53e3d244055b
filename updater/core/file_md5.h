#pragma once

#include <QString>

#include <optional>

namespace updater {

// MD5 of the file's bytes as 32 lower-case hexadecimal characters; nothing when the file does not
// exist (or cannot be read).
std::optional<QString> fileMd5(const QString& path);

} // namespace updater
