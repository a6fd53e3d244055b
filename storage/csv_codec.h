#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The one CSV dialect of both shared files: ";" between cells, "\"" quotes a cell only when it
// holds ";", "\"", CR or LF (inner quotes doubled), rows end with CR LF. Reading accepts CR LF,
// LF and CR as line ends (inside a quoted cell each reads as LF), keeps white space as it is,
// reads a blank line as a row without cells and skips a leading UTF-8 byte-order mark.
namespace csv {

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
QByteArray serializeRow(const Row& row);
QByteArray serialize(const QList<Row>& rows);
// Header row first, then the data rows.
QByteArray serialize(const Table& table);

} // namespace csv
