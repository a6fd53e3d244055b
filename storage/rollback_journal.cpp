#include "storage/rollback_journal.h"

#include "platform/file_sync.h"
#include "storage/storage_error.h"

#include <QFileInfo>
#include <atomic>

namespace storage {

namespace {

std::atomic<qint64> g_failAfter{-1};

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw StorageError(StorageError::Kind::Io, path, what);
}

void syncFolderOf(const QString& filePath) {
    platform::syncDirectory(QFileInfo(filePath).absolutePath());
}

void writeAll(QFile& file, const QByteArray& bytes, qint64 limit) {
    const qint64 toWrite = limit >= 0 ? qMin<qint64>(limit, bytes.size()) : bytes.size();
    qint64 done = 0;
    while (done < toWrite) {
        const qint64 n = file.write(bytes.constData() + done, toWrite - done);
        if (n <= 0)
            fail(file.fileName(),
                 QStringLiteral("Schreiben fehlgeschlagen: ") + file.errorString());
        done += n;
    }
    if (limit >= 0)
        fail(file.fileName(), QStringLiteral("Schreiben fehlgeschlagen: kein Speicherplatz"));
}

void writeContent(QFile& file, const QByteArray& bytes, qint64 limit) {
    if (!file.resize(0) || !file.seek(0))
        fail(file.fileName(), QStringLiteral("Kürzen fehlgeschlagen: ") + file.errorString());
    writeAll(file, bytes, limit);
    if (!platform::syncFile(file.handle()))
        fail(file.fileName(), QStringLiteral("Sichern auf die Platte fehlgeschlagen"));
}

} // namespace

namespace journal {

QString journalPath(const QString& filePath) {
    return filePath + QStringLiteral(".journal");
}

bool exists(const QString& filePath) {
    return QFile::exists(journalPath(filePath));
}

void save(const QString& filePath, const QByteArray& oldBytes) {
    const QString finalPath = journalPath(filePath);
    const QString tempPath = finalPath + QStringLiteral(".tmp");
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(tempPath, QStringLiteral("Journal kann nicht angelegt werden: ") + temp.errorString());
    try {
        writeAll(temp, oldBytes, -1);
        if (!platform::syncFile(temp.handle()))
            fail(tempPath, QStringLiteral("Journal kann nicht gesichert werden"));
        temp.close();
        QFile::remove(finalPath);
        if (!QFile::rename(tempPath, finalPath))
            fail(finalPath, QStringLiteral("Journal kann nicht umbenannt werden"));
    } catch (...) {
        temp.close();
        QFile::remove(tempPath);
        throw;
    }
    syncFolderOf(filePath);
}

void discard(const QString& filePath) {
    const QString path = journalPath(filePath);
    if (!QFile::remove(path) && QFile::exists(path))
        fail(path, QStringLiteral("Journal kann nicht entfernt werden"));
    syncFolderOf(filePath);
}

void restoreIfPresent(QFile& file) {
    const QString filePath = file.fileName();
    QFile::remove(journalPath(filePath) + QStringLiteral(".tmp")); // never completed: file intact
    QFile saved(journalPath(filePath));
    if (!saved.exists())
        return;
    if (!saved.open(QIODevice::ReadOnly))
        fail(saved.fileName(), QStringLiteral("Journal nicht lesbar: ") + saved.errorString());
    const QByteArray oldBytes = saved.readAll();
    saved.close();
    writeContent(file, oldBytes, -1);
    discard(filePath);
}

void replaceContent(QFile& file, const QByteArray& bytes) {
    writeContent(file, bytes, g_failAfter.exchange(-1));
}

} // namespace journal

namespace testing {
void failNextContentWriteAfter(qint64 bytes) {
    g_failAfter = bytes;
}
} // namespace testing

} // namespace storage
