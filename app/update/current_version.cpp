/*
 * Reads the installed version from a file; any open failure, not only a missing file, is reported
 * and yields nothing.
 */
#include "app/update/current_version.h"

#include <QFile>

namespace update {

std::optional<QString> read_current_version(const QString& path,
                                            const platform::DiagnosticSink& say) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("Versionsdatei nicht gefunden."));
        return std::nullopt;
    }
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

} // namespace update
