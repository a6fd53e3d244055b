/*
 * Holds the add dialog's seven field texts, checks them for blanks and appends them with a fresh
 * UUID off the UI thread, then hands the same record to the RV so that its list shows it without a
 * reload.
 */
#include "records/add_entry_popup.h"

#include "records/core/record_database.h"
#include "records/record_storage.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"

#include <QUuid>

namespace {

// One empty text per record field, in column order, with Ort and Postleitzahl filled in.
QStringList prefilledTexts(const QStringList& columns) {
    QStringList texts(columns.size());
    texts[columns.indexOf(QStringLiteral("Ort"))] = QStringLiteral("Velmarode");
    texts[columns.indexOf(QStringLiteral("Postleitzahl"))] = QStringLiteral("00000");
    return texts;
}

} // namespace

AddEntryPopup::AddEntryPopup(QObject* parent)
    : QObject(parent)
    , m_texts(prefilledTexts(records::kRecordFields)) {}

void AddEntryPopup::setRv(RV* rv) {
    if (m_rv == rv)
        return;
    m_rv = rv;
    emit rvChanged();
}

void AddEntryPopup::setText(int field, const QString& text) {
    // Out-of-range indexes and unchanged text are ignored, so textsChanged fires only on a real
    // change.
    if (field < 0 || field >= m_texts.size() || m_texts[field] == text)
        return;
    m_texts[field] = text;
    emit textsChanged();
}

bool AddEntryPopup::validate_fields() {
    const QStringList& columns = records::kRecordFields;
    for (qsizetype field = 0; field < columns.size(); ++field) {
        // White space alone counts as blank; the check stops at the first blank field, so there is
        // one alert at most.
        if (m_texts[field].trimmed().isEmpty()) {
            Feedback::instance()->showMissingFieldAlert(
                QStringLiteral("Bitte füllen Sie das Feld '%1' aus.").arg(columns[field]));
            return false;
        }
    }
    return true;
}

void AddEntryPopup::save_entry() {
    // "Speichern", Enter in a field and "Erneut versuchen" all come here: one append per press.
    const Press press = Press::begin(this, "save_entry");
    if (!press || !m_rv || !validate_fields())
        return;
    // A new UUID on every attempt: a failed attempt wrote nothing, so nothing is stored twice.
    const QStringList record =
        QStringList{QUuid::createUuid().toString(QUuid::WithoutBraces)} + m_texts;
    BusyTask::run(
        press, [record] { return records::appendToDatabase(record); },
        [this, record, press](const records::StorageOutcome& outcome) {
            if (!outcome.done()) {
                // The retry runs save_entry again: a new press with a new UUID.
                records::showFailure(this, outcome, [this] { save_entry(); });
            } else if (m_rv) {
                m_rv->appendRecord(record);
                press.lastsWhileOwnerLives(); // the dialog closes: its "Speichern" is spent
                emit saved();
            }
        });
}
