/*
 * Moves a file by copying it in 1 MiB chunks through a QSaveFile next to the target. The copy is
 * then committed over the target and the source is removed.
 */
#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {
namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool sameFile(const QString& a, const QString& b) {
    // canonicalFilePath is empty for a file that does not exist, so a missing source never counts
    // as the target.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

} // namespace

std::optional<QString> moveFileReplacing(const QString& source, const QString& target) {
    // Source and target are the same file: copying onto it and then removing the source would
    // delete it.
    if (sameFile(source, target))
        return std::nullopt;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
            .arg(native(source), in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Die Datei „%1“ kann nicht angelegt werden: %2")
            .arg(native(target), out.errorString());
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // An empty chunk without an error is not a failure; the loop ends when atEnd reports the
        // end.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden: %2")
                .arg(native(source), in.errorString());
        if (out.write(chunk) != chunk.size())
            return QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2")
                .arg(native(target), out.errorString());
    }
    // An early return skips commit, and an uncommitted QSaveFile discards its temporary file, so
    // the target stays as it was.
    if (!out.commit())
        return QStringLiteral("Die Datei „%1“ kann nicht ersetzt werden: %2")
            .arg(native(target), out.errorString());
    in.close();
    // The copy is complete; a source that cannot be removed only leaves a stray temporary file.
    QFile::remove(source);
    return std::nullopt;
}

} // namespace platform
