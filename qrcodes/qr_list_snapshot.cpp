/*
 * Builds one QR list snapshot on a worker. It first writes queued register rows into the register,
 * then reads the register and keeps the owner's rows. Storage and configuration errors become an
 * Outcome plus a problem text rather than escaping: a lock failure at any step gives Locked,
 * anything else Unreadable.
 */
#include "qrcodes/qr_list_snapshot.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "qrcodes/core/qr_register.h"
#include "storage/storage_error.h"

namespace qrcodes {

namespace {

QList<csv::Row> rowsOfOwner(const QList<csv::Row>& dataRows, const QString& ownerUuid) {
    QList<csv::Row> kept;
    // A null owner matches nothing, but an empty non-null owner would still match rows whose
    // second cell is empty.
    if (ownerUuid.isNull()) {
        return kept;
    }
    for (const csv::Row& row : dataRows) {
        // Rows shorter than two cells have no owner cell and are skipped.
        if (row.size() >= 2 && row.at(1) == ownerUuid) {
            kept << row;
        }
    }
    return kept;
}

} // namespace

QrListSnapshot readQrList(const QString& ownerUuid, const QList<csv::Row>& pendingRows) {
    QrListSnapshot snapshot;
    try {
        const QrRegister qrRegister(config::readDetailConfig().pathQrcodes);
        for (const csv::Row& row : pendingRows) {
            try {
                qrRegister.append(row);
            } catch (const StorageError& error) {
                if (error.kind() == StorageError::Kind::LockFailed) {
                    // A lock failure goes to the outer handler as Locked; pendingWritten still
                    // counts the rows appended before it.
                    throw;
                }
                snapshot.pendingProblem = error.message();
                platform::printDiagnostic(
                    QStringLiteral("Zurückgestellter QR-Code nicht eingetragen: ") + row.value(0) +
                    QStringLiteral(": ") + snapshot.pendingProblem);
                // Stopping keeps pendingWritten a count from the front: with three queued rows and
                // the second failing it is 1, and the caller drops just the first.
                break; // the rows keep their order: none is appended before this one
            }
            ++snapshot.pendingWritten;
            platform::printDiagnostic(QStringLiteral("Zurückgestellter QR-Code eingetragen: ") +
                                      row.value(0));
        }
        csv::Table table;
        try {
            table = qrRegister.read();
        } catch (const StorageError& error) {
            // A missing register leaves the table empty, so headers and rows come back empty with
            // the outcome Loaded.
            if (error.kind() != StorageError::Kind::Missing) {
                throw;
            }
        }
        snapshot.headers = table.header;
        snapshot.rows = rowsOfOwner(table.rows, ownerUuid);
        platform::printDiagnostic(QStringLiteral("Gelesene Zeilen: %1").arg(table.rows.size()));
        platform::printDiagnostic(
            QStringLiteral("Gefilterte Zeilen: %1").arg(snapshot.rows.size()));
    } catch (const StorageError& error) {
        // Only the lock failure asks for the retry dialog; every other storage failure counts as
        // unreadable.
        snapshot.outcome = error.kind() == StorageError::Kind::LockFailed
                               ? QrListSnapshot::Outcome::Locked
                               : QrListSnapshot::Outcome::Unreadable;
        snapshot.problem = error.message();
    } catch (const ConfigError& error) {
        snapshot.outcome = QrListSnapshot::Outcome::Unreadable;
        snapshot.problem = error.message();
    }
    return snapshot;
}

} // namespace qrcodes
