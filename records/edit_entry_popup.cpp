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
    m_rv->storeEdit(m_index, QStringList{uuid()} + m_texts);
    press.lastsWhileOwnerLives(); // the dialog closes now, whatever becomes of the rewrite
    emit saved();
}
