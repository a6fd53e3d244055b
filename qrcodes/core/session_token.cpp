#include "qrcodes/core/session_token.h"

#include <QFile>

namespace qrcodes {

std::optional<QString> readSessionToken(QString* unreadable) {
    QFile file(QStringLiteral("token.txt"));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        if (unreadable)
            *unreadable = file.errorString();
        return std::nullopt;
    }
    // The login writes the token in the system's code page.
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

} // namespace qrcodes
