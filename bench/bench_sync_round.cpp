// One background synchronisation round over a large register against the in-process fake
// service on 127.0.0.1: status queries per second over one kept-alive connection, including the
// locked read and the rewrite of the register.
#include "qrcodes/core/sync_round.h"
#include "support/fake_service.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCodes = 10000;
const QString kToken = "bench-token";

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

void BM_SyncRound(benchmark::State& state) {
    QTemporaryDir dir;
    const QString oldCurrent = QDir::currentPath();
    // The register and config.ini are written by relative name, so the working folder is switched
    // to the temporary one for the run and restored at the end.
    QDir::setCurrent(dir.path());

    fake::FakeService fakeService;
    fakeService.addToken(kToken);
    QByteArray rows = "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n";
    for (int i = 0; i < kCodes; ++i) {
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Every tenth code, for example 0, 10 and 20, is marked used on the service, while the
        // register lists all codes with the same status.
        const bool used = i % 10 == 0;
        fakeService.setCode(uuid, {used ? "Verwendet" : "gültig", "2024-01-01T08:00:00.000Z",
                                   "2024-02-01T08:00:00.000Z"});
        rows += (uuid + ";" + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                 ";2024-01-01T08:00:00.000Z;kein Aktualisierungsdatum;gültig\r\n")
                    .toUtf8();
    }
    writeFile("qrcodes.csv", rows);
    // config.ini points the API at the fake service, leaves both proxies empty and names the
    // register file written above.
    writeFile("config.ini", ("[API]\r\nurl = " + fakeService.url() +
                             "\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n[DATABASE]\r\n"
                             "path_database = datenbank.csv\r\npath_qrcodes = qrcodes.csv\r\n\r\n")
                                .toUtf8());

    const service::SyncSession session{fakeService.url(), {}, kToken};
    int failures = 0;
    QSet<int> ports;
    // Each line the round prints is counted, whatever it says, and reported as failed_lines.
    const service::Printer count = [&failures](const QString&) { ++failures; };
    for (auto _ : state) {
        service::runSyncRound(session, count);
        // Collecting the client ports of the recorded requests and clearing the log are left out
        // of the timing; the distinct ports show how many connections were opened.
        state.PauseTiming();
        for (const fake::RecordedRequest& request : fakeService.requests())
            ports.insert(request.remotePort);
        fakeService.clearRequests();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
    // kIsIterationInvariantRate multiplies 10,000 by the iteration count and divides by the
    // elapsed time, giving queries per second.
    state.counters["queries/s"] =
        benchmark::Counter(double(kCodes), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["failed_lines"] = failures;
    state.counters["connections"] = double(ports.size()); // one per round when kept alive
    QDir::setCurrent(oldCurrent);
}

} // namespace

BENCHMARK(BM_SyncRound)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

BENCHMARK_MAIN();
