#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace fixture {

// Entry name as stored in the archive (not made safe) and its bytes; a name ending in "/" is a
// folder entry.
using ZipEntries = QList<QPair<QString, QByteArray>>;

// Builds a ZIP archive with libzip and returns its bytes. `stored` keeps the data uncompressed, so
// a test can find and damage an entry's bytes in the archive.
QByteArray makeZip(const ZipEntries& entries, bool stored = false);

// A mode for makeZipWithModes: made on Unix, with the mode field left empty.
inline constexpr unsigned kUnixWithoutMode = 0xffffffffu;

// As makeZip, with the external attributes of named entries set: a mode (e.g. 0755) marks the
// entry as made on Unix with those permission bits, as a regular file unless the mode carries a
// file type of its own (e.g. 0120777, a symbolic link); 0 marks it as made on MS-DOS/Windows.
QByteArray makeZipWithModes(const ZipEntries& entries, const QHash<QString, unsigned>& modes);

// Writes `bytes` to `path`, creating the folders on the way.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Sets a file's modification time (to tell an untouched file from a replaced one).
void setModified(const QString& path, const QDateTime& when);
QDateTime modified(const QString& path);

// Every file under `folder`, as sorted paths relative to it.
QStringList filesUnder(const QString& folder);

} // namespace fixture
