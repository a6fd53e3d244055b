#pragma once

#include <QString>
#include <string>

namespace records {

// Appends the Unicode lower-case form of `text` (as QString::toLower gives it, umlauts and the
// special mapping of U+0130 included) to `out`. Written for the search index: it lowers a whole
// database column without one allocation per cell, which QString::toLower cannot do.
void appendLowerCase(std::u16string& out, QStringView text);

std::u16string lowerCase(QStringView text);

} // namespace records
