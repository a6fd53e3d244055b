#pragma once

#include <QString>

#include <cstdio>

// A diagnostic line on standard output (the windowed program discards it; a console shows it).
// Never pass a token or a password.
inline void diagnostic(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
