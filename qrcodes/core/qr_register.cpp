/*
 * Wraps one shared CSV file whose header is kRegisterHeader, so every method is one locked access
 * to it. read and append pass straight through to the file. readMappings turns positional rows
 * into maps keyed by header name. applyStatusAnswers runs a rewrite transaction: it drops blank
 * rows, pads short rows, finds the needed columns and hands matching cells to applyStatusRule.
 */
#include "qrcodes/core/qr_register.h"

#include "storage/storage_error.h"

namespace qrcodes {

const QStringList kRegisterHeader = {QStringLiteral("UUID"), QStringLiteral("OwnerUUID"),
                                     QStringLiteral("CreatedAt"), QStringLiteral("UseDate"),
                                     QStringLiteral("Status")};

namespace {

// Takes the first header cell with this name, as QStringList::indexOf does. A missing column
// throws before any row is changed.
qsizetype requireColumn(const csv::Row& header, const QString& name, const QString& path) {
    const qsizetype column = header.indexOf(name);
    if (column < 0)
        throw StorageError(StorageError::Kind::MissingColumn, path, name);
    return column;
}

} // namespace

QrRegister::QrRegister(QString path)
    : m_file(std::move(path), kRegisterHeader, SharedCsvFile::EmptyFile::HasNoRows) {}

csv::Table QrRegister::read() const {
    return m_file.read();
}

QList<RegisterRow> QrRegister::readMappings() const {
    const csv::Table table = m_file.read();
    QList<RegisterRow> mappings;
    mappings.reserve(table.rows.size());
    for (const csv::Row& row : table.rows) {
        if (row.isEmpty())
            continue;
        // When a header name repeats, the first column keeps its value. For example, header
        // UUID;Status;Status with row a;x;y gives Status "x", the same cell applyStatusAnswers
        // would edit. row.value(i) gives "" for cells a short row lacks.
        RegisterRow mapping;
        for (qsizetype i = 0; i < table.header.size(); ++i) {
            if (!mapping.contains(table.header.at(i))) // first column of a name, as the rewrite
                mapping.insert(table.header.at(i), row.value(i));
        }
        mappings.append(mapping);
    }
    return mappings;
}

void QrRegister::append(const csv::Row& row) const {
    m_file.append(row);
}

bool QrRegister::applyStatusAnswers(const QHash<QString, StatusAnswer>& answersByUuid) const {
    return m_file.rewrite([&](csv::Table& table) {
        // Blank rows are removed before the emptiness check, so a file holding only blank lines
        // counts as having no data rows. In that case the callback returns false.
        table.rows.removeIf([](const csv::Row& row) { return row.isEmpty(); });
        if (table.rows.isEmpty())
            return false;
        // Columns by position of their first header cell, so duplicate or extra names garble
        // nothing.
        const qsizetype uuidColumn = requireColumn(table.header, QStringLiteral("UUID"), path());
        const qsizetype useDateColumn =
            requireColumn(table.header, QStringLiteral("UseDate"), path());
        const qsizetype statusColumn =
            requireColumn(table.header, QStringLiteral("Status"), path());
        for (csv::Row& row : table.rows) {
            // Padding makes the column indexes valid for every row. A five-column header and a
            // three-cell row get two "" cells appended. Cells beyond the header stay as they are.
            while (row.size() < table.header.size())
                row.append(QString());
            // Rows whose UUID has no answer are written back unchanged. Rows that share one UUID
            // each get the same answer.
            const auto answer = answersByUuid.constFind(row.at(uuidColumn));
            if (answer != answersByUuid.constEnd())
                applyStatusRule(row[useDateColumn], row[statusColumn], *answer);
        }
        return true;
    });
}

} // namespace qrcodes
