#pragma once

#include "storage/csv_codec.h"

#include <QObject>
#include <QString>
#include <functional>

// The record list's accesses to the record database, each one locked access on a worker thread
// (BusyTask). Failures come back as values: a lock failure for the retry dialog, anything else as
// a German message; the file is then as it was.
namespace records {

struct StorageOutcome {
    enum class Status { Done, LockFailed, Failed };
    Status status = Status::Done;
    QString message; // German, when Failed

    bool done() const { return status == Status::Done; }
};

struct LoadOutcome : StorageOutcome {
    csv::Table table;
};

// The retry dialog for a lock failure (its "Erneut versuchen" runs `retry` while `owner` lives),
// the alert with the outcome's message for any other failure.
void showFailure(QObject* owner, const StorageOutcome& outcome, std::function<void()> retry);

// The record database path from config.ini, read afresh (the file is created when missing).
LoadOutcome readDatabase();
StorageOutcome appendToDatabase(const csv::Row& record);
// Replaces the `occurrence`-th (from 0) row whose first cell is `uuid` in what the file holds
// now; Failed with a German message when the file has no such row.
StorageOutcome replaceInDatabase(const QString& uuid, const csv::Row& record,
                                 qsizetype occurrence = 0);

} // namespace records
