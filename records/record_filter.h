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
    void appendRow(const QStringList& row);
    void replaceRow(qsizetype index, const QStringList& row);

    // Positions of the rows whose every field with a non-empty search text contains that text,
    // ignoring case; `searchTexts` is in the order of the fields. File order is kept.
    QList<int> matchingRows(const QStringList& searchTexts) const;

    qsizetype rowCount() const { return m_rows; }

private:
    struct Span {
        size_t begin = 0;
        size_t length = 0;
    };

    Span storeCell(QStringView cell);
    void storeRow(qsizetype index, const QStringList& row);

    QStringList m_fields;
    QList<qsizetype> m_columns; // header position per field, -1 when missing
    std::u16string m_text;      // lowered cells, one after another
    std::vector<Span> m_spans;  // m_rows * field count; a replaced row points at its new text
    qsizetype m_rows = 0;
};

} // namespace records
