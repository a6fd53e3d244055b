/*
 * databasePath picks the file once per process and caches it in a function-local static, so every
 * benchmark in a binary reads the same path. syntheticDatabase writes its CSV through
 * csv::serialize into a static temporary folder that lives until the program exits. loadDatabase
 * reads that file through RecordDatabase and splits off the header, giving the shape RV::setTable
 * takes.
 */
#pragma once

// The record database the record benchmarks measure: the file named by DZ_BENCH_DATABASE when
// that is set (so they measure the same file as the Python baseline), otherwise 100,000
// synthetic records written once per process.
#include "records/core/record_database.h"

#include <QFile>
#include <QTemporaryDir>

namespace bench {

inline QString syntheticDatabase(int records) {
    static const char* const kSalutations[] = {"Herr", "Frau", "Divers"};
    static const char* const kFirstNames[] = {"Jürgen", "Anna",  "Max",  "Özlem",
                                              "Maria",  "Lukas", "Sören"};
    static const char* const kLastNames[] = {"Müller", "Schmidt",  "Schneider", "Fischer",
                                             "Weber",  "Meyer",    "Wagner",    "Becker",
                                             "Schulz", "Hoffmann", "Krüger",    "Böhm"};
    static const char* const kStreets[] = {"Hauptstraße", "Bergweg",   "Am Markt",  "Lange Straße",
                                           "Schulstraße", "Gartenweg", "Kirchplatz"};
    static const char* const kTowns[] = {"Velmarode", "Kassel", "Baunatal", "Vellmar", "Fuldatal"};
    static QTemporaryDir dir;
    // The file name carries the record count, for example datenbank-100000.csv, so different
    // counts do not overwrite each other.
    const QString file = dir.filePath(QStringLiteral("datenbank-%1.csv").arg(records));
    QList<QStringList> rows{records::kRecordHeader};
    for (int i = 0; i < records; ++i) {
        // Row i's key is i in eight hex digits and i times 7919 in twelve; for example i = 2 gives
        // 00000002-4e1f-4a2b-9c3d-000000003dde. The other fields cycle with different periods, so
        // their combinations vary.
        rows.append({QStringLiteral("%1-4e1f-4a2b-9c3d-%2")
                         .arg(i, 8, 16, QLatin1Char('0'))
                         .arg(i * 7919, 12, 16, QLatin1Char('0')),
                     kSalutations[i % 3], QString::fromUtf8(kFirstNames[i % 7]),
                     QString::fromUtf8(kLastNames[(i / 7) % 12]),
                     QString::fromUtf8(kStreets[(i / 3) % 7]), QString::number(i % 150 + 1),
                     kTowns[(i / 11) % 5], QStringLiteral("%1").arg(34000 + i % 900)});
    }
    QFile out(file);
    // A failed open or write ends the process, since every benchmark depends on this file.
    if (!out.open(QIODevice::WriteOnly) || out.write(csv::serialize(rows)) < 0)
        qFatal("cannot write the benchmark database");
    return file;
}

inline const QString& databasePath() {
    static const QString path = qEnvironmentVariableIsSet("DZ_BENCH_DATABASE")
                                    ? qEnvironmentVariable("DZ_BENCH_DATABASE")
                                    : syntheticDatabase(100000);
    return path;
}

// The header row and the records, as the record list loads them.
struct Records {
    QStringList header;
    csv::CellTable rows;
};

inline Records loadDatabase() {
    std::optional<csv::CellTable> rows = records::RecordDatabase(databasePath()).loadCells();
    // The first row is the header, removed so that rows holds only records.
    QStringList header = rows->takeFirstRow();
    return {std::move(header), std::move(*rows)};
}

} // namespace bench
