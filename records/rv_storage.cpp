// The record list's file accesses: load, rewrite of one record, and the double click's read.
#include "records/rv.h"

#include "platform/diagnostic_line.h"
#include "records/record_lookup.h"
#include "records/record_storage.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

namespace {

QString list_text(const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells)
        quoted.append(QLatin1Char('\'') + cell + QLatin1Char('\''));
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

const QString kDetailScreen = QStringLiteral("datensatz_screen");

} // namespace

void RV::load_csv_data() {
    BusyTask::run(
        this, [] { return records::read_database(); },
        [this](const records::LoadOutcome& outcome) {
            if (!outcome.done()) {
                records::showFailure(this, outcome, [this] { load_csv_data(); });
                return;
            }
            platform::print_diagnostic(QStringLiteral("CSV Headers: ") +
                                       list_text(outcome.table.header));
            set_table(outcome.table.header, outcome.table.rows);
            emit loaded();
        });
}

void RV::save_to_csv(int index) {
    if (index < 0 || index >= m_original_data.size())
        return;
    const QStringList record = m_original_data[index];
    const QString uuid = record.value(0);
    BusyTask::run(
        this, [uuid, record] { return records::replace_in_database(uuid, record); },
        [this, index](const records::StorageOutcome& outcome) {
            if (!outcome.done())
                records::showFailure(this, outcome, [this, index] { save_to_csv(index); });
        });
}

void RV::open_details(int index) {
    if (index < 0 || index >= m_original_data.size())
        return;
    platform::print_diagnostic(QStringLiteral("Doppelklick erkannt, öffne DatensatzScreen."));
    read_details(m_original_data[index].value(0));
}

void RV::read_details(const QString& uuid) {
    struct Read {
        records::LoadOutcome load;
        std::optional<records::RecordLookup> lookup;
    };
    BusyTask::run(
        this,
        [uuid] {
            Read read{records::read_database(), std::nullopt};
            if (read.load.done())
                read.lookup =
                    records::find_record(read.load.table.header, read.load.table.rows, uuid);
            return read;
        },
        [this, uuid](const Read& read) {
            if (!read.load.done()) {
                records::showFailure(this, read.load, [this, uuid] { read_details(uuid); });
                return;
            }
            if (!read.lookup) {
                Feedback::instance()->show_alert(
                    QStringLiteral("Fehler"),
                    QStringLiteral("Die Datenbank hat keine Spalte \"UUID\"; der Datensatz kann "
                                   "nicht geöffnet werden."));
                return;
            }
            for (const QString& row : read.lookup->visitedRows)
                platform::print_diagnostic(QStringLiteral("Current Row: ") + row);
            const records::NamedRow record = read.lookup->record.value_or(records::NamedRow{});

            SharedScreenManager* manager = SharedScreenManager::instance();
            Screen* screen = manager->get_screen(kDetailScreen);
            if (!screen) {
                platform::print_diagnostic(QStringLiteral("Kein Bildschirm ") + kDetailScreen);
                return;
            }
            QMetaObject::invokeMethod(screen, "update_details",
                                      Q_ARG(QVariantList, records::to_variant_list(record)));
            platform::print_diagnostic(QStringLiteral("Datensatz: ") + records::describe(record));
            platform::print_diagnostic(QStringLiteral("Aktueller Bildschirm vor dem Wechsel: ") +
                                       manager->current());
            manager->setCurrent(kDetailScreen);
            platform::print_diagnostic(QStringLiteral("Aktueller Bildschirm nach dem Wechsel: ") +
                                       manager->current());
        });
}
