// The record list's two costly steps over 100,000 records: the load (read and parse the file
// under the lock, then build the list and its search index) and the filter run on each keystroke.
#include "records/core/record_database.h"
#include "records/rv.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;

const char* const kSalutations[] = {"Herr", "Frau", "Divers"};
const char* const kFirstNames[] = {"Jürgen", "Anna", "Max", "Özlem", "Maria", "Lukas", "Sören"};
const char* const kLastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer",  "Weber",  "Meyer",
                                  "Wagner", "Becker",  "Schulz",    "Hoffmann", "Krüger", "Böhm"};
const char* const kStreets[] = {"Hauptstraße", "Bergweg",   "Am Markt",  "Lange Straße",
                                "Schulstraße", "Gartenweg", "Kirchplatz"};
const char* const kTowns[] = {"Velmarode", "Kassel", "Baunatal", "Vellmar", "Fuldatal"};

// A record database of kRecords typical records, written once per process.
const QString& databasePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("datenbank.csv");
        QList<QStringList> rows{records::kRecordHeader};
        for (int i = 0; i < kRecords; ++i) {
            rows.append({QStringLiteral("%1-4e1f-4a2b-9c3d-%2")
                             .arg(i, 8, 16, QLatin1Char('0'))
                             .arg(i * 7919, 12, 16, QLatin1Char('0')),
                         kSalutations[i % 3], QString::fromUtf8(kFirstNames[i % 7]),
                         QString::fromUtf8(kLastNames[(i / 7) % 12]),
                         QString::fromUtf8(kStreets[(i / 3) % 7]), QString::number(i % 150 + 1),
                         kTowns[(i / 11) % 5], QStringLiteral("%1").arg(34000 + i % 900)});
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(csv::serialize(rows)) < 0)
            qFatal("cannot write the benchmark database");
        return file;
    }();
    return path;
}

void BM_LoadCsvData(benchmark::State& state) {
    const records::RecordDatabase database(databasePath());
    RV rv;
    for (auto _ : state) {
        csv::Table table = database.load();
        rv.setTable(std::move(table.header), std::move(table.rows));
        benchmark::DoNotOptimize(rv.count());
    }
    state.counters["records"] = rv.count();
}
BENCHMARK(BM_LoadCsvData)->Unit(benchmark::kMillisecond);

// The two halves of the load: the locked read with the CSV parse, then the list and its index.
void BM_ReadDatabase(benchmark::State& state) {
    const records::RecordDatabase database(databasePath());
    for (auto _ : state)
        benchmark::DoNotOptimize(database.load().rows.size());
}
BENCHMARK(BM_ReadDatabase)->Unit(benchmark::kMillisecond);

void BM_BuildList(benchmark::State& state) {
    const csv::Table table = records::RecordDatabase(databasePath()).load();
    RV rv;
    for (auto _ : state) {
        rv.setTable(table.header, table.rows);
        benchmark::DoNotOptimize(rv.count());
    }
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond);

// One keystroke: the search texts as typed so far, the last field getting its next character.
void BM_FilterTable(benchmark::State& state, QStringList texts) {
    const records::RecordDatabase database(databasePath());
    csv::Table table = database.load();
    RV rv;
    rv.setTable(std::move(table.header), std::move(table.rows));
    for (int field = 0; field < texts.size(); ++field)
        rv.setSearchText(field, texts[field]);
    for (auto _ : state) {
        rv.filter_table();
        benchmark::DoNotOptimize(rv.count());
    }
    state.counters["shown"] = rv.count();
}
BENCHMARK_CAPTURE(BM_FilterTable, first_letter, QStringList{"", "", "m"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterTable, one_name, QStringList{"", "", "Müller"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterTable, all_seven_fields,
                  QStringList{"herr", "jü", "MÜLL", "straße", "1", "velm", "34"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterTable, nothing_matches,
                  QStringList{"frau", "anna", "xyz", "weg", "9", "kassel", "340"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
