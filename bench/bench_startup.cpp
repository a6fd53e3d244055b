// Cold start of the main program until its login screen is shown and usable: the process is
// started in a fresh working folder and timed until it writes the line that ends its start checks
// (written after the first frame and after the update check).
#include "fake_service.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString copyRes(const QString& to) {
    const QString from = QStringLiteral(DZ_SOURCE_ROOT "/res/img");
    QDir().mkpath(to + "/res/img");
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + "/" + name, to + "/res/img/" + name);
    return to;
}

// Milliseconds from the start of `main` to its "ready" line; -1 when it did not come.
double timeToLoginScreen(const QString& folder, const QProcessEnvironment& environment) {
    QProcess program;
    program.setWorkingDirectory(folder);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(DZ_MAIN_EXE), {});
    QByteArray output;
    double elapsed = -1;
    while (clock.elapsed() < 10000 && program.waitForReadyRead(10000)) {
        output += program.readAllStandardOutput();
        if (output.contains("Verf\xc3\xbcgbare IDs in root:")) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    program.kill();
    program.waitForFinished();
    return elapsed;
}

void run(benchmark::State& state, bool withUpdateCheck) {
    fake::FakeService releaseServer;
    releaseServer.setLatestTag(QStringLiteral("1.0.0"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DASHBOARD_UPDATE_URL"), releaseServer.url());
    for (auto _ : state) {
        QTemporaryDir folder;
        copyRes(folder.path());
        if (withUpdateCheck) {
            QFile version(folder.filePath("version.txt"));
            version.open(QIODevice::WriteOnly);
            version.write("1.0.0");
        }
        const double ms = timeToLoginScreen(folder.path(), environment);
        if (ms < 0) {
            state.SkipWithError("main did not show its login screen");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_ColdStartToLoginScreen(benchmark::State& state) {
    run(state, false);
}
void BM_ColdStartWithUpdateCheck(benchmark::State& state) {
    run(state, true);
}

} // namespace

BENCHMARK(BM_ColdStartToLoginScreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_ColdStartWithUpdateCheck)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
