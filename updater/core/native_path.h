#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace updater {

// A Qt path as the file system's own path type: wide characters on Windows, the local 8-bit
// encoding elsewhere, so that names with umlauts reach the system unchanged.
inline std::filesystem::path nativePath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace updater
