/*
 * Reads the QR code register's rows, turning a missing file into a diagnostic line and no rows.
 */
#include "qrcodes/core/statistics_load.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/qr_register.h"
#include "storage/storage_error.h"

namespace qrcodes {

QList<csv::Row> load_qr_data(const QString& registerPath) {
    try {
        return QrRegister(registerPath).read().rows;
    } catch (const StorageError& error) {
        if (error.kind() == StorageError::Kind::Missing) {
            platform::printDiagnostic(QStringLiteral("qrcodes.csv not found."));
            return {};
        }
        // Any other storage failure goes to the caller unchanged.
        throw;
    }
}

QList<csv::Row> load_qr_data() {
    return load_qr_data(config::readServiceConfig().pathQrcodes);
}

} // namespace qrcodes
