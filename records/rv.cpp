#include "records/rv.h"

#include "platform/diagnostic_line.h"
#include "records/core/record_database.h"
#include "records/record_storage.h"

#include <QDebug>

#include <algorithm>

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
    switch (role) {
    case CellsRole: {
        // Every cell after the UUID is one label, trimmed for display only.
        QStringList cells;
        const qsizetype count = m_original_data.cellCount(recordIndex);
        cells.reserve(count);
        for (qsizetype column = 1; column < count; ++column)
            cells.append(m_original_data.cell(recordIndex, column).trimmed());
        return cells;
    }
    case RecordIndexRole:
        return recordIndex;
    case UuidRole:
        return m_original_data.cell(recordIndex, 0);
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

void RV::setTable(QStringList headers, csv::CellTable rows) {
    records::LoadedRecords loaded{std::move(headers), std::move(rows),
                                  records::RecordFilter(records::kRecordFields)};
    loaded.filter.rebuild(loaded.headers, loaded.rows);
    takeLoaded(std::move(loaded));
}

void RV::takeLoaded(records::LoadedRecords&& loaded) {
    // The selection follows its record: the same UUID, counted the same number of times, wherever
    // the reload holds it; gone when the reload no longer holds it.
    const bool wasSelected = m_selectedIndex >= 0;
    std::optional<QByteArray> selectedUuid;
    if (wasSelected) {
        if (const std::optional<QByteArrayView> cell = uuidCell(m_selectedIndex))
            selectedUuid = cell->toByteArray();
    }
    const int selectedOccurrence = wasSelected ? occurrenceOfRecord(m_selectedIndex) : 0;
    m_headers = std::move(loaded.headers);
    m_original_data = std::move(loaded.rows);
    m_filter = std::move(loaded.filter);
    m_editedSinceLoad = false;
    const int followed = wasSelected ? recordOfOccurrence(selectedUuid, selectedOccurrence) : -1;
    if (followed != m_selectedIndex) {
        m_selectedIndex = followed;
        emit selectedIndexChanged();
    }
    emit headersChanged();
    showMatching(RecordsChanged::Yes);
}

std::optional<QByteArrayView> RV::uuidCell(int index) const {
    if (m_original_data.cellCount(index) == 0)
        return std::nullopt;
    return m_original_data.cellUtf8(index, 0);
}

int RV::occurrenceOfRecord(int index) const {
    const std::optional<QByteArrayView> uuid = uuidCell(index);
    int occurrence = 0;
    for (int row = 0; row < index; ++row) {
        if (uuidCell(row) == uuid)
            ++occurrence;
    }
    return occurrence;
}

int RV::recordOfOccurrence(const std::optional<QByteArray>& uuid, int occurrence) const {
    const std::optional<QByteArrayView> wanted =
        uuid ? std::optional<QByteArrayView>(*uuid) : std::nullopt;
    for (int row = 0; row < m_original_data.rowCount(); ++row) {
        if (uuidCell(row) == wanted && occurrence-- == 0)
            return row;
    }
    return -1;
}

void RV::update_table() {
    showMatching(RecordsChanged::Yes);
}

// The search fields keep their texts across loads, adds and edits, so whatever refills the list
// shows the records those texts select (all of them while every field is empty): the list never
// shows other records than the fields above it say.
void RV::showMatching(RecordsChanged recordsChanged) {
    showRows(m_filter.matchingRows(m_searchTexts), recordsChanged);
}

void RV::filter_table() {
    showMatching(RecordsChanged::No);
}

void RV::setSearchText(int field, const QString& text) {
    if (field < 0 || field >= m_searchTexts.size())
        return;
    m_searchTexts[field] = text;
    emit searchTextsChanged();
    filter_table();
}

void RV::showRows(QList<int> rows, RecordsChanged recordsChanged) {
    const int before = count();
    const int after = static_cast<int>(rows.size());
    const int common = std::min(before, after);
    // Rows that stay where they were keep the view's position (an edit: the same rows; an add:
    // one row more at the end); any other change of the rows shows the list from its top.
    const int first = static_cast<int>(
        std::mismatch(m_shown.begin(), m_shown.begin() + common, rows.begin()).first -
        m_shown.begin());
    if (first < before)
        emit rowsReplaced();
    // The view keeps its row items: rows that now show another record are changed in place and
    // only the difference in number is removed or inserted at the end, so a keystroke rebinds
    // the rows in view instead of building them anew.
    int last = common - 1;
    while (recordsChanged == RecordsChanged::No && last >= first && m_shown[last] == rows[last])
        --last;
    const int firstChanged = recordsChanged == RecordsChanged::Yes ? 0 : first;
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_shown = std::move(rows);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_shown = std::move(rows);
        endInsertRows();
    } else {
        m_shown = std::move(rows);
    }
    if (firstChanged <= last)
        emit dataChanged(index(firstChanged), index(last));
    if (count() != before)
        emit countChanged();
    emit selectedRowChanged();
}

QStringList RV::card_data(int index) const {
    if (index < 0 || index >= m_original_data.rowCount())
        return {};
    QStringList record = m_original_data.row(index);
    while (record.size() < records::kRecordFields.size() + 1)
        record.append(QString());
    return record;
}

void RV::appendRecord(const QStringList& record) {
    m_original_data.appendRow(record);
    m_filter.appendRow(record);
    m_editedSinceLoad = true;
    update_table();
}

void RV::replaceRecord(int index, const QStringList& record) {
    if (index < 0 || index >= m_original_data.rowCount())
        return;
    m_original_data.replaceRow(index, record);
    m_filter.replaceRow(index, record);
    m_editedSinceLoad = true;
    update_table();
}

void RV::selectRecord(int index) {
    if (index < 0 || index >= m_original_data.rowCount() || index == m_selectedIndex)
        return;
    const int previous = m_selectedIndex;
    m_selectedIndex = index;
    refreshSelectionRow(previous);
    refreshSelectionRow(index);
    emit selectedIndexChanged();
    emit selectedRowChanged();
}

void RV::prepareRowMenu(int index) {
    selectRecord(index);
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
