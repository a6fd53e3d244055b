#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Crash safety of an in-place rewrite. The file itself must be rewritten in place (a rename
// would swap the inode under the lock other workstations are waiting on), so before the file is
// truncated its old bytes are saved beside it as "<file>.journal"; the journal is removed once
// the new content is on disk. Whoever takes the lock next and finds a journal left behind by an
// interrupted rewrite puts the old bytes back first. Every call here runs under the file lock.
//
// A writer that honours the lock but does not know the journal may append after the crash. The
// journal also records the length and digest of the content the rewrite was writing, so such
// rows are not simply overwritten: when the file has grown past that length, a finished rewrite
// is kept with the rows behind it, and a torn one is restored with the file's bytes kept beside
// it ("<file>.nach-absturz-<time>"). Rows appended to a file that did not grow past that length
// are still lost by the restore.
namespace storage::journal {

QString journalPath(const QString& filePath);
bool exists(const QString& filePath);

// Saves the old content completely, with the length and digest of `newBytes` that are about to
// replace it (written to a temporary name, synced, then renamed, so a journal that exists is
// always whole). Throws StorageError(Io); the file is untouched then.
void save(const QString& filePath, const QByteArray& oldBytes, const QByteArray& newBytes);
// Removes the journal after the new content is synced. Throws StorageError(Io).
void discard(const QString& filePath);

// When a journal exists: writes its old bytes back into `file` (open for read and write), syncs,
// removes the journal, unless the file grew past what the interrupted rewrite wrote (see above).
// Throws StorageError(Io) if that fails; the journal then stays for the next try.
void restoreIfPresent(QFile& file);

// Truncates `file` and writes `bytes` into it, then syncs. Throws StorageError(Io).
void replaceContent(QFile& file, const QByteArray& bytes);

} // namespace storage::journal

namespace storage::testing {
// Test seam: the next replaceContent of new content stops after `bytes` bytes and fails as a
// full disk would. -1 switches it off.
void failNextContentWriteAfter(qint64 bytes);
} // namespace storage::testing
