#include "records/rv.h"

#include "platform/diagnostic_line.h"
#include "records/core/record_database.h"

#include <QDebug>

#include <algorithm>
#include <numeric>

RV::RV(QObject* parent)
    : QAbstractListModel(parent)
    , m_search_texts(records::kRecordFields.size())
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
        return recordIndex == m_selected_index;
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

void RV::set_table(QStringList headers, QList<QStringList> rows) {
    // The selection stays with its record when the reload still holds it at the same place.
    const QString selectedUuid =
        m_selected_index >= 0 ? m_original_data[m_selected_index].value(0) : QString();
    m_headers = std::move(headers);
    m_original_data = std::move(rows);
    m_filter.rebuild(m_headers, m_original_data);
    if (m_selected_index >= 0 && (m_selected_index >= m_original_data.size() ||
                                  m_original_data[m_selected_index].value(0) != selectedUuid)) {
        m_selected_index = -1;
        emit selectedIndexChanged();
    }
    emit headersChanged();
    update_table();
}

void RV::update_table() {
    QList<int> all(m_original_data.size());
    std::iota(all.begin(), all.end(), 0);
    show_rows(std::move(all));
}

void RV::filter_table() {
    show_rows(m_filter.matching_rows(m_search_texts));
}

void RV::set_search_text(int field, const QString& text) {
    if (field < 0 || field >= m_search_texts.size())
        return;
    m_search_texts[field] = text;
    emit searchTextsChanged();
    filter_table();
}

void RV::show_rows(QList<int> rows) {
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
}

QStringList RV::card_data(int index) const {
    if (index < 0 || index >= m_original_data.size())
        return {};
    QStringList record = m_original_data[index];
    while (record.size() < records::kRecordFields.size() + 1)
        record.append(QString());
    return record;
}

void RV::append_record(const QStringList& record) {
    m_original_data.append(record);
    m_filter.append_row(record);
    update_table();
}

void RV::replace_record(int index, const QStringList& record) {
    if (index < 0 || index >= m_original_data.size())
        return;
    m_original_data[index] = record;
    m_filter.replace_row(index, record);
    update_table();
}

void RV::select_record(int index) {
    if (index < 0 || index >= m_original_data.size() || index == m_selected_index)
        return;
    const int previous = m_selected_index;
    m_selected_index = index;
    refresh_selection_row(previous);
    refresh_selection_row(index);
    emit selectedIndexChanged();
}

void RV::note_menu_opened() {
    platform::print_diagnostic(QStringLiteral("Rechtsklick erkannt, öffne Menü."));
    QString list;
    QDebug(&list).nospace() << this;
    platform::print_diagnostic(list);
    platform::print_diagnostic(QStringLiteral("Zeilenmenü: ['Bearbeiten']"));
}

bool RV::menu_callback(const QString& text_item) {
    if (text_item != QLatin1String("Bearbeiten") || m_selected_index < 0)
        return false;
    emit edit_requested(m_selected_index);
    return true;
}

int RV::row_of_record(int recordIndex) const {
    const auto found = std::lower_bound(m_shown.begin(), m_shown.end(), recordIndex);
    return found != m_shown.end() && *found == recordIndex
               ? static_cast<int>(found - m_shown.begin())
               : -1;
}

void RV::refresh_selection_row(int recordIndex) {
    const int row = row_of_record(recordIndex);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {SelectedRole});
}
