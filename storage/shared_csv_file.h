#pragma once

#include "storage/csv_codec.h"

#include <QString>
#include <chrono>
#include <functional>

// One of the two shared CSV files (record database, QR code register). Every access opens the
// file, takes the exclusive lock right after opening (waiting mode), and releases it just before
// closing. Throws StorageError; after any error the file holds what it held before.
class SharedCsvFile {
public:
    SharedCsvFile(QString path, csv::Row headerForNewFile,
                  std::chrono::milliseconds lockTimeout = std::chrono::seconds(10));

    const QString& path() const { return m_path; }

    // Header row and data rows. Missing, LockFailed, NotUtf8, NoHeader, Io.
    csv::Table read() const;

    // Adds one row at the end. A missing or empty file is created with the header row first;
    // a last line without a line end is ended before the row is added.
    void append(const csv::Row& row) const;

    // Read-modify-write under one lock: `change` gets what the file holds NOW (so rows other
    // workstations added meanwhile are kept) and returns false to write nothing. The new content
    // is serialised in memory and replaces the old in place, guarded by a rollback journal.
    // Exceptions thrown by `change` pass through with nothing written. Never creates the file.
    // Returns whether the file was written.
    bool rewrite(const std::function<bool(csv::Table&)>& change) const;

private:
    QString m_path;
    csv::Row m_headerForNewFile;
    std::chrono::milliseconds m_lockTimeout;
};
