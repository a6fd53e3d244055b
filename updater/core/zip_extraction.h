#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace updater {

// What an archive may make the extraction write.
struct ExtractionLimits {
    qint64 maxTotal = qint64(2) * 1024 * 1024 * 1024; // declared uncompressed bytes, all entries
    // Free bytes on the drive of a folder; by default what the file system reports.
    std::function<qint64(const QString& folder)> freeBytes;
};

// What the extraction found out about the files it wrote.
struct ExtractedFiles {
    // Files (safe, "/"-separated paths relative to the destination) whose entry carried Unix
    // permission bits; their read and execute bits and the owner's write bit were applied to the
    // extracted file. A file missing here had none (an archive made on Windows).
    QHash<QString, unsigned> unixModes;
};

// Extracts every entry of the ZIP archive `archivePath` into the folder `destination` (created
// when missing), creating sub-folders and replacing files of the same path. Entry names are made
// safe first (see safeEntryPath), so nothing is written outside `destination`. Before anything
// is written, an archive with an entry that is neither a regular file nor a folder (a symbolic
// link, a device), or whose entries together declare more than `limits.maxTotal` bytes or more
// than the free space of `destination`'s drive, is refused; while writing, an entry that grows
// beyond its declared size is stopped there and refused.
// Returns nothing, with the reason in `error`, when the archive does not open or an entry does not
// extract whole (a CRC error only shows while reading): `destination` may then hold a part of the
// archive, so callers extract into a fresh folder.
std::optional<ExtractedFiles> extractZip(const QString& archivePath, const QString& destination,
                                         const ExtractionLimits& limits, QString& error);

} // namespace updater
