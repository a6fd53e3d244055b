#include "qrcodes/monthly_usage.h"

#include "app/config/config_error.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/statistics.h"
#include "qrcodes/core/statistics_load.h"
#include "records/core/storage_error.h"

#include <QDir>

namespace qrcodes {
namespace {

const QString kIntro = QStringLiteral("Die Statistik konnte nicht berechnet werden. ");

QString describe(const StorageError& error) {
    const QString path = QDir::toNativeSeparators(error.path());
    switch (error.kind()) {
    case StorageError::Kind::LockFailed:
        return QStringLiteral("Die Datei „%1“ wird gerade von einem anderen Benutzer verwendet.")
            .arg(path);
    case StorageError::Kind::NotUtf8:
        return QStringLiteral("Die Datei „%1“ ist kein gültiger UTF-8-Text.").arg(path);
    default:
        return QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden (%2).")
            .arg(path, error.detail());
    }
}

} // namespace

MonthlyUsage read_monthly_usage() {
    MonthlyUsage usage;
    try {
        usage.monthlyCounts = analyze_data(load_qr_data());
    } catch (const StorageError& error) {
        usage.problem = kIntro + describe(error);
    } catch (const ConfigError& error) {
        usage.problem =
            kIntro + QStringLiteral("Die Datei config.ini ist fehlerhaft: ") + error.message();
    } catch (const std::exception& error) {
        usage.problem = kIntro + QString::fromLocal8Bit(error.what());
    }
    if (!usage.problem.isEmpty())
        platform::print_diagnostic(usage.problem);
    return usage;
}

} // namespace qrcodes
