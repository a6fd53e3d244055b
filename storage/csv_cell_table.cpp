/*
 * Builds and reads the contents of a CellTable, whose cells are UTF-8 spans decoded to QString on
 * demand. Rows built from strings go through storeCells, which appends each cell's bytes to
 * m_extra. The span it records has an offset counted past the end of m_source, so spanData can
 * tell the two buffers apart by offset alone. rows() decodes the whole table at once through a
 * CellCache that is local to the call, so the table's buffers outlive it.
 */
#include "storage/csv_cell_table.h"

#include "storage/csv_cell_cache.h"
#include "storage/csv_codec.h"
#include "storage/storage_error.h"

#include <QStringDecoder>

namespace csv {

namespace {

QString decodeCell(QByteArrayView bytes) {
    // The first-byte test skips the full mark check for any cell that cannot start with a mark.
    if (bytes.size() < 3 || static_cast<unsigned char>(bytes[0]) != 0xEF ||
        !csv::startsWithByteOrderMark(bytes))
        return QString::fromUtf8(bytes);
    // fromUtf8 would drop a byte-order mark that is part of the cell.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

CellTable CellTable::fromRows(const QList<QStringList>& rows) {
    CellTable table;
    table.m_rows.reserve(size_t(rows.size()));
    for (const QStringList& row : rows)
        table.appendRow(row);
    return table;
}

QString CellTable::cell(qsizetype row, qsizetype column) const {
    return decodeCell(cellUtf8(row, column));
}

QStringList CellTable::row(qsizetype row) const {
    QStringList cells;
    cells.reserve(cellCount(row));
    for (qsizetype column = 0; column < cellCount(row); ++column)
        cells.append(cell(row, column));
    return cells;
}

QList<QStringList> CellTable::rows() const {
    // Equal cells of a column share one text, as they did when each row was parsed on its own.
    CellCache cache;
    const auto decode = [](const char* bytes, qsizetype size) {
        return decodeCell(QByteArrayView(bytes, size));
    };
    QList<QStringList> result;
    result.reserve(rowCount());
    for (qsizetype index = 0; index < rowCount(); ++index) {
        QStringList cells;
        cells.reserve(cellCount(index));
        for (qsizetype column = 0; column < cellCount(index); ++column) {
            const QByteArrayView bytes = cellUtf8(index, column);
            cells.append(cache.text(column, bytes.data(), bytes.size(), decode));
        }
        result.append(std::move(cells));
    }
    return result;
}

QStringList CellTable::takeFirstRow() {
    if (m_rows.empty())
        return {};
    QStringList first = row(0);
    // Only the row entry goes; its cell spans stay in m_cells and their bytes stay in their
    // buffer.
    m_rows.erase(m_rows.begin());
    return first;
}

CellTable::Span CellTable::storeExtra(QByteArrayView bytes) {
    // For example, a 100-byte source with 20 extra bytes gives offset 120, which spanData maps to
    // m_extra plus 20.
    const auto offset = std::uint32_t(size_t(m_source.size()) + m_extra.size());
    m_extra.insert(m_extra.end(), bytes.begin(), bytes.end());
    return Span{offset, std::uint32_t(bytes.size())};
}

std::uint32_t CellTable::storeCells(const QStringList& cells) {
    // The row's cells are consecutive in m_cells from this index on.
    const auto first = std::uint32_t(m_cells.size());
    for (const QString& cell : cells)
        m_cells.push_back(storeExtra(cell.toUtf8()));
    return first;
}

void CellTable::appendRow(const QStringList& cells) {
    const std::uint32_t first = storeCells(cells);
    m_rows.push_back(RowCells{first, std::uint32_t(cells.size())});
}

void CellTable::replaceRow(qsizetype row, const QStringList& cells) {
    // The old cells stay behind unused until the next load replaces the table.
    const std::uint32_t first = storeCells(cells);
    m_rows[size_t(row)] = RowCells{first, std::uint32_t(cells.size())};
}

} // namespace csv
