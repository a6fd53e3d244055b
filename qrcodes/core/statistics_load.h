#pragma once

#include "storage/csv_codec.h"

#include <QList>
#include <QString>

namespace qrcodes {

// The QR code register's data rows in file order, without the header, read under the file lock.
// A missing register writes the line "qrcodes.csv not found." and gives no rows; one of 0 bytes
// is a register without rows. Other failures throw StorageError, as for every other reader of
// the register: lock, encoding, no header row (a blank first line), I/O.
QList<csv::Row> load_qr_data(const QString& registerPath);

// The same for the register configured in config.ini (DATABASE/path_qrcodes, read afresh, the
// file never created); a configuration without that key throws ConfigError.
QList<csv::Row> load_qr_data();

} // namespace qrcodes
