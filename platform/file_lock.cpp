/*
 * Takes and releases an exclusive whole-file lock on a descriptor, using LockFileEx on Windows and
 * flock elsewhere. tryLock makes one attempt, while acquire repeats attempts with growing pauses
 * until a deadline. A FileLock that holds a descriptor unlocks it once, on release or destruction.
 * Moving a lock hands that duty over and leaves the source holding -1.
 */
#include "platform/file_lock.h"

#include <algorithm>
#include <thread>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <sys/file.h>
#endif

namespace platform {

namespace {

#ifdef _WIN32
HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}
#endif

// One non-blocking attempt; false means another open of the file holds the lock, or the call
// failed.
bool lockOnce(int fd) {
#ifdef _WIN32
    OVERLAPPED whole{};
    // Offset 0 with length MAXDWORD in both halves covers the whole file; FAIL_IMMEDIATELY keeps
    // the call from waiting.
    return LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                      MAXDWORD, MAXDWORD, &whole) != 0;
#else
    int rc;
    // A signal that interrupts flock is retried rather than reported as a busy lock.
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
#endif
}

void unlock(int fd) {
#ifdef _WIN32
    OVERLAPPED whole{};
    UnlockFileEx(handleOf(fd), 0, MAXDWORD, MAXDWORD, &whole);
#else
    ::flock(fd, LOCK_UN);
#endif
}

} // namespace

FileLock::Result FileLock::tryLock(int fd) {
    return lockOnce(fd) ? Result::Locked : Result::Failed;
}

std::optional<FileLock> FileLock::acquire(int fd, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    // Short first pauses keep hand-overs between busy writers quick; the pause grows so a
    // long wait does not spin.
    auto pause = std::chrono::milliseconds(1);
    while (true) {
        if (lockOnce(fd))
            return FileLock(fd);
        const auto now = Clock::now();
        if (now >= deadline)
            return std::nullopt;
        // The last pause is cut to the time left, so the final attempt falls at the deadline
        // rather than past it.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        // Pauses run 1, 2, 4, 8, 16 ms, then stay at 20 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(other.m_fd) {
    // -1 marks the moved-from lock as holding nothing, so its destructor unlocks nothing.
    other.m_fd = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is released before another one is taken over.
        release();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    release();
}

void FileLock::release() {
    if (m_fd >= 0) {
        unlock(m_fd);
        m_fd = -1;
    }
}

} // namespace platform
