#include "platform/file_sync.h"

#include <QFile>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

bool syncFile(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

bool syncFileAt(const QString& path) {
    QFile file(path);
#ifdef _WIN32
    // Windows flushes a file's buffers only through a handle that may write.
    const QIODevice::OpenMode mode = QIODevice::ReadWrite;
#else
    // A read-only file (a copy of an installed one) must be syncable too.
    const QIODevice::OpenMode mode = QIODevice::ReadOnly;
#endif
    return file.open(mode) && syncFile(file.handle());
}

void syncDirectory(const QString& dirPath) {
#ifndef _WIN32
    const int fd = ::open(QFile::encodeName(dirPath).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dirPath);
#endif
}

} // namespace platform
