#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace csv {

// The rows of one CSV read, held as UTF-8 in one buffer with offsets instead of one string per
// cell: a cell is a span of the file's bytes as read (which stay unchanged, so a later read can
// be compared with them), or, when it had to be unquoted, a span of a second buffer that also
// takes the cells of rows added or replaced in memory. Rows keep their order and their number of
// cells (a blank line is a row without cells).
class CellTable {
public:
    CellTable() = default;

    // Parses `utf8` (a leading byte-order mark skipped) in the dialect of csv_codec.h. Throws
    // StorageError(NotUtf8) (without a path) when the bytes are not valid UTF-8, and
    // StorageError(Io) when the file is beyond what the offsets can address (4 GiB).
    static CellTable parse(QByteArray utf8);
    static CellTable fromRows(const QList<QStringList>& rows);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    qsizetype cellCount(qsizetype row) const { return m_rows[size_t(row)].cellCount; }

    // The cell's bytes; empty for a cell the row does not have. Valid until the table changes.
    QByteArrayView cellUtf8(qsizetype row, qsizetype column) const {
        const RowCells& cells = m_rows[size_t(row)];
        if (column < 0 || column >= cells.cellCount)
            return {};
        const Span span = m_cells[cells.firstCell + size_t(column)];
        if (span.size == 0)
            return {};
        return {spanData(span), qsizetype(span.size)};
    }
    QString cell(qsizetype row, qsizetype column) const;
    QStringList row(qsizetype row) const;
    QList<QStringList> rows() const;

    // Removes and returns the first row (the header row of a file).
    QStringList takeFirstRow();
    void appendRow(const QStringList& cells);
    // The row gets `cells`, also when their number differs from what it had.
    void replaceRow(qsizetype row, const QStringList& cells);

    // The bytes this table was parsed from, exactly as read.
    const QByteArray& source() const { return m_source; }

private:
    friend class CellTableParser;

    struct Span {
        std::uint32_t offset; // below m_source.size(): in m_source; else in m_extra
        std::uint32_t size;
    };
    struct RowCells {
        std::uint32_t firstCell;
        std::uint32_t cellCount;
    };

    const char* spanData(Span span) const {
        const auto sourceSize = std::uint32_t(m_source.size());
        return span.offset < sourceSize ? m_source.constData() + span.offset
                                        : m_extra.data() + (span.offset - sourceSize);
    }
    Span storeExtra(QByteArrayView bytes);
    std::uint32_t storeCells(const QStringList& cells);

    QByteArray m_source;
    std::vector<char> m_extra;
    std::vector<Span> m_cells;
    std::vector<RowCells> m_rows;
};

} // namespace csv
