#include "records/edit_entry_popup.h"

#include "records/core/record_database.h"
#include "shell/one_press.h"

EditEntryPopup::EditEntryPopup(QObject* parent)
    : QObject(parent) {}

void EditEntryPopup::setRv(RV* rv) {
    if (m_rv == rv)
        return;
    m_rv = rv;
    emit rvChanged();
    takeRecord();
}

void EditEntryPopup::setIndex(int index) {
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
    takeRecord();
}

void EditEntryPopup::componentComplete() {
    m_complete = true;
    takeRecord();
}

// The texts are taken once both the list and the position are known (QML sets them in any order).
void EditEntryPopup::takeRecord() {
    if (!m_complete || !m_rv || m_index < 0)
        return;
    m_card_data = m_rv->card_data(m_index);
    m_texts = m_card_data.mid(1, records::kRecordFields.size());
    emit textsChanged();
}

void EditEntryPopup::setText(int field, const QString& text) {
    if (field < 0 || field >= m_texts.size() || m_texts[field] == text)
        return;
    m_texts[field] = text;
    emit textsChanged();
}

void EditEntryPopup::save_entry() {
    const Press press = Press::begin(this, "save_entry");
    if (!press || !m_rv || m_card_data.isEmpty())
        return;
    // In memory first, so the list shows the edit at once; the file follows behind the overlay.
    // The file's row is the one the record was before the edit (a blank line gains cells).
    // Should the file not take it after all (the retry dialog closed without retrying, or another
    // failure), the list shows the record as stored again rather than an edit that is not there.
    const records::RowKey storedRow = m_rv->rowKey(m_index);
    const QStringList stored = m_rv->original_data().row(m_index);
    const QStringList edited = QStringList{uuid()} + m_texts;
    m_rv->replaceRecord(m_index, edited);
    m_rv->save_to_csv(m_index, storedRow, [rv = m_rv, index = m_index, stored, edited] {
        if (rv && rv->card_data(index) == edited)
            rv->replaceRecord(index, stored);
    });
    press.lastsWhileOwnerLives(); // the dialog closes now, whatever becomes of the rewrite
    emit saved();
}
