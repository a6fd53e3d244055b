/*
 * Checks whether a text has the shape of a UUID after stripping whitespace, the prefixes, braces
 * and hyphens.
 */
#include "qrcodes/core/uuid_text.h"

namespace qrcodes {

bool isUuidText(const QString& text) {
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1String("urn:"), Qt::CaseInsensitive))
        hex.remove(0, 4);
    if (hex.startsWith(QLatin1String("uuid:"), Qt::CaseInsensitive))
        hex.remove(0, 5);
    if (hex.startsWith(QLatin1Char('{')) && hex.endsWith(QLatin1Char('}')))
        hex = hex.mid(1, hex.size() - 2);
    // Hyphens are removed wherever they stand, so any grouping of 32 hex digits passes, and a
    // "urn:" prefix without "uuid:" is accepted as well.
    hex.remove(QLatin1Char('-'));
    if (hex.size() != 32)
        return false;
    for (const QChar c : hex) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    }
    return true;
}

} // namespace qrcodes
