#pragma once

#include <QMap>
#include <QString>

namespace qrcodes {

// What the statistics screen shows: used QR codes per month (1-12) and, when the register could
// not be read, a German sentence saying why the counts are all zero.
struct StatisticsUsage {
    QMap<int, int> monthlyCounts;
    QString problem;
};

// Reads the configured QR code register under its file lock and counts its uses per month. A
// missing register gives no counts (and the diagnostic line "qrcodes.csv not found."); every other
// failure (lock, encoding, I/O, config.ini) gives no counts and the problem, never an exception.
StatisticsUsage readStatisticsUsage();

} // namespace qrcodes
