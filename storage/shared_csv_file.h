#pragma once

#include "storage/csv_cell_table.h"
#include "storage/csv_codec.h"

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// One of the two shared CSV files (record database, QR code register). Every access opens the
// file, takes the exclusive lock right after opening (waiting mode), and releases it just before
// closing. Throws StorageError; after any error the file holds what it held before.
class SharedCsvFile {
public:
    // What a file of 0 bytes holds: the record database expects its header row, while a QR code
    // register without any row is an empty register.
    enum class EmptyFile { LacksHeader, HasNoRows };

    SharedCsvFile(QString path, csv::Row headerForNewFile,
                  EmptyFile emptyFile = EmptyFile::LacksHeader,
                  std::chrono::milliseconds lockTimeout = std::chrono::seconds(10));

    const QString& path() const { return m_path; }

    // Header row and data rows. Missing, LockFailed, NotUtf8, NoHeader, TooLarge, Io. A 0-byte file
    // is NoHeader or, with EmptyFile::HasNoRows, a table without header and rows.
    csv::Table read() const;
    // The same read as one cell table, the header row first (no rows at all for an empty file
    // that has none); nothing when the file holds exactly `known` (the bytes of an earlier read,
    // CellTable::source()): the locked read happens, the parse does not.
    std::optional<csv::CellTable> readCells(const QByteArray& known = {}) const;

    // Adds one row at the end. A missing or empty file is created with the header row first.
    // Any other file must pass what read() checks (NotUtf8, NoHeader, TooLarge), and its last
    // line must not end inside a quoted cell (UnclosedQuote), or nothing is written: a row added
    // to a file the program refuses to read, or into an open cell, would be lost with it. Nor is
    // anything written when the row would make the file larger than a read takes
    // (WouldBeTooLarge). A last line without a line end is ended before the row is added.
    void append(const csv::Row& row) const;

    // Read-modify-write under one lock: `change` gets what the file holds NOW (so rows other
    // workstations added meanwhile are kept) and returns false to write nothing. The new content
    // is serialised in memory (starting with a byte-order mark when the old content did) and
    // replaces the old in place, guarded by a rollback journal; nothing is written when it would
    // be larger than a read takes (WouldBeTooLarge). Exceptions thrown by `change` pass through
    // with nothing written. Never creates the file, and never writes into a 0-byte file that
    // `change` left without header and rows.
    // Returns whether the file was written.
    bool rewrite(const std::function<bool(csv::Table&)>& change) const;

private:
    QString m_path;
    csv::Row m_headerForNewFile;
    EmptyFile m_emptyFile;
    std::chrono::milliseconds m_lockTimeout;
};
