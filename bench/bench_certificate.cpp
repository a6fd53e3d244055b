// A 100-page certificate: one template, 100 QR codes. Goals: 250 ms, a PDF of at most 1 MB (the
// template's content is in the file once, shared by every page).
#include "qrcodes/core/certificate_builder.h"
#include "qrcodes/core/certificate_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// Builds one request whose 100 fresh random UUIDs give 100 QR codes, so each run encodes different
// payloads of the same length.
qrcodes::CertificateRequest hundred_codes() {
    qrcodes::CertificateRequest request;
    request.record = {{"Anrede", "Frau"},          {"Vorname", "Jördis"}, {"Nachname", "Müller"},
                      {"Strasse", "Große Straße"}, {"Hausnummer", "12a"}, {"Ort", "Köln"},
                      {"Postleitzahl", "50667"}};
    request.issuerFirstname = "Erika";
    request.issuerLastname = "Mustermann";
    request.today = QDate(2031, 3, 5);
    request.layout = qrcodes::CertificateLayout::WithLetterhead;
    request.templatePath =
        QDir(DZ_BENCH_SOURCE_DIR).filePath("res/templates/pdf_mit_kopfbogen.pdf");
    for (int i = 0; i < 100; ++i)
        request.qrUuids << QUuid::createUuid().toString(QUuid::WithoutBraces);
    return request;
}

void BM_Certificate100Pages(benchmark::State& state) {
    const qrcodes::CertificateRequest request = hundred_codes();
    // Every iteration writes into the same temporary folder, which is removed with its contents
    // when the benchmark ends.
    QTemporaryDir folder;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto files = qrcodes::buildCertificate(request, folder.path());
        bytes = QFileInfo(files.pdfPath).size();
    }
    // Only the last iteration's PDF size is reported, as a counter to check against the size goal.
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_Certificate100Pages)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the benchmark run without a display, while a platform the caller
    // has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Fonts are registered after the application exists and before any benchmark builds a
    // certificate.
    qrcodes::registerCertificateFonts(QDir(DZ_BENCH_SOURCE_DIR).filePath("res"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
