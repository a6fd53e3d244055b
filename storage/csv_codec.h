#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The one CSV dialect of both shared files: ";" between cells, "\"" quotes a cell only when it
// holds ";", "\"", CR or LF (inner quotes doubled), rows end with CR LF. Reading accepts CR LF,
// LF and CR as line ends (inside a quoted cell each reads as LF), keeps white space as it is,
// reads a blank line as a row without cells and skips a leading UTF-8 byte-order mark.
namespace csv {

// The largest file a read takes (2 GiB less 2 bytes): a cell is addressed by 32-bit offsets into
// the bytes read and their unquoted copies.
inline constexpr qint64 kMaxFileSize = 0x7FFFFFFE;

using Row = QStringList;

struct Table {
    Row header;
    QList<Row> rows;
};

// Throws StorageError(NotUtf8) (without a path) when the bytes are not valid UTF-8.
QList<Row> parse(const QByteArray& utf8);
// What parse() would say of the first row without decoding any: whether there is one with at
// least one cell. Throws like parse().
bool startsWithRow(const QByteArray& utf8);
// Whether the bytes end inside a quoted cell that is never closed, so that whatever follows would
// be read as part of that cell. Only the quotes are looked at, nothing is decoded.
bool endsInsideQuotedCell(QByteArrayView utf8);
// The UTF-8 byte-order mark that a read skips, and whether the bytes start with it.
inline constexpr QByteArrayView kUtf8ByteOrderMark("\xEF\xBB\xBF");
inline bool startsWithByteOrderMark(QByteArrayView utf8) {
    return utf8.startsWith(kUtf8ByteOrderMark);
}

// Whether a whole file starts with the byte-order mark: a rewrite keeps what the file had, as
// spreadsheet programs read a file without it in another encoding.
enum class ByteOrderMark { Omitted, Written };

// One row to be added behind others.
QByteArray serializeRow(const Row& row);
// A whole file. Without a byte-order mark its first cell is quoted also when it starts with
// U+FEFF, which a reader would otherwise skip as the mark.
QByteArray serialize(const QList<Row>& rows);
// Header row first, then the data rows.
QByteArray serialize(const Table& table, ByteOrderMark mark = ByteOrderMark::Omitted);

} // namespace csv
