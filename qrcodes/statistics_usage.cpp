/*
 * Turns the register read into monthly counts or a German problem sentence, catching every
 * exception so that the statistics screen never sees one.
 */
#include "qrcodes/statistics_usage.h"

#include "config/config_error.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/statistics.h"
#include "qrcodes/core/statistics_load.h"
#include "storage/storage_error.h"

namespace qrcodes {
namespace {

const QString kIntro = QStringLiteral("Die Statistik konnte nicht berechnet werden. ");

} // namespace

StatisticsUsage readStatisticsUsage() {
    StatisticsUsage usage;
    try {
        // Any throw leaves monthlyCounts empty, so the screen shows zeros.
        usage.monthlyCounts = analyze_data(load_qr_data());
    } catch (const StorageError& error) {
        usage.problem = kIntro + error.message();
    } catch (const ConfigError& error) {
        usage.problem =
            kIntro + QStringLiteral("Die Datei config.ini ist fehlerhaft: ") + error.message();
    } catch (const std::exception& error) {
        // The unexpected case logs the library's own text, which the user never sees, and gives a
        // generic sentence instead.
        platform::printDiagnostic(QString::fromLocal8Bit(error.what()));
        usage.problem = kIntro + QStringLiteral("Ein unerwarteter Fehler ist aufgetreten.");
    }
    // Every problem is also written as a diagnostic line.
    if (!usage.problem.isEmpty())
        platform::printDiagnostic(usage.problem);
    return usage;
}

} // namespace qrcodes
