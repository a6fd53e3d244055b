#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Crash safety of an in-place rewrite. The file itself must be rewritten in place (a rename
// would swap the inode under the lock other workstations are waiting on), so before the file is
// truncated its old bytes are saved beside it as "<file>.journal"; the journal is removed once
// the new content is on disk. Whoever takes the lock next and finds a journal left behind by an
// interrupted rewrite puts the old bytes back first. Every call here runs under the file lock.
namespace storage::journal {

QString journalPath(const QString& filePath);
bool exists(const QString& filePath);

// Saves the old content completely (written to a temporary name, synced, then renamed, so a
// journal that exists is always whole). Throws StorageError(Io); the file is untouched then.
void save(const QString& filePath, const QByteArray& oldBytes);
// Removes the journal after the new content is synced. Throws StorageError(Io).
void discard(const QString& filePath);

// When a journal exists: writes its bytes back into `file` (open for writing), syncs, removes
// the journal. Throws StorageError(Io) if that fails; the journal then stays for the next try.
void restoreIfPresent(QFile& file);

// Truncates `file` and writes `bytes` into it, then syncs. Throws StorageError(Io).
void replaceContent(QFile& file, const QByteArray& bytes);

} // namespace storage::journal

namespace storage::testing {
// Test seam: the next replaceContent of new content stops after `bytes` bytes and fails as a
// full disk would. -1 switches it off.
void failNextContentWriteAfter(qint64 bytes);
} // namespace storage::testing
