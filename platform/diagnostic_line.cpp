/*
 * Writes one text line plus a newline to standard output and flushes it, so it shows at once.
 */
#include "platform/diagnostic_line.h"

#include <cstdio>

namespace platform {

void printDiagnostic(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace platform
