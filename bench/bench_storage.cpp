// Record database at office scale: 100,000 records (about 10 MB). Load it, rewrite it with one
// record replaced (a full locked, journaled read-modify-write), and append one record (which
// checks the whole file as a read does before it writes).
#include "records/core/record_database.h"
#include "storage/csv_codec.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;

// Writes the 100,000-record file in its constructor and keeps the temporary folder alive as long
// as the object, so the file exists for every benchmark in the run.
class Database {
public:
    Database() {
        csv::Table table{records::kRecordHeader, {}};
        table.rows.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            // Every fifth row, for example i = 5, gets a town containing a semicolon, and the
            // surnames carry umlauts, so the codec's handling of both is measured.
            table.rows.append({QStringLiteral("%1-4a1b-4c2d-8e3f-%2")
                                   .arg(i, 8, 16, QChar('0'))
                                   .arg(i * 7919, 12, 16, QChar('0')),
                               i % 2 ? "Herr" : "Frau", QStringLiteral("Vorname%1").arg(i),
                               QStringLiteral("Müller-Lüdenscheidt %1").arg(i % 977), "Hauptstraße",
                               QString::number(i % 300 + 1),
                               i % 5 ? "Köln" : "Frankfurt am Main; Innenstadt",
                               QString::number(10000 + i % 89999)});
        }
        m_middle = table.rows.at(kRecords / 2);
        QFile file(path());
        if (!file.open(QIODevice::WriteOnly) || file.write(csv::serialize(table)) < 0)
            qFatal("cannot write the benchmark database");
    }
    QString path() const { return m_dir.filePath("datenbank.csv"); }
    csv::Row middle() const { return m_middle; }
    qint64 size() const { return QFile(path()).size(); }

private:
    QTemporaryDir m_dir;
    csv::Row m_middle;
};

// Built on first call and shared by all three benchmarks, so the file is written once per process.
Database& database() {
    static Database db;
    return db;
}

void BM_LoadRecordDatabase(benchmark::State& state) {
    const records::RecordDatabase db(database().path());
    for (auto _ : state)
        benchmark::DoNotOptimize(db.load());
    // Throughput counts the whole file per iteration, since each load reads all of it.
    state.SetBytesProcessed(state.iterations() * database().size());
}
BENCHMARK(BM_LoadRecordDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RewriteOneRecordReplaced(benchmark::State& state) {
    const records::RecordDatabase db(database().path());
    csv::Row record = database().middle();
    int round = 0;
    for (auto _ : state) {
        // A new town each round, "Ort 1" then "Ort 2", makes every replacement a real change of
        // the file's content.
        record[6] = QStringLiteral("Ort %1").arg(++round);
        // The record's first cell is passed to look up the row to replace; a miss stops the
        // benchmark with an error.
        if (!db.replaceRecord(record.first(), record))
            state.SkipWithError("record not found");
    }
    state.SetBytesProcessed(state.iterations() * database().size());
}
BENCHMARK(BM_RewriteOneRecordReplaced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AppendOneRecord(benchmark::State& state) {
    const records::RecordDatabase db(database().path());
    csv::Row record = database().middle();
    int round = 0;
    for (auto _ : state) {
        // A fresh key each round, for example "neu-1", keeps appended records distinct; the file
        // grows with every iteration, so later appends check a larger file.
        record[0] = QStringLiteral("neu-%1").arg(++round);
        db.appendRecord(record);
    }
    state.SetBytesProcessed(state.iterations() * database().size());
}
BENCHMARK(BM_AppendOneRecord)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
