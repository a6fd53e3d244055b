/*
 * Stores person records in a CSV file whose header is kRecordHeader, through a file object that
 * reads the table and rewrites it under a callback; rows are found by their first cell (the UUID)
 * and, among rows sharing it, by their occurrence, while findByUuid looks the UUID column up by
 * its name.
 */
#include "records/core/record_database.h"

#include "storage/storage_error.h"

namespace records {

const QStringList kRecordHeader = {QStringLiteral("UUID"),    QStringLiteral("Anrede"),
                                   QStringLiteral("Vorname"), QStringLiteral("Nachname"),
                                   QStringLiteral("Strasse"), QStringLiteral("Hausnummer"),
                                   QStringLiteral("Ort"),     QStringLiteral("Postleitzahl")};
// The seven editable fields: the header without UUID.
const QStringList kRecordFields = kRecordHeader.mid(1);

namespace {

const QString kUuidColumn = QStringLiteral("UUID");

// A blank line has no UUID, not an empty one: only a key without UUID matches it.
bool matches(const csv::Row& row, const std::optional<QString>& uuid) {
    return uuid ? !row.isEmpty() && row.first() == *uuid : row.isEmpty();
}

// Index of the row `key` names, or -1.
qsizetype findByFirstCell(const QList<csv::Row>& rows, const RowKey& key) {
    qsizetype occurrence = key.occurrence;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The counter drops only on matches, so the key picks the n-th row with that UUID: rows
        // [A, B, A] with occurrence 1 give index 2.
        if (matches(rows.at(i), key.uuid) && occurrence-- == 0)
            return i;
    }
    return -1;
}

StorageError missingColumn(const QString& path, const QString& name) {
    return StorageError(StorageError::Kind::MissingColumn, path, name);
}

} // namespace

RecordDatabase::RecordDatabase(QString path)
    : m_file(std::move(path), kRecordHeader) {}

csv::Table RecordDatabase::load() const {
    return m_file.read();
}

std::optional<csv::CellTable> RecordDatabase::loadCells(const QByteArray& known) const {
    return m_file.readCells(known);
}

std::optional<FieldList> RecordDatabase::findByUuid(const QString& uuid) const {
    const csv::Table table = m_file.read();
    const qsizetype uuidColumn = table.header.indexOf(kUuidColumn);
    if (uuidColumn < 0)
        throw missingColumn(path(), kUuidColumn);
    for (const csv::Row& row : table.rows) {
        // value() gives an empty string past the row's end, so a row too short to hold the UUID
        // cell is skipped by the second test.
        if (row.value(uuidColumn) != uuid || uuidColumn >= row.size())
            continue;
        FieldList fields;
        // The fields come back in header order, one per header column, with missing cells as empty
        // strings.
        fields.reserve(table.header.size());
        for (qsizetype i = 0; i < table.header.size(); ++i)
            fields.append({table.header.at(i), row.value(i)});
        return fields;
    }
    return std::nullopt;
}

void RecordDatabase::appendRecord(const csv::Row& record) const {
    m_file.append(record);
}

bool RecordDatabase::replaceRecord(const RowKey& key, const csv::Row& record) const {
    // The callback's result tells rewrite whether the key was found; the whole row is replaced,
    // whatever its length.
    return m_file.rewrite([&](csv::Table& table) {
        const qsizetype at = findByFirstCell(table.rows, key);
        if (at < 0)
            return false;
        table.rows[at] = record;
        return true;
    });
}

bool RecordDatabase::replaceFields(const QString& uuid, const FieldList& fields) const {
    return m_file.rewrite([&](csv::Table& table) {
        QList<qsizetype> columns;
        // Every column is resolved before any row is touched, so a missing column throws with the
        // table still unchanged.
        for (const auto& [name, value] : fields) {
            const qsizetype column = table.header.indexOf(name);
            if (column < 0)
                throw missingColumn(path(), name);
            columns.append(column);
        }
        const qsizetype at = findByFirstCell(table.rows, RowKey{uuid});
        if (at < 0)
            return false;
        csv::Row& row = table.rows[at];
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Short rows are padded with empty cells up to the column being set.
            while (row.size() <= columns.at(i))
                row.append(QString());
            row[columns.at(i)] = fields.at(i).second;
        }
        return true;
    });
}

} // namespace records
