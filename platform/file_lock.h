#pragma once

#include <chrono>
#include <optional>

namespace platform {

// Exclusive whole-file lock on an open file descriptor. It belongs to the open file (flock on
// POSIX, LockFileEx on Windows), so it excludes other processes AND a second open of the same
// file in this process: the UI thread and the sync thread each open the file themselves and
// must not interleave. Classic fcntl record locks would not do: they are per process and any
// close() of the file drops them. Released by the destructor.
class FileLock {
public:
    enum class Result { Locked, Failed };

    // Waiting mode: polls for the lock up to `timeout`, then gives up (nullopt). The caller
    // shows that as the "Datei gesperrt" retry dialog. The descriptor must outlive the lock.
    static std::optional<FileLock>
    acquire(int fd, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Single attempt without waiting.
    static Result tryLock(int fd);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Unlocks now (before the file is closed); the destructor then does nothing.
    void release();

private:
    explicit FileLock(int fd)
        : m_fd(fd) {}
    int m_fd = -1;
};

} // namespace platform
