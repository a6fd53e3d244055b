#include "qrcodes/session_token.h"

#include <QFile>

namespace qrcodes {

std::optional<QString> read_session_token() {
    QFile file(QStringLiteral("token.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The login writes the token in the system's code page.
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

} // namespace qrcodes
