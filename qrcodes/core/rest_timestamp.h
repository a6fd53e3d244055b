#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace qrcodes {

// A REST time stamp as written: its own calendar date and clock time, no time zone conversion.
struct RestTimestamp {
    QDate date;
    QTime time; // whole seconds; the fraction is checked but not kept
};

// Strict parse of year-month-day "T" hours:minutes:seconds "." fraction "Z": a four-digit year,
// one or two digits for month, day, hours, minutes and seconds, one to six fraction digits, an
// existing date and time, and nothing before or after.
std::optional<RestTimestamp> parseRestTimestamp(const QString& text);

} // namespace qrcodes
