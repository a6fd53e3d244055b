#pragma once

#include "platform/file_lock.h"

#include <QByteArray>
#include <QFile>
#include <chrono>
#include <optional>

namespace storage {

// A shared CSV file opened and exclusively locked for one access, with any journal left by an
// interrupted rewrite already restored. The lock is released before the file is closed.
class LockedFile {
public:
    enum class Mode { Read, Write, Append };

    // Throws StorageError: Missing (Read/Write on a missing file), LockFailed, Io.
    LockedFile(const QString& path, Mode mode, std::chrono::milliseconds lockTimeout);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    QFile& file() { return m_file; }
    // Both reads refuse a file larger than maxFileSize() (TooLarge) before reading a byte.
    QByteArray readAll();
    // The whole content, or nothing when it equals `known` byte for byte. Compared while reading,
    // so an unchanged file never has a second copy in memory.
    std::optional<QByteArray> readAllUnlessEqual(const QByteArray& known);
    // Throws StorageError(WouldBeTooLarge) when a write would leave the file `newSize` bytes
    // long, more than a read takes: nobody could read it or add to it any more.
    void refuseToGrowTo(qint64 newSize) const;

private:
    void open(QIODevice::OpenMode mode, std::chrono::milliseconds lockTimeout);
    void unlockAndClose();
    void refuseTooLarge();

    QFile m_file;
    std::optional<platform::FileLock> m_lock;
};

// The largest file that a read takes and a write may leave: csv::kMaxFileSize.
qint64 maxFileSize();

} // namespace storage

namespace storage::testing {
// Test seam: reads and writes take `bytes` as maxFileSize(); -1 restores csv::kMaxFileSize.
void setMaxFileSize(qint64 bytes);
} // namespace storage::testing
