#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Crash safety of an in-place rewrite. The file itself must be rewritten in place (a rename
// would swap the inode under the lock other workstations are waiting on), so before the file is
// truncated its old bytes are saved beside it as "<file>.journal", with the length and digest of
// the content about to replace them; the journal is removed once the new content is on disk.
// Whoever takes the lock next and finds a journal left behind by an interrupted rewrite judges
// the file before anyone reads it. Every call here runs under the file lock.
//
// A file that still starts with the old content was never touched, and one that starts with the
// whole new content was finished: either stays as it is, with whatever a writer that honours the
// lock but does not know the journal appended since. Anything else was torn and gets the old
// content back. A torn file longer than the new content holds bytes that the rewrite did not
// write: they are kept beside it ("<file>.nach-absturz-<time>") and StorageNotices tells the
// user; not so a beginning of the old content, which a restore cut short leaves and which holds
// nothing the old content lacks. Rows appended to a torn file that stayed within that length,
// and in-place edits of another writer after the crash, are lost by the restore.
namespace storage::journal {

QString journalPath(const QString& filePath);
bool exists(const QString& filePath);

// Saves the old content completely, with the length and digest of `newBytes` that are about to
// replace it (written to a temporary name, synced, then renamed, so a journal that exists is
// always whole). Throws StorageError(Io); the file is untouched then.
void save(const QString& filePath, const QByteArray& oldBytes, const QByteArray& newBytes);
// Removes the journal after the new content is synced. Throws StorageError(Io).
void discard(const QString& filePath);

// When a journal exists: judges `file` (open for read and write) as above, writes the old bytes
// back into a torn one and syncs, then removes the journal. Throws StorageError(Io) if that
// fails; the journal then stays for the next try.
void restoreIfPresent(QFile& file);

// Truncates `file` and writes `bytes` into it, then syncs. Throws StorageError(Io).
void replaceContent(QFile& file, const QByteArray& bytes);

} // namespace storage::journal

namespace storage::testing {
// Test seam: the next replaceContent of new content stops after `bytes` bytes and fails as a
// full disk would. -1 switches it off.
void failNextContentWriteAfter(qint64 bytes);
} // namespace storage::testing
