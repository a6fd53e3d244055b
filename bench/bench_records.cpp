// The record list's two costly steps: the load (read and parse the file under the lock, then build
// the list and its search index) and the filter run on each keystroke. They measure the file
// named by DZ_BENCH_DATABASE, or 100,000 synthetic records (see bench_database.h).
#include "bench_database.h"
#include "records/core/record_database.h"
#include "records/rv.h"

#include <benchmark/benchmark.h>

namespace {

using bench::databasePath;

// What a load of the record list does: the locked read, the parse, the list and its index.
void BM_LoadCsvData(benchmark::State& state) {
    const records::RecordDatabase database(databasePath());
    RV rv;
    for (auto _ : state) {
        std::optional<csv::CellTable> rows = database.loadCells();
        QStringList header = rows->takeFirstRow();
        rv.setTable(std::move(header), std::move(*rows));
        benchmark::DoNotOptimize(rv.count());
    }
    state.counters["records"] = rv.count();
    if (qEnvironmentVariableIsSet("DZ_BENCH_DATABASE"))
        state.SetLabel(databasePath().toStdString());
}
BENCHMARK(BM_LoadCsvData)->Unit(benchmark::kMillisecond);

// The two halves of the load: the locked read with the CSV parse, then the list and its index.
void BM_ReadDatabase(benchmark::State& state) {
    const records::RecordDatabase database(databasePath());
    for (auto _ : state)
        benchmark::DoNotOptimize(database.loadCells()->rowCount());
}
BENCHMARK(BM_ReadDatabase)->Unit(benchmark::kMillisecond);

void BM_BuildList(benchmark::State& state) {
    const bench::Records records = bench::loadDatabase();
    RV rv;
    for (auto _ : state) {
        state.PauseTiming();
        csv::CellTable rows = records.rows;
        state.ResumeTiming();
        rv.setTable(records.header, std::move(rows));
        benchmark::DoNotOptimize(rv.count());
    }
}
BENCHMARK(BM_BuildList)->Unit(benchmark::kMillisecond);

// An entry of the overview whose file holds the bytes of the last load: the locked read compares
// them and keeps the list.
void BM_LoadUnchangedFile(benchmark::State& state) {
    const records::RecordDatabase database(databasePath());
    const std::optional<csv::CellTable> loaded = database.loadCells();
    for (auto _ : state)
        benchmark::DoNotOptimize(database.loadCells(loaded->source()).has_value());
}
BENCHMARK(BM_LoadUnchangedFile)->Unit(benchmark::kMillisecond);

// One keystroke: the search texts as typed so far, the last field getting its next character.
void BM_FilterTable(benchmark::State& state, QStringList texts) {
    bench::Records records = bench::loadDatabase();
    RV rv;
    rv.setTable(std::move(records.header), std::move(records.rows));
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
