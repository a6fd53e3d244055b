/*
 * Hashes a file in 4096-byte reads without loading it whole.
 */
#include "updater/core/file_md5.h"

#include <QCryptographicHash>
#include <QFile>

namespace updater {

std::optional<QString> fileMd5(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Md5);
    char buffer[4096];
    for (;;) {
        const qint64 read = file.read(buffer, sizeof buffer);
        // A read error partway through gives nothing rather than the digest of a prefix.
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        digest.addData(QByteArrayView(buffer, read));
    }
    return QString::fromLatin1(digest.result().toHex());
}

} // namespace updater
