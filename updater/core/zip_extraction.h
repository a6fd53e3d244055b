#pragma once

#include <QString>

namespace updater {

// Extracts every entry of the ZIP archive `archivePath` into the folder `destination` (created
// when missing), creating sub-folders and replacing files of the same path. Entry names are made
// safe first (see safe_entry_path), so nothing is written outside `destination`.
// Returns false, with the reason in `error`, when the archive does not open or an entry does not
// extract whole (a CRC error only shows while reading): `destination` may then hold a part of the
// archive, so callers extract into a fresh folder.
bool extract_zip(const QString& archivePath, const QString& destination, QString& error);

} // namespace updater
