// The record list's file accesses: load, rewrite of one record, and the double click's read.
#include "records/rv.h"

#include "platform/diagnostic_line.h"
#include "records/core/record_database.h"
#include "records/record_lookup.h"
#include "records/record_storage.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

namespace {

// Builds a bracketed list text for diagnostic lines: each cell in single quotes, joined by ", ",
// so headers {"UUID", "Name"} give ['UUID', 'Name'] and no headers give [].
QString listText(const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells)
        quoted.append(QLatin1Char('\'') + cell + QLatin1Char('\''));
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

// The name under which the shared screen manager holds the detail screen; readDetails uses it both
// to look the screen up and to switch to it.
const QString kDetailScreen = QStringLiteral("datensatz_screen");

} // namespace

void RV::load_csv_data() {
    // After an added or edited record the held bytes no longer match what the list shows, so no
    // bytes are passed for comparison; otherwise the bytes of the last load let loadRecords answer
    // without records when the file is unchanged. The value is copied into the worker lambda, so
    // the worker thread never reads the list itself.
    const QByteArray known = m_editedSinceLoad ? QByteArray() : m_original_data.source();
    BusyTask::run(
        this,
        [known] {
            // The list waits for this answer, so nothing may escape without one (not even a
            // file too large for memory).
            try {
                return records::loadRecords(known);
            } catch (const std::exception&) {
                records::RecordsOutcome outcome;
                outcome.status = records::StorageOutcome::Status::Failed;
                outcome.message = QStringLiteral("Die Datenbank konnte nicht geladen werden.");
                return outcome;
            }
        },
        [this](const records::RecordsOutcome& outcome) { takeLoadOutcome(outcome); });
}

void RV::takeLoadOutcome(const records::RecordsOutcome& outcome) {
    // A failure offers a retry that calls load_csv_data again, so the retry works out `known` anew
    // from the list as it is at that moment; no loaded() is emitted for the failed attempt.
    if (!outcome.done()) {
        records::showFailure(this, outcome, [this] { load_csv_data(); });
        return;
    }
    // Records in the outcome mean the file's contents are taken over and replace the in-memory
    // copy.
    if (outcome.records) {
        platform::printDiagnostic(QStringLiteral("CSV Headers: ") +
                                  listText(outcome.records->headers));
        takeLoaded(std::move(*outcome.records));
    } else {
        // The file holds what the list holds: only what a load shows changes.
        platform::printDiagnostic(QStringLiteral("CSV Headers: ") + listText(m_headers));
        showMatching(RecordsChanged::No);
    }
    // Emitted after both a replacing and a keeping load, once the shown rows have been updated.
    emit loaded();
}

// An index outside the table gives a default key. For rows with UUIDs A, B, A, rowKey(2) is {A,
// 1}; a row with no cells keeps no UUID and counts among the blank rows before it.
records::RowKey RV::rowKey(int index) const {
    if (index < 0 || index >= m_original_data.rowCount())
        return {};
    records::RowKey key{std::nullopt, occurrenceOfRecord(index)};
    if (m_original_data.cellCount(index) > 0)
        key.uuid = m_original_data.cell(index, 0);
    return key;
}

void RV::storeEdit(int index, const QStringList& edited) {
    if (index < 0 || index >= m_original_data.rowCount())
        return;
    // The key has to be taken before replaceRecord, because the edit may change the UUID cell and
    // so the occurrence count, while the file still holds the row under its old UUID and position.
    const records::RowKey storedRow = rowKey(index); // before the record changes
    const QStringList stored = m_original_data.row(index);
    replaceRecord(index, edited);
    // The store is handed the row as the list now holds it. The give-up action restores the stored
    // record only while the card still shows this very edit, so a later edit of the same position
    // made during the wait is not undone.
    storeRecord(storedRow, m_original_data.row(index), [this, index, stored, edited] {
        if (card_data(index) == edited)
            replaceRecord(index, stored);
    });
}

// Each retry calls storeRecord again with the same key, record and give-up action, so the row is
// looked up in the file as it is at that moment; a successful outcome shows nothing.
void RV::storeRecord(const records::RowKey& stored, const QStringList& record,
                     std::function<void()> givenUp) {
    BusyTask::run(
        this, [stored, record] { return records::replaceInDatabase(stored, record); },
        [this, stored, record, givenUp](const records::StorageOutcome& outcome) {
            if (!outcome.done())
                records::showFailure(
                    this, outcome,
                    [this, stored, record, givenUp] { storeRecord(stored, record, givenUp); },
                    givenUp);
        });
}

void RV::openDetails(int index) {
    if (index < 0 || index >= m_original_data.rowCount())
        return;
    platform::printDiagnostic(QStringLiteral("Doppelklick erkannt, öffne DatensatzScreen."));
    // Only the UUID goes on, without the occurrence, so the file's first row with that UUID is
    // shown even when the list's row is a later one.
    readDetails(rowKey(index).uuid);
}

void RV::readDetails(const std::optional<QString>& uuid) {
    // Carries the load outcome and the lookup together from the worker thread to the
    // user-interface thread.
    struct Read {
        records::LoadOutcome load;
        std::optional<records::RecordLookup> lookup;
    };
    BusyTask::run(
        this,
        [uuid] {
            Read read{records::readDatabase(), std::nullopt};
            if (read.load.done())
                read.lookup =
                    records::findRecord(read.load.table.header, read.load.table.rows, uuid);
            return read;
        },
        [this, uuid](const Read& read) {
            // A retry reads the whole file again for the same UUID.
            if (!read.load.done()) {
                records::showFailure(this, read.load, [this, uuid] { readDetails(uuid); });
                return;
            }
            // The lookup is absent only when findRecord gives none, which the alert reports as a
            // missing UUID column.
            if (!read.lookup) {
                Feedback::instance()->showAlert(
                    QStringLiteral("Fehler"),
                    QStringLiteral("Die Datenbank hat keine Spalte \"UUID\"; der Datensatz kann "
                                   "nicht geöffnet werden."));
                return;
            }
            for (const QString& row : read.lookup->visitedRows)
                platform::printDiagnostic(QStringLiteral("Current Row: ") + row);
            // No matching row gives an empty record, so the detail screen still opens, with an
            // empty list.
            const records::NamedRow record = read.lookup->record.value_or(records::NamedRow{});

            SharedScreenManager* manager = SharedScreenManager::instance();
            Screen* screen = manager->getScreen(kDetailScreen);
            // Without the screen only a diagnostic line is written and the current screen stays.
            if (!screen) {
                platform::printDiagnostic(QStringLiteral("Kein Bildschirm ") + kDetailScreen);
                return;
            }
            // The details are set before the switch, so the screen already holds the record when
            // it becomes current.
            QMetaObject::invokeMethod(screen, "update_details",
                                      Q_ARG(QVariantList, records::toVariantList(record)));
            platform::printDiagnostic(QStringLiteral("Datensatz: ") + records::describe(record));
            platform::printDiagnostic(QStringLiteral("Aktueller Bildschirm vor dem Wechsel: ") +
                                      manager->current());
            manager->setCurrent(kDetailScreen);
            platform::printDiagnostic(QStringLiteral("Aktueller Bildschirm nach dem Wechsel: ") +
                                      manager->current());
        });
}
