/*
 * Small file helpers for the storage tests: writeBytes replaces a file's whole content or aborts
 * the run, and readBytes returns the bytes or empty.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace storageTest {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace storageTest
