#pragma once

#include <QString>

#include <functional>

namespace platform {

// Starts a program of the installation folder as a separate process: no arguments, working folder
// inherited, not waited for. Returns false when the program could not be started.
using ProgramStarter = std::function<bool(const QString& programName)>;

// The program is looked up in the working folder only (never on PATH), so a same-named program
// elsewhere cannot be started in its place.
bool startProgram(const QString& programName);

} // namespace platform
