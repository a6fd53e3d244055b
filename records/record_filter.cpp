/*
 * Keeps the search index in step with the list: rebuild lowers each field's column into one
 * contiguous buffer with per-row end offsets, appendRow and replaceRow patch single rows, and
 * matchingRows scans the longest search text's buffer, checking the other fields only in the rows
 * it hits. The row updates pick cells through m_columns, which only rebuild sets.
 */
#include "records/record_filter.h"

#include "records/lower_case.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>

namespace records {

// m_columns starts at -1 per field and m_index holds one empty column per field, so before any
// rebuild every field counts as missing.
RecordFilter::RecordFilter(QStringList fields)
    : m_fields(std::move(fields))
    , m_columns(m_fields.size(), -1)
    , m_index(size_t(m_fields.size())) {}

void RecordFilter::rebuild(const QStringList& headers, const csv::CellTable& rows) {
    m_rows = rows.rowCount();
    QList<qsizetype> fields(m_fields.size());
    for (qsizetype field = 0; field < m_fields.size(); ++field) {
        m_columns[field] = headers.indexOf(m_fields[field]);
        fields[field] = field;
    }
    // The fields' columns are independent of each other: one task each.
    QtConcurrent::blockingMap(fields, [&](qsizetype field) {
        const qsizetype column = m_columns[field];
        Column& index = m_index[size_t(field)];
        qsizetype bytes = 0;
        for (qsizetype row = 0; row < m_rows; ++row)
            bytes += rows.cellUtf8(row, column).size();
        // Room for the longest lower case, written in one go and cut to what it took.
        QByteArray text(bytes * kLowerCaseGrowth + kLowerCasePadding, Qt::Uninitialized);
        index.ends.resize(size_t(m_rows));
        char* const begin = text.data();
        char* end = begin;
        for (qsizetype row = 0; row < m_rows; ++row) {
            end = writeLowerCase(end, rows.cellUtf8(row, column));
            // End offsets are cumulative: cells lowered to "ab", "" and "c" give ends 2, 2 and 3.
            index.ends[size_t(row)] = std::uint32_t(end - begin);
        }
        // Cuts the text to what was written and frees the spare room left by the growth factor and
        // padding.
        text.truncate(end - begin);
        text.squeeze();
        index.text = std::move(text);
    });
}

void RecordFilter::appendRow(const QStringList& row) {
    for (qsizetype field = 0; field < m_fields.size(); ++field) {
        Column& index = m_index[size_t(field)];
        const qsizetype column = m_columns[field];
        if (column >= 0 && column < row.size())
            index.text += QByteArray::fromStdString(lowerCase(row[column]));
        // An end is pushed even for a missing column or short row, so each field keeps exactly one
        // end per row.
        index.ends.push_back(std::uint32_t(index.text.size()));
    }
    ++m_rows;
}

void RecordFilter::replaceRow(qsizetype at, const QStringList& row) {
    if (at < 0 || at >= m_rows)
        return;
    for (qsizetype field = 0; field < m_fields.size(); ++field) {
        Column& index = m_index[size_t(field)];
        const qsizetype column = m_columns[field];
        const QByteArray lowered = column >= 0 && column < row.size()
                                       ? QByteArray::fromStdString(lowerCase(row[column]))
                                       : QByteArray();
        const std::uint32_t begin = index.begin(at);
        const std::uint32_t end = index.ends[size_t(at)];
        index.text.replace(qsizetype(begin), qsizetype(end - begin), lowered);
        const auto delta = std::uint32_t(lowered.size()) - (end - begin); // modulo 2^32
        // From `at` on, every end moves by the change in length: a cell going from 5 to 3 bytes
        // adds 2^32 - 2, which wraps to minus 2.
        for (size_t later = size_t(at); later < index.ends.size(); ++later)
            index.ends[later] += delta;
    }
}

QList<int> RecordFilter::matchingRows(const QStringList& searchTexts) const {
    struct Needle {
        const Column* column;
        std::string text;
    };
    std::vector<Needle> needles;
    for (qsizetype field = 0; field < m_fields.size() && field < searchTexts.size(); ++field) {
        if (!searchTexts[field].isEmpty())
            needles.push_back({&m_index[size_t(field)], lowerCase(searchTexts[field])});
    }
    QList<int> shown;
    if (needles.empty()) {
        shown.resize(m_rows);
        std::iota(shown.begin(), shown.end(), 0);
        return shown;
    }
    // The longest text is likely the rarest: its column is scanned, the others are checked only
    // in the rows where it occurs.
    std::sort(needles.begin(), needles.end(),
              [](const Needle& a, const Needle& b) { return a.text.size() > b.text.size(); });
    const Needle& driver = needles.front();
    const std::string_view text(driver.column->text.constData(),
                                size_t(driver.column->text.size()));
    const std::vector<std::uint32_t>& ends = driver.column->ends;
    size_t row = 0;
    size_t from = 0;
    while (true) {
        // Each find lies past the previous one, so the row scan below only ever moves forward.
        const size_t found = text.find(driver.text, from);
        if (found == std::string_view::npos)
            break;
        // The row whose cell holds the find; a find across two cells does not count.
        while (ends[row] <= found)
            ++row;
        // With cells "ab" and "cd" the buffer is "abcd" with ends 2 and 4; "bc" is found at 1 in
        // row 0 but runs past 2, so the search resumes one byte later.
        if (found + driver.text.size() > ends[row]) {
            from = found + 1;
            continue;
        }
        const bool all = std::all_of(needles.begin() + 1, needles.end(), [&](const Needle& other) {
            return other.column->cell(qsizetype(row)).find(other.text) != std::string_view::npos;
        });
        if (all)
            shown.append(int(row));
        // Jumping to the row's end lists each row at most once, however often its cell holds the
        // text.
        from = ends[row];
        ++row;
        // Past the last row nothing can match, and stopping here keeps `row` inside `ends`.
        if (row == ends.size())
            break;
    }
    return shown;
}

} // namespace records
