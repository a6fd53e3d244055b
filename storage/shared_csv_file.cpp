/*
 * Runs every access to one shared CSV file under a LockedFile held for the whole call, so reading,
 * checking and writing see the same bytes. read and readCells parse the locked bytes and reject a
 * file without a header row. append checks only the start and end of the file and writes one
 * serialised row after the bytes it read. rewrite reads, lets the caller change the table, and
 * replaces the content in place, saving the old bytes in the rollback journal first. Codec errors
 * are re-raised with this file's path.
 */
#include "storage/shared_csv_file.h"

#include "storage/locked_file.h"
#include "storage/rollback_journal.h"
#include "storage/storage_error.h"

using storage::LockedFile;

namespace {

csv::Table tableFromBytes(const QByteArray& bytes, const QString& path,
                          SharedCsvFile::EmptyFile emptyFile) {
    // Only with HasNoRows is a 0-byte file an empty table; otherwise it goes through the parse and
    // header check below.
    if (bytes.isEmpty() && emptyFile == SharedCsvFile::EmptyFile::HasNoRows)
        return {};
    QList<csv::Row> rows;
    try {
        rows = csv::parse(bytes);
    } catch (const StorageError& error) {
        // withPath builds the copy through the quiet constructor, so re-raising prints no second
        // diagnostic line.
        throw error.withPath(path);
    }
    // An empty first row counts as no header, the same as no rows at all.
    if (rows.isEmpty() || rows.first().isEmpty())
        throw StorageError(StorageError::Kind::NoHeader, path);
    csv::Table table;
    table.header = rows.takeFirst();
    table.rows = std::move(rows);
    return table;
}

// What tableFromBytes checks, and that a row added behind the bytes would be read as a row of
// its own, for an append that does not need the rows: nothing is decoded.
void checkAppendable(const QByteArray& bytes, const QString& path) {
    bool headerRow = false;
    try {
        headerRow = csv::startsWithRow(bytes);
    } catch (const StorageError& error) {
        throw error.withPath(path);
    }
    if (!headerRow)
        throw StorageError(StorageError::Kind::NoHeader, path);
    // A row written behind an open quoted cell would be read as part of that cell.
    if (csv::endsInsideQuotedCell(bytes))
        throw StorageError(StorageError::Kind::UnclosedQuote, path);
}

} // namespace

SharedCsvFile::SharedCsvFile(QString path, csv::Row headerForNewFile, EmptyFile emptyFile,
                             std::chrono::milliseconds lockTimeout)
    : m_path(std::move(path))
    , m_headerForNewFile(std::move(headerForNewFile))
    , m_emptyFile(emptyFile)
    , m_lockTimeout(lockTimeout) {}

std::optional<csv::CellTable> SharedCsvFile::readCells(const QByteArray& known) const {
    std::optional<QByteArray> bytes;
    {
        LockedFile locked(m_path, LockedFile::Mode::Read, m_lockTimeout);
        // The lock is held only for this read; the parse below runs after the scope has released
        // it.
        bytes = locked.readAllUnlessEqual(known);
    }
    if (!bytes)
        return std::nullopt;
    if (bytes->isEmpty() && m_emptyFile == EmptyFile::HasNoRows)
        return csv::CellTable();
    csv::CellTable table;
    try {
        table = csv::CellTable::parse(std::move(*bytes));
    } catch (const StorageError& error) {
        throw error.withPath(m_path);
    }
    // The same header rule as tableFromBytes, applied to the cell table.
    if (table.rowCount() == 0 || table.cellCount(0) == 0)
        throw StorageError(StorageError::Kind::NoHeader, m_path);
    return table;
}

csv::Table SharedCsvFile::read() const {
    LockedFile locked(m_path, LockedFile::Mode::Read, m_lockTimeout);
    return tableFromBytes(locked.readAll(), m_path, m_emptyFile);
}

void SharedCsvFile::append(const csv::Row& row) const {
    LockedFile locked(m_path, LockedFile::Mode::Append, m_lockTimeout);
    QFile& file = locked.file();
    const QByteArray before = locked.readAll();
    const qint64 size = before.size();
    QByteArray out;
    if (size == 0) {
        // A new file gets its header row, or every reader would take this row for the header.
        out = csv::serializeRow(m_headerForNewFile);
    } else {
        checkAppendable(before, m_path);
        if (!before.endsWith('\n') && !before.endsWith('\r'))
            out = "\r\n"; // otherwise the row would continue the unterminated last line
    }
    out += csv::serializeRow(row);
    // Checked before anything is written. Example: 10 bytes without a line end plus a 20-byte row
    // means out is 2 + 20 bytes, so the check is against 32.
    locked.refuseToGrowTo(size + out.size());
    // Writes at the size read under the lock, so the row lands exactly behind the checked bytes.
    if (!file.seek(size) || file.write(out) != out.size()) {
        const QString reason = file.errorString();
        // Truncating back to the earlier size removes any part of `out` that did reach the file.
        file.resize(size); // no half row stays behind
        throw StorageError(StorageError::Kind::Io, m_path,
                           QStringLiteral("Schreiben fehlgeschlagen: ") + reason);
    }
}

bool SharedCsvFile::rewrite(const std::function<bool(csv::Table&)>& change) const {
    LockedFile locked(m_path, LockedFile::Mode::Write, m_lockTimeout);
    const QByteArray oldBytes = locked.readAll();
    csv::Table table = tableFromBytes(oldBytes, m_path, m_emptyFile);
    // A change that leaves neither header nor rows, such as an empty HasNoRows file left as it
    // was, writes nothing.
    if (!change(table) || (table.header.isEmpty() && table.rows.isEmpty()))
        return false;
    const QByteArray newBytes =
        csv::serialize(table, csv::startsWithByteOrderMark(oldBytes) ? csv::ByteOrderMark::Written
                                                                     : csv::ByteOrderMark::Omitted);
    if (newBytes == oldBytes)
        return true;
    locked.refuseToGrowTo(newBytes.size());

    // The journal must exist before replaceContent truncates, so a crash during the write leaves
    // the old bytes recoverable.
    storage::journal::save(m_path, oldBytes, newBytes);
    try {
        storage::journal::replaceContent(locked.file(), newBytes);
    } catch (const StorageError&) {
        // Put the old bytes back now; if even that fails the journal restores them at the next
        // access.
        try {
            storage::journal::replaceContent(locked.file(), oldBytes);
            // The journal is removed only once the old bytes are back; if either step fails it
            // stays for restoreIfPresent at the next access.
            storage::journal::discard(m_path);
        } catch (const StorageError&) {
        }
        // Rethrows the error of the failed new write, not one from the restore attempt.
        throw;
    }
    // Removed only after replaceContent has synced the new content.
    storage::journal::discard(m_path);
    return true;
}
