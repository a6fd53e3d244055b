/*
 * Loads the stored QR data and counts it per month. If loading or analysis throws, it instead
 * returns a German problem text, which it also prints as a diagnostic.
 */
#include "qrcodes/monthly_usage.h"

#include "config/config_error.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/statistics.h"
#include "qrcodes/core/statistics_load.h"
#include "storage/storage_error.h"

namespace qrcodes {
namespace {

const QString kIntro = QStringLiteral("Die Statistik konnte nicht berechnet werden. ");

} // namespace

MonthlyUsage read_monthly_usage() {
    MonthlyUsage usage;
    try {
        usage.monthlyCounts = analyze_data(load_qr_data());
    } catch (const StorageError& error) {
        usage.problem = kIntro + error.message();
    } catch (const ConfigError& error) {
        usage.problem =
            kIntro + QStringLiteral("Die Datei config.ini ist fehlerhaft: ") + error.message();
    } catch (const std::exception& error) {
        usage.problem = kIntro + QString::fromLocal8Bit(error.what());
    }
    // Only a caught exception fills problem, so a successful read prints nothing and returns the
    // counts.
    if (!usage.problem.isEmpty())
        platform::print_diagnostic(usage.problem);
    return usage;
}

} // namespace qrcodes
