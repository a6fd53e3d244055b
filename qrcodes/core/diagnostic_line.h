#pragma once

#include <QString>

namespace qrcodes {

// Writes one diagnostic line to standard output (the windowed program discards it).
void print_diagnostic(const QString& line);

} // namespace qrcodes
