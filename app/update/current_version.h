#pragma once

#include "platform/diagnostic_line.h"

#include <QString>

#include <optional>

namespace update {

inline constexpr auto kVersionFile = "version.txt";

// The installed version: the whole of version.txt (system ANSI code page) without surrounding white
// space. Nothing when the file is missing; that is reported as "Versionsdatei nicht gefunden.".
std::optional<QString>
read_current_version(const QString& path = QString::fromLatin1(kVersionFile),
                     const platform::DiagnosticSink& say = platform::printDiagnostic);

} // namespace update
