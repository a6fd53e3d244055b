#pragma once

#include <QString>

#include <functional>

namespace platform {

// Where a component's diagnostic lines go; standard output unless a caller (a test) collects them.
using DiagnosticSink = std::function<void(const QString& line)>;

// Writes one diagnostic line to standard output in the system's text encoding. The windowed
// programs' standard output is discarded, so nothing the user must know goes here.
void printDiagnostic(const QString& line);

} // namespace platform
