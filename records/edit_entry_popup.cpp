#include "records/edit_entry_popup.h"

#include "records/core/record_database.h"

EditEntryPopup::EditEntryPopup(QObject* parent)
    : QObject(parent) {}

void EditEntryPopup::set_rv(RV* rv) {
    if (m_rv == rv)
        return;
    m_rv = rv;
    emit rvChanged();
    take_record();
}

void EditEntryPopup::set_index(int index) {
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
    take_record();
}

void EditEntryPopup::componentComplete() {
    m_complete = true;
    take_record();
}

// The texts are taken once both the list and the position are known (QML sets them in any order).
void EditEntryPopup::take_record() {
    if (!m_complete || !m_rv || m_index < 0)
        return;
    m_card_data = m_rv->card_data(m_index);
    m_texts = m_card_data.mid(1, records::kRecordFields.size());
    emit textsChanged();
}

void EditEntryPopup::set_text(int field, const QString& text) {
    if (field < 0 || field >= m_texts.size() || m_texts[field] == text)
        return;
    m_texts[field] = text;
    emit textsChanged();
}

void EditEntryPopup::save_entry() {
    if (!m_rv || m_card_data.isEmpty())
        return;
    // In memory first, so the list shows the edit at once; the file follows behind the overlay.
    m_rv->replace_record(m_index, QStringList{uuid()} + m_texts);
    m_rv->save_to_csv(m_index);
    emit saved();
}
