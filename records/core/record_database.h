#pragma once

#include "storage/shared_csv_file.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace records {

// Column names of the record database in their order, and the seven fields after the UUID.
extern const QStringList kRecordHeader;
extern const QStringList kRecordFields;

// Header-ordered column name -> cell text.
using FieldList = QList<QPair<QString, QString>>;

// Which row of the file a record is, also where a UUID occurs more than once: the
// `occurrence`-th (from 0) row whose first cell is `uuid`; without a UUID, the `occurrence`-th
// row without cells (a blank line), which is not the same as a row whose first cell is empty.
struct RowKey {
    std::optional<QString> uuid;
    qsizetype occurrence = 0;
};

// The record database: every call is one locked access to the file at `path` (taken afresh by
// the caller from the configuration). Throws StorageError.
class RecordDatabase {
public:
    explicit RecordDatabase(QString path);

    const QString& path() const { return m_file.path(); }

    // Header as read plus every further row in file order (rows neither trimmed nor filled up).
    csv::Table load() const;
    // The same load as one cell table, the header row first; nothing when the file still holds
    // exactly `known` (the source() of an earlier load): then only the locked read happens.
    std::optional<csv::CellTable> loadCells(const QByteArray& known = {}) const;

    // The first row whose `UUID` cell equals `uuid` (exact text), as header name -> cell; cells
    // a short row lacks are "". MissingColumn when the header has no `UUID`.
    std::optional<FieldList> findByUuid(const QString& uuid) const;

    // One row at the end: the UUID and the seven values in column order.
    void appendRecord(const csv::Row& record) const;

    // Replaces the row that `key` names in what the file holds now, so an edit lands on the
    // edited row also when a UUID occurs twice; every other row stays as the file holds it.
    // Returns false (nothing written) when the file has no such row.
    bool replaceRecord(const RowKey& key, const csv::Row& record) const;
    bool replaceRecord(const QString& uuid, const csv::Row& record,
                       qsizetype occurrence = 0) const {
        return replaceRecord(RowKey{uuid, occurrence}, record);
    }

    // Sets the named columns of the first row whose first cell is `uuid` (a short row is filled
    // up with "" to reach them). MissingColumn, with nothing written, when a name is not in the
    // header. Returns false (nothing written) when no row matches.
    bool replaceFields(const QString& uuid, const FieldList& fields) const;

private:
    SharedCsvFile m_file;
};

} // namespace records
