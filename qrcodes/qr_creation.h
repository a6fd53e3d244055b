#pragma once

#include "storage/csv_codec.h"

#include <QString>

namespace qrcodes {

// What became of one "QR-Code erstellen" after the owner test: made on a worker thread.
struct CreationOutcome {
    enum class Kind {
        Recorded,       // created at the service and appended to the register
        Refused,        // any status but 200: `detail` is the answer body
        NoAnswer,       // the request failed without an answer: `detail` describes it
        NoCreatedAt,    // 200 without a time stamp: created at the service, not recorded
        RegisterLocked, // created, but the register's lock could not be had: `row` is pending
        RegisterFailed, // created, but the append failed otherwise: `detail` describes it
        ConfigFailed,   // config.ini could not be read: `detail` describes it; nothing sent
    };
    Kind kind = Kind::Recorded;
    QString detail;
    csv::Row row; // the register row of the new code (when the service created it)
};

// The five register cells of a code the service has just created.
csv::Row newRegisterRow(const QString& qrUuid, const QString& ownerUuid, const QString& createdAt);

// Sends the creation request for `qrUuid` with the configured address and proxies and, on 200
// with a time stamp, appends its row to the configured register under the file lock.
CreationOutcome createAndRecord(const QString& token, const QString& qrUuid,
                                const QString& ownerUuid);

} // namespace qrcodes
