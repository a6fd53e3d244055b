/*
 * Runs each record-database access as one attempt: the path is read afresh from the configuration,
 * a RecordDatabase is opened on it and the access fills an outcome, while storage and
 * configuration errors become a status and German message instead of exceptions. showFailure hands
 * such an outcome to the shared feedback dialogs.
 */
#include "records/record_storage.h"

#include "config/config_error.h"
#include "config/config_file.h"
#include "records/core/record_database.h"
#include "shell/feedback.h"
#include "storage/storage_error.h"

#include <QDir>

namespace records {

namespace {

template <typename Outcome, typename Access>
Outcome attempt(const QString& failureHeadline, Access access) {
    // The outcome starts as Done and stays so unless the access marks its own failure or an error
    // is caught.
    Outcome outcome;
    try {
        const RecordDatabase database(config::readRecordsConfig().pathDatabase);
        access(database, outcome);
    } catch (const StorageError& error) {
        // A lock failure gets no message, since the retry dialog is shown for it instead of the
        // alert.
        if (error.kind() == StorageError::Kind::LockFailed) {
            outcome.status = StorageOutcome::Status::LockFailed;
        } else {
            outcome.status = StorageOutcome::Status::Failed;
            outcome.message = failureHeadline + QLatin1Char(' ') + error.message();
        }
    } catch (const ConfigError& error) {
        // A configuration error is never treated as a lock failure, so it always reaches the
        // alert.
        outcome.status = StorageOutcome::Status::Failed;
        outcome.message = failureHeadline + QLatin1Char(' ') + error.message();
    }
    return outcome;
}

} // namespace

void showFailure(QObject* owner, const StorageOutcome& outcome, std::function<void()> retry,
                 std::function<void()> givenUp) {
    Feedback::instance()->showStorageFailure(owner,
                                             outcome.status == StorageOutcome::Status::LockFailed,
                                             outcome.message, std::move(retry), std::move(givenUp));
}

LoadOutcome readDatabase() {
    return attempt<LoadOutcome>(QStringLiteral("Die Datenbank konnte nicht geladen werden."),
                                [](const RecordDatabase& database, LoadOutcome& outcome) {
                                    outcome.table = database.load();
                                });
}

RecordsOutcome loadRecords(const QByteArray& known) {
    return attempt<RecordsOutcome>(
        QStringLiteral("Die Datenbank konnte nicht geladen werden."),
        [&](const RecordDatabase& database, RecordsOutcome& outcome) {
            std::optional<csv::CellTable> rows = database.loadCells(known);
            // Nothing read means the file still holds `known`: records stays null and the list
            // keeps what it shows.
            if (!rows)
                return;
            // Braced initialisation evaluates in order, so the header is taken off before the rows
            // move in; the index is then built here on the worker thread.
            auto records = std::make_shared<LoadedRecords>(
                LoadedRecords{rows->takeFirstRow(), std::move(*rows), RecordFilter(kRecordFields)});
            records->filter.rebuild(records->headers, records->rows);
            outcome.records = std::move(records);
        });
}

StorageOutcome appendToDatabase(const csv::Row& record) {
    return attempt<StorageOutcome>(
        QStringLiteral("Der Datensatz konnte nicht gespeichert werden."),
        [&](const RecordDatabase& database, StorageOutcome&) { database.appendRecord(record); });
}

StorageOutcome replaceInDatabase(const RowKey& key, const csv::Row& record) {
    const QString headline = QStringLiteral("Die Änderung konnte nicht gespeichert werden.");
    return attempt<StorageOutcome>(
        headline, [&](const RecordDatabase& database, StorageOutcome& outcome) {
            // A row that is gone becomes a Failed outcome naming the database path, although no
            // exception was thrown.
            if (!database.replaceRecord(key, record)) {
                outcome.status = StorageOutcome::Status::Failed;
                outcome.message = headline + QStringLiteral(" Der Datensatz ist nicht mehr in der "
                                                            "Datenbank „%1“.")
                                                 .arg(QDir::toNativeSeparators(database.path()));
            }
        });
}

} // namespace records
