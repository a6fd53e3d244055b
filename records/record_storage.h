#pragma once

#include "records/core/record_database.h"
#include "records/record_filter.h"
#include "storage/csv_cell_table.h"
#include "storage/csv_codec.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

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

// What the record list shows after a load, made on the worker thread: the header, the rows and
// their search index.
struct LoadedRecords {
    QStringList headers;
    csv::CellTable rows;
    RecordFilter filter;
};

struct RecordsOutcome : StorageOutcome {
    std::shared_ptr<LoadedRecords> records; // null when the file still held `known`
};

// The retry dialog for a lock failure (its "Erneut versuchen" runs `retry` while `owner` lives),
// the alert with the outcome's message for any other failure. `givenUp` runs when the access will
// not be repeated: the retry dialog closed without retrying, or right after the alert.
void showFailure(QObject* owner, const StorageOutcome& outcome, std::function<void()> retry,
                 std::function<void()> givenUp = {});

// The record database path from config.ini, read afresh (the file is created when missing).
LoadOutcome readDatabase();
// The record list's load. `known` is the source() of the rows the list holds unchanged since its
// last load: when the file still holds exactly these bytes, only the locked read happens.
RecordsOutcome loadRecords(const QByteArray& known);
StorageOutcome appendToDatabase(const csv::Row& record);
// Replaces the row `key` names in what the file holds now; Failed with a German message when the
// file has no such row.
StorageOutcome replaceInDatabase(const RowKey& key, const csv::Row& record);

} // namespace records
