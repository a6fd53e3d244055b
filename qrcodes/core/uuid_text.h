#pragma once

#include <QString>

namespace qrcodes {

// True for the usual text forms of a UUID: 32 hexadecimal digits, optionally with hyphens,
// surrounding braces or a "urn:uuid:" prefix (letter case ignored).
bool isUuidText(const QString& text);

} // namespace qrcodes
