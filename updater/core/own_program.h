#pragma once

#include "platform/file_operations.h"

#include <QString>

#include <optional>

namespace updater {

// Moves `from` onto `program`, the update program's own file, which may be the running program.
// In one step where the system allows it (Linux replaces a running program's file). Where the
// system refuses (Windows), the file at `program` is set aside (platform::setAsidePath, replacing
// what an earlier run left there) and `from` is moved into the freed name. Between those two steps
// no file has the program's name; the main program puts the set-aside one back before it starts
// the update program (platform::restoreSetAsideProgram), so that a run cut short there is
// finished or undone by the next run. The steps after the first are tried for `retry`. Returns the
// system's refusal; the file that was at `program` is then still there or set aside.
std::optional<QString> replaceOwnProgram(const platform::FileOperations& files,
                                         const platform::RetryWindow& retry, const QString& from,
                                         const QString& program);

} // namespace updater
