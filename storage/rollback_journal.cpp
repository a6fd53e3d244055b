#include "storage/rollback_journal.h"

#include "platform/diagnostic_line.h"
#include "platform/file_sync.h"
#include "storage/storage_error.h"
#include "storage/storage_notices.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <optional>

namespace storage {

namespace {

std::atomic<qint64> g_failAfter{-1};

[[noreturn]] void fail(const QString& path, const QString& what) {
    throw StorageError(StorageError::Kind::Io, path, what);
}

// A journal starts with this line, then the old bytes. A journal without it (written before the
// line existed) holds the old bytes alone. The NUL byte keeps it apart from any CSV text.
// The line holds the new content's length and digest; when the new content is the old one with
// bytes added behind it, the digest is followed by ":" and those bytes in Base64 (a reader that
// does not know this takes it for another digest, which leads it to the old content, safely).
const QByteArray kMagic = QByteArrayLiteral("\0dz-journal ");

struct Journal {
    QByteArray oldBytes;
    std::optional<qint64> newLength; // of the content the interrupted rewrite was writing
    QByteArray newDigest;
    QByteArray newTail; // what the new content adds behind the old, when it starts with it
};

QByteArray digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

Journal parseJournal(const QByteArray& raw) {
    if (!raw.startsWith(kMagic))
        return {raw, std::nullopt, {}, {}};
    const qsizetype lineEnd = raw.indexOf('\n');
    const QList<QByteArray> fields = raw.mid(kMagic.size(), lineEnd - kMagic.size()).split(' ');
    bool ok = false;
    const qint64 length = fields.value(0).toLongLong(&ok);
    if (lineEnd < 0 || fields.size() != 2 || !ok)
        return {raw, std::nullopt, {}, {}};
    const QList<QByteArray> digestAndTail = fields.at(1).split(':');
    return {raw.mid(lineEnd + 1), length, digestAndTail.at(0),
            QByteArray::fromBase64(digestAndTail.value(1))};
}

QByteArray journalLine(const QByteArray& oldBytes, const QByteArray& newBytes) {
    QByteArray line = kMagic + QByteArray::number(newBytes.size()) + ' ' + digest(newBytes);
    if (newBytes.size() > oldBytes.size() && newBytes.startsWith(oldBytes))
        line += ':' + newBytes.sliced(oldBytes.size()).toBase64();
    return line + '\n';
}

// What the file holds when a journal is found, judged by what the interrupted rewrite wrote.
enum class Found {
    Untouched,       // still the old content, perhaps with rows appended since
    Finished,        // the whole new content, perhaps with rows appended since
    Torn,            // cut short (a rewrite or a restore); nothing suggests anyone added to it
    TornAndAppended, // cut short, and holds bytes that the rewrite did not write
};

Found judge(const Journal& journal, QByteArrayView current) {
    if (journal.newLength && current.size() >= *journal.newLength &&
        digest(current.first(*journal.newLength)) == journal.newDigest)
        return Found::Finished;
    if (current.startsWith(journal.oldBytes)) {
        // A torn rewrite starts with the old content too when the new content only adds to it:
        // then whatever follows the old content tells apart what the rewrite wrote.
        const QByteArrayView rest = current.sliced(journal.oldBytes.size());
        const QByteArrayView tail(journal.newTail);
        if (rest.isEmpty() || tail.isEmpty() || rest.front() != tail.front())
            return Found::Untouched;
        return rest.size() < tail.size() && tail.startsWith(rest) ? Found::Torn
                                                                  : Found::TornAndAppended;
    }
    // A beginning of the old content is what a restore cut short leaves (it writes the old
    // content from the start), also when that is longer than the new content: every byte of it
    // is in the old content, so the restore loses nothing.
    if (QByteArrayView(journal.oldBytes).startsWith(current))
        return Found::Torn;
    // A torn rewrite is a beginning of the new content: longer than that, someone appended.
    return journal.newLength && current.size() > *journal.newLength ? Found::TornAndAppended
                                                                    : Found::Torn;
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

// The bytes of a torn rewrite with rows appended to it: kept for a person to recover the rows,
// and the user is told.
void keepAside(const QString& filePath, const QByteArray& bytes) {
    const QString asidePath =
        filePath + QStringLiteral(".nach-absturz-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QFile aside(asidePath);
    if (!aside.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        fail(asidePath, QStringLiteral("Sicherung nicht anlegbar: ") + aside.errorString());
    writeAll(aside, bytes, -1);
    if (!platform::syncFile(aside.handle()))
        fail(asidePath, QStringLiteral("Sicherung kann nicht gesichert werden"));
    aside.close();
    syncFolderOf(filePath);
    platform::printDiagnostic(
        QStringLiteral("Nach einem abgebrochenen Schreibvorgang angehängte Zeilen gesichert in ") +
        QDir::toNativeSeparators(asidePath));
    emit StorageNotices::instance()->sideFileKept(filePath, asidePath);
}

} // namespace

namespace journal {

QString journalPath(const QString& filePath) {
    return filePath + QStringLiteral(".journal");
}

bool exists(const QString& filePath) {
    return QFile::exists(journalPath(filePath));
}

void save(const QString& filePath, const QByteArray& oldBytes, const QByteArray& newBytes) {
    const QString finalPath = journalPath(filePath);
    const QString tempPath = finalPath + QStringLiteral(".tmp");
    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        fail(tempPath, QStringLiteral("Journal kann nicht angelegt werden: ") + temp.errorString());
    try {
        writeAll(temp, journalLine(oldBytes, newBytes) + oldBytes, -1);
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
    const Journal journal = parseJournal(saved.readAll());
    saved.close();
    if (!file.seek(0))
        fail(filePath, QStringLiteral("Lesen fehlgeschlagen: ") + file.errorString());
    const QByteArray current = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(filePath, QStringLiteral("Lesen fehlgeschlagen: ") + file.errorString());
    switch (judge(journal, current)) {
    case Found::Untouched:
    case Found::Finished:
        // Nothing in it is torn: it stays with whatever was appended to it.
        break;
    case Found::TornAndAppended:
        keepAside(filePath, current);
        [[fallthrough]];
    case Found::Torn:
        writeContent(file, journal.oldBytes, -1);
        break;
    }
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
