#include "records/rv.h"

#include "platform/diagnostic_line.h"
#include "records/core/record_database.h"

#include <QDebug>

#include <algorithm>
#include <numeric>

RV::RV(QObject* parent)
    : QAbstractListModel(parent)
    , m_searchTexts(records::kRecordFields.size())
    , m_filter(records::kRecordFields) {}

RV::~RV() = default;

QStringList RV::columns() const {
    return records::kRecordFields;
}

int RV::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

QVariant RV::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    const int recordIndex = m_shown[index.row()];
    const QStringList& record = m_original_data[recordIndex];
    switch (role) {
    case CellsRole: {
        // Every cell after the UUID is one label, trimmed for display only.
        QStringList cells;
        for (qsizetype column = 1; column < record.size(); ++column)
            cells.append(record[column].trimmed());
        return cells;
    }
    case RecordIndexRole:
        return recordIndex;
    case UuidRole:
        return record.value(0);
    case SelectedRole:
        return recordIndex == m_selectedIndex;
    default:
        return {};
    }
}

QHash<int, QByteArray> RV::roleNames() const {
    return {{CellsRole, "cells"},
            {RecordIndexRole, "recordIndex"},
            {UuidRole, "uuid"},
            {SelectedRole, "selected"}};
}

void RV::setTable(QStringList headers, QList<QStringList> rows) {
    // The selection follows its record: the same UUID, counted the same number of times, wherever
    // the reload holds it; gone when the reload no longer holds it.
    const bool wasSelected = m_selectedIndex >= 0;
    const QStringList selectedUuid =
        wasSelected ? m_original_data[m_selectedIndex].mid(0, 1) : QStringList();
    const int selectedOccurrence = wasSelected ? occurrenceOfRecord(m_selectedIndex) : 0;
    m_headers = std::move(headers);
    m_original_data = std::move(rows);
    m_filter.rebuild(m_headers, m_original_data);
    const int followed = wasSelected ? recordOfOccurrence(selectedUuid, selectedOccurrence) : -1;
    if (followed != m_selectedIndex) {
        m_selectedIndex = followed;
        emit selectedIndexChanged();
    }
    emit headersChanged();
    update_table();
}

int RV::occurrenceOfRecord(int index) const {
    const QStringList uuidCell = m_original_data[index].mid(0, 1);
    int occurrence = 0;
    for (int row = 0; row < index; ++row) {
        if (m_original_data[row].mid(0, 1) == uuidCell)
            ++occurrence;
    }
    return occurrence;
}

int RV::recordOfOccurrence(const QStringList& uuidCell, int occurrence) const {
    for (int row = 0; row < m_original_data.size(); ++row) {
        if (m_original_data[row].mid(0, 1) == uuidCell && occurrence-- == 0)
            return row;
    }
    return -1;
}

void RV::update_table() {
    QList<int> all(m_original_data.size());
    std::iota(all.begin(), all.end(), 0);
    showRows(std::move(all));
}

void RV::filter_table() {
    showRows(m_filter.matchingRows(m_searchTexts));
}

void RV::setSearchText(int field, const QString& text) {
    if (field < 0 || field >= m_searchTexts.size())
        return;
    m_searchTexts[field] = text;
    emit searchTextsChanged();
    filter_table();
}

void RV::showRows(QList<int> rows) {
    const int before = count();
    // Rows that stay where they were are only refreshed, so the view keeps its scroll position
    // after an edit (same rows) or an add (one row more at the end).
    if (rows.size() >= m_shown.size() && std::equal(m_shown.begin(), m_shown.end(), rows.begin())) {
        if (rows.size() > m_shown.size()) {
            beginInsertRows({}, before, static_cast<int>(rows.size()) - 1);
            m_shown = std::move(rows);
            endInsertRows();
        }
        if (before > 0)
            emit dataChanged(index(0), index(before - 1));
    } else {
        beginResetModel();
        m_shown = std::move(rows);
        endResetModel();
    }
    if (count() != before)
        emit countChanged();
    emit selectedRowChanged();
}

QStringList RV::card_data(int index) const {
    if (index < 0 || index >= m_original_data.size())
        return {};
    QStringList record = m_original_data[index];
    while (record.size() < records::kRecordFields.size() + 1)
        record.append(QString());
    return record;
}

void RV::appendRecord(const QStringList& record) {
    m_original_data.append(record);
    m_filter.appendRow(record);
    update_table();
}

void RV::replaceRecord(int index, const QStringList& record) {
    if (index < 0 || index >= m_original_data.size())
        return;
    m_original_data[index] = record;
    m_filter.replaceRow(index, record);
    update_table();
}

void RV::selectRecord(int index) {
    if (index < 0 || index >= m_original_data.size() || index == m_selectedIndex)
        return;
    const int previous = m_selectedIndex;
    m_selectedIndex = index;
    refreshSelectionRow(previous);
    refreshSelectionRow(index);
    emit selectedIndexChanged();
    emit selectedRowChanged();
}

void RV::noteMenuOpened() {
    platform::printDiagnostic(QStringLiteral("Rechtsklick erkannt, öffne Menü."));
    QString list;
    QDebug(&list).nospace() << this;
    platform::printDiagnostic(list);
    platform::printDiagnostic(QStringLiteral("Zeilenmenü: ['Bearbeiten']"));
}

bool RV::menu_callback(const QString& text_item) {
    if (text_item != QLatin1String("Bearbeiten") || m_selectedIndex < 0)
        return false;
    emit editRequested(m_selectedIndex);
    return true;
}

int RV::rowOfRecord(int recordIndex) const {
    const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), recordIndex);
    return found != m_shown.end() && *found == recordIndex
               ? static_cast<int>(found - m_shown.begin())
               : -1;
}

void RV::refreshSelectionRow(int recordIndex) {
    const int row = rowOfRecord(recordIndex);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {SelectedRole});
}
