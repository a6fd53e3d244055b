#pragma once

#include "storage/csv_cell_table.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// Search index of the record list: per searchable field, the lower-cased UTF-8 text of that
// field's cells one after another with each row's end offset, made once per load. A keystroke
// then scans one contiguous column for the search text instead of every cell on its own
// (100,000 records in about a millisecond). A field is found in the header by the first column
// of its name; a missing column or a short row counts as an empty cell.
class RecordFilter {
public:
    explicit RecordFilter(QStringList fields);

    void rebuild(const QStringList& headers, const csv::CellTable& rows);
    void appendRow(const QStringList& row);
    void replaceRow(qsizetype index, const QStringList& row);

    // Positions of the rows whose every field with a non-empty search text contains that text,
    // ignoring case; `searchTexts` is in the order of the fields. File order is kept.
    QList<int> matchingRows(const QStringList& searchTexts) const;

    qsizetype rowCount() const { return m_rows; }

private:
    struct Column {
        QByteArray text;                 // lowered cells, one after another
        std::vector<std::uint32_t> ends; // per row: where its cell ends in `text`
        std::uint32_t begin(qsizetype row) const { return row == 0 ? 0 : ends[size_t(row) - 1]; }
        std::string_view cell(qsizetype row) const {
            return std::string_view(text.constData() + begin(row), ends[size_t(row)] - begin(row));
        }
    };

    QStringList m_fields;
    QList<qsizetype> m_columns;  // header position per field, -1 when missing
    std::vector<Column> m_index; // per field
    qsizetype m_rows = 0;
};

} // namespace records
