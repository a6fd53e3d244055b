#pragma once

#include "updater/core/file_names.h"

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
    // The Unix mode of each file (safe, "/"-separated path relative to the destination) whose
    // entry carries one (entryUnixMode). The extracted files keep the mode they were created with;
    // the installation gives each installed file its bits (installedMode).
    QHash<QString, unsigned> entryModes;
};

// Extracts every entry of the ZIP archive `archivePath` into the folder `destination` (created
// when missing), creating sub-folders and replacing files of the same path. Entry names are made
// safe first (see safeEntryPath), so nothing is written outside `destination`. Before anything
// is written, an archive with an entry that is neither a regular file nor a folder (a symbolic
// link, a device), whose name under `names` points into a data stream (namesStream), or whose
// entries together declare more than `limits.maxTotal` bytes or more than the free space of
// `destination`'s drive, is refused; while writing, an entry that grows beyond its declared size
// is stopped there and refused.
// Returns nothing, with the reason in `error`, when the archive does not open or an entry does not
// extract whole (a CRC error only shows while reading): `destination` may then hold a part of the
// archive, so callers extract into a fresh folder.
std::optional<ExtractedFiles> extractZip(const QString& archivePath, const QString& destination,
                                         const ExtractionLimits& limits, QString& error,
                                         NameRules names = kHostNameRules);

} // namespace updater
