/*
 * Counts used codes per calendar month from the UseDate column of raw register rows. It then turns
 * the counts into a fixed twelve-month table with a total row, and logs the counts as one
 * diagnostic line.
 */
#include "qrcodes/core/statistics.h"

#include "platform/diagnostic_line.h"
#include "qrcodes/core/rest_timestamp.h"

namespace qrcodes {

const QStringList kGermanMonthNames{"Januar",    "Februar", "März",     "April",
                                    "Mai",       "Juni",    "Juli",     "August",
                                    "September", "Oktober", "November", "Dezember"};

QMap<int, int> analyze_data(const QList<csv::Row>& qrData) {
    // Column 3 is UseDate by position in kRegisterHeader. The column is read by index, not by
    // header name.
    constexpr qsizetype kUseDateColumn = 3;
    QMap<int, int> monthlyCounts;
    for (const csv::Row& row : qrData) {
        // Rows too short to have a UseDate, and rows whose UseDate does not parse, such as an
        // empty cell, are not counted.
        if (row.size() <= kUseDateColumn)
            continue;
        if (const auto used = parseRestTimestamp(row.at(kUseDateColumn)))
            ++monthlyCounts[used->date.month()];
    }
    return monthlyCounts;
}

int totalCount(const QMap<int, int>& monthlyCounts) {
    int total = 0;
    // For example, {1: 2, 3: 5} gives 7.
    for (const int count : monthlyCounts)
        total += count;
    return total;
}

QList<QPair<QString, int>> monthTable(const QMap<int, int>& monthlyCounts) {
    QList<QPair<QString, int>> table;
    QStringList listed;
    // There are always twelve entries, in calendar order, with 0 for months that have no key. The
    // total row is appended last, which makes thirteen.
    for (int month = 1; month <= 12; ++month) {
        const QString& name = kGermanMonthNames.at(month - 1);
        const int count = monthlyCounts.value(month, 0);
        table.append({name, count});
        listed << QStringLiteral("%1: %2").arg(name).arg(count);
    }
    platform::printDiagnostic(QStringLiteral("Verwendete QR-Codes je Monat: ") + listed.join(", "));
    table.append({QString::fromLatin1(kTotalLabel), totalCount(monthlyCounts)});
    return table;
}

} // namespace qrcodes
