/*
 * Writes the line with a newline in the local 8-bit encoding to standard output and flushes at
 * once.
 */
#include "qrcodes/core/diagnostic_line.h"

#include <cstdio>

namespace qrcodes {

void print_diagnostic(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace qrcodes
