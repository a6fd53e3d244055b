/*
 * Opens a shared file, takes an exclusive lock on its handle and, when a journal from an
 * interrupted rewrite is present, restores the file before the constructor returns. open() locks
 * only after the file is open and closes it again when locking fails. unlockAndClose() undoes this
 * in reverse order and also runs from the destructor. Both reads check the size against
 * maxFileSize() first; readAllUnlessEqual() compares the file with a known copy in 1 MiB chunks.
 * The limit is a process-wide atomic that a test can override.
 */
#include "storage/locked_file.h"

#include "storage/csv_codec.h"
#include "storage/rollback_journal.h"
#include "storage/storage_error.h"

#include <atomic>
#include <cstring>

namespace storage {

namespace {

// -1 means no override; any value from 0 up replaces csv::kMaxFileSize in maxFileSize().
std::atomic<qint64> g_maxFileSize{-1};

QIODevice::OpenMode openModeFor(LockedFile::Mode mode) {
    // Unbuffered: every write goes straight to the file while the lock is held.
    switch (mode) {
    case LockedFile::Mode::Read:
        return QIODevice::ReadOnly | QIODevice::Unbuffered;
    case LockedFile::Mode::Write:
        // ExistingOnly makes opening a missing file fail, which open() reports as Missing, while
        // Append may create the file.
        return QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered;
    case LockedFile::Mode::Append:
        return QIODevice::ReadWrite | QIODevice::Unbuffered;
    }
    // Reached only for a value outside the enum.
    return QIODevice::ReadOnly;
}

} // namespace

LockedFile::LockedFile(const QString& path, Mode mode, std::chrono::milliseconds lockTimeout)
    : m_file(path) {
    open(openModeFor(mode), lockTimeout);
    if (!journal::exists(path))
        return;
    // An interrupted rewrite left its journal: put the old content back before anyone reads.
    // That needs write access, so a reader reopens the file for writing.
    if (mode == Mode::Read) {
        unlockAndClose();
        // From here a Read-mode object holds the file open for reading and writing.
        open(openModeFor(Mode::Write), lockTimeout);
    }
    journal::restoreIfPresent(m_file);
}

LockedFile::~LockedFile() {
    unlockAndClose();
}

void LockedFile::open(QIODevice::OpenMode mode, std::chrono::milliseconds lockTimeout) {
    if (!m_file.open(mode)) {
        // A failed open counts as Missing only when the file is absent; otherwise Io carries Qt's
        // error string.
        const bool missing = !m_file.exists();
        throw StorageError(missing ? StorageError::Kind::Missing : StorageError::Kind::Io,
                           m_file.fileName(), missing ? QString() : m_file.errorString());
    }
    m_lock = platform::FileLock::acquire(m_file.handle(), lockTimeout);
    if (!m_lock) {
        // Closed here because a throwing constructor never runs the destructor.
        m_file.close();
        throw StorageError(StorageError::Kind::LockFailed, m_file.fileName());
    }
}

void LockedFile::unlockAndClose() {
    // The lock is released while its file handle is still open.
    if (m_lock) {
        m_lock->release();
        m_lock.reset();
    }
    if (m_file.isOpen())
        m_file.close();
}

void LockedFile::refuseTooLarge() {
    // Before anything is read: a file beyond what a read can hold is never taken into memory.
    if (m_file.size() > maxFileSize())
        throw StorageError(StorageError::Kind::TooLarge, m_file.fileName());
}

void LockedFile::refuseToGrowTo(qint64 newSize) const {
    if (newSize > maxFileSize())
        throw StorageError(StorageError::Kind::WouldBeTooLarge, m_file.fileName());
}

QByteArray LockedFile::readAll() {
    refuseTooLarge();
    if (!m_file.seek(0))
        throw StorageError(StorageError::Kind::Io, m_file.fileName(), m_file.errorString());
    QByteArray bytes = m_file.readAll();
    if (m_file.error() != QFileDevice::NoError)
        throw StorageError(StorageError::Kind::Io, m_file.fileName(), m_file.errorString());
    return bytes;
}

std::optional<QByteArray> LockedFile::readAllUnlessEqual(const QByteArray& known) {
    // An empty `known` or a different size cannot match, so the whole file is read.
    if (known.isEmpty() || m_file.size() != known.size())
        return readAll();
    if (!m_file.seek(0))
        throw StorageError(StorageError::Kind::Io, m_file.fileName(), m_file.errorString());
    constexpr qint64 kChunk = qint64(1) << 20;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 at = 0;
    while (true) {
        const qint64 count = m_file.read(chunk.data(), kChunk);
        if (count < 0)
            throw StorageError(StorageError::Kind::Io, m_file.fileName(), m_file.errorString());
        if (count == 0)
            break;
        // Example: with `known` at 3 MiB, three full chunks match, a fourth read returns 0, `at`
        // equals 3 MiB and nothing is returned. A file that grew during the read shows more bytes
        // than `known`.
        if (at + count > known.size() ||
            std::memcmp(chunk.constData(), known.constData() + at, size_t(count)) != 0)
            return readAll(); // it differs: read it whole from the start
        at += count;
    }
    // Fewer bytes than `known`: the file shrank while being read.
    if (at != known.size())
        return readAll();
    return std::nullopt;
}

qint64 maxFileSize() {
    const qint64 forTests = g_maxFileSize;
    // A test value of 0 is used as it stands, so every non-empty file counts as too large.
    return forTests >= 0 ? forTests : csv::kMaxFileSize;
}

namespace testing {
void setMaxFileSize(qint64 bytes) {
    g_maxFileSize = bytes;
}
} // namespace testing

} // namespace storage
