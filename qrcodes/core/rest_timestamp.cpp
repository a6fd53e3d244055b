/*
 * Matches the exact REST time stamp form, then lets QDate and QTime reject impossible values.
 */
#include "qrcodes/core/rest_timestamp.h"

#include <QRegularExpression>

namespace qrcodes {

std::optional<RestTimestamp> parseRestTimestamp(const QString& text) {
    // [0-9] rather than \d, which would also take other scripts' digits.
    static const QRegularExpression form(QStringLiteral(
        "\\A([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})T([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})"
        "\\.[0-9]{1,6}Z\\z"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // This turns away values the pattern admits, such as 2023-02-30, hour 24 or second 60.
    // "2024-3-5T7:08:09.5Z" gives 2024-03-05 07:08:09.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return RestTimestamp{date, time};
}

} // namespace qrcodes
