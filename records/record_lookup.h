#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace records {

// One row read by its header names, in header order. A name that occurs twice keeps its first
// place and the later cell; cells missing at the end of a short row read as empty text.
using NamedRow = QList<QPair<QString, QString>>;

NamedRow namedRow(const QStringList& headers, const QStringList& row);
std::optional<QString> valueOf(const NamedRow& row, const QString& name);

// Text form of a row for the diagnostic lines: {'UUID': '...', 'Anrede': '...'}.
QString describe(const NamedRow& row);

// The hand-over to the detail screen: a list of {"name": ..., "value": ...} maps in header order,
// so the screen can show the fields in the order of the file.
QVariantList toVariantList(const NamedRow& row);

struct RecordLookup {
    std::optional<NamedRow> record; // the first row whose UUID cell equals, if any
    QStringList visitedRows;        // describe() of every row read up to and including that one
};

// Scans the rows in file order (blank lines skipped) for the first one whose `UUID` cell equals
// `uuid` exactly. Without `uuid` (that of a blank line, which has none) no row matches, not even
// one whose `UUID` cell is empty.
// Returns nothing when the header has no `UUID` column.
std::optional<RecordLookup> findRecord(const QStringList& headers, const QList<QStringList>& rows,
                                       const std::optional<QString>& uuid);

} // namespace records
