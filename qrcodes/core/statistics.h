#pragma once

#include "storage/csv_codec.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qrcodes {

// "Januar" .. "Dezember", month 1 to 12.
extern const QStringList kGermanMonthNames;
inline constexpr auto kTotalLabel = "Insgesamt";

// Month (1-12) -> number of register rows whose fourth cell (UseDate) is a REST time stamp of
// that month, as written and over all years. Months without a use are absent; rows with fewer
// than four cells or another text there are not counted.
QMap<int, int> analyze_data(const QList<csv::Row>& qrData);

// The sum of all monthly counts.
int totalCount(const QMap<int, int>& monthlyCounts);

// Twelve (month name, count) rows in calendar order, 0 where absent, then ("Insgesamt", total).
// Writes a diagnostic line listing the twelve months.
QList<QPair<QString, int>> monthTable(const QMap<int, int>& monthlyCounts);

} // namespace qrcodes
