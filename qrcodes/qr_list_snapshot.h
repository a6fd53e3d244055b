#pragma once

#include "storage/csv_codec.h"

#include <QList>
#include <QString>

namespace qrcodes {

// One load of the QR list, made on a worker thread and applied to the list on the UI thread.
struct QrListSnapshot {
    enum class Outcome {
        Loaded,     // headers/rows hold what the register holds now
        Locked,     // the register's lock could not be had: show the retry dialog
        Unreadable, // any other read failure: keep what is shown, report on standard output
    };
    Outcome outcome = Outcome::Loaded;
    csv::Row headers;
    QList<csv::Row> rows;   // the owner's rows, in file order
    int pendingWritten = 0; // queued rows appended before the read, from the front of the queue
    QString pendingProblem; // why the next queued row could not be appended (not the lock)
    QString problem;        // description for Unreadable
};

// Appends the queued register rows (codes the service created whose append failed), then reads
// the register at the configured path and keeps the rows whose second cell equals `ownerUuid`.
// A queued row that cannot be appended for a reason other than the lock stays queued, with the
// rows behind it, and the read goes on: it must not keep the list from loading. A null owner
// matches nothing; a missing register or one of 0 bytes lists nothing.
QrListSnapshot readQrList(const QString& ownerUuid, const QList<csv::Row>& pendingRows);

} // namespace qrcodes
