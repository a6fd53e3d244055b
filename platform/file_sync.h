#pragma once

#include <QString>

namespace platform {

// Forces the written bytes of an open file to the disk. False when the system reports an error.
bool syncFile(int fd);
// The same for a file given by its path (opened for the call).
bool syncFileAt(const QString& path);
// Makes a rename or removal inside `dirPath` durable (no-op where the platform has no such call).
void syncDirectory(const QString& dirPath);

} // namespace platform
