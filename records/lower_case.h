#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <string>

namespace records {

// Appends the Unicode lower-case form of the UTF-8 `text` (as QString::toLower gives it, umlauts
// and the special mapping of U+0130 included), in UTF-8, to `out`. Written for the search index:
// it lowers a whole database column without one allocation per cell. UTF-8 substrings match
// exactly where the decoded texts do, so the index and the search texts stay in UTF-8.
void appendLowerCase(std::string& out, QByteArrayView utf8);

// The same into `target`, which has room for kLowerCaseGrowth times the input's bytes (a
// character's lower case takes at most one and a half times its bytes) plus kLowerCasePadding
// (it writes eight bytes at a time); returns the end of what was written.
inline constexpr qsizetype kLowerCaseGrowth = 2;
inline constexpr qsizetype kLowerCasePadding = 8;
char* writeLowerCase(char* target, QByteArrayView utf8);

std::string lowerCase(QStringView text);

} // namespace records
