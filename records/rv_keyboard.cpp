#include "records/rv.h"

#include <algorithm>

// The record list without a mouse: the arrow and page keys, Home and End move the selection over
// the rows shown, Enter opens the selected record.

int RV::selectedRow() const {
    return m_selectedIndex >= 0 ? rowOfRecord(m_selectedIndex) : -1;
}

void RV::moveSelection(int step) {
    if (m_shown.isEmpty())
        return;
    const int current = selectedRow();
    const int row = current < 0 ? 0 : std::clamp(current + step, 0, count() - 1);
    selectRecord(m_shown.at(row));
}

void RV::selectFirstRow() {
    if (!m_shown.isEmpty())
        selectRecord(m_shown.first());
}

void RV::selectLastRow() {
    if (!m_shown.isEmpty())
        selectRecord(m_shown.last());
}

bool RV::openSelected() {
    if (selectedRow() < 0)
        return false;
    openDetails(m_selectedIndex);
    return true;
}
