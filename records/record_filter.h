#pragma once

#include <QList>
#include <QStringList>
#include <string>
#include <vector>

namespace records {

// Search index of the record list: the lower-cased text of every searchable cell, made once per
// load, so that a keystroke in a search field only scans memory (100,000 records well within one
// frame). A field is found in the header by the first column of its name; a missing column or a
// short row counts as an empty cell.
class RecordFilter {
public:
    explicit RecordFilter(QStringList fields);

    void rebuild(const QStringList& headers, const QList<QStringList>& rows);
    void append_row(const QStringList& row);
    void replace_row(qsizetype index, const QStringList& row);

    // Positions of the rows whose every field with a non-empty search text contains that text,
    // ignoring case; `search_texts` is in the order of the fields. File order is kept.
    QList<int> matching_rows(const QStringList& search_texts) const;

    qsizetype row_count() const { return m_rows; }

private:
    struct Span {
        size_t begin = 0;
        size_t length = 0;
    };

    Span store_cell(QStringView cell);
    void store_row(qsizetype index, const QStringList& row);

    QStringList m_fields;
    QList<qsizetype> m_columns; // header position per field, -1 when missing
    std::u16string m_text;      // lowered cells, one after another
    std::vector<Span> m_spans;  // m_rows * field count; a replaced row points at its new text
    qsizetype m_rows = 0;
};

} // namespace records
