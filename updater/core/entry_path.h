#pragma once

#include "updater/core/file_names.h"

#include <QString>

namespace updater {

// The path under the extraction folder that a ZIP entry name stands for, with "/" as separator.
// libzip hands names over as stored, so everything that could leave the extraction folder is
// dropped here: a drive letter, a leading "/" or "\", and "." and ".." steps. Backslashes count as
// separators, as archives written on Windows use them. Empty when nothing of the name remains.
QString safeEntryPath(const QString& entryName);

// True for a "/"-separated path that stays inside the folder it is relative to, as safeEntryPath
// makes them: not empty, no drive letter, no leading separator, no empty, "." or ".." step, no
// backslash, no NUL (which would cut the name short at the system) and, under Windows rules, no
// data stream (namesStream). Only the text is judged: see linkOnPath for what lies on the way.
bool isContainedPath(const QString& path, NameRules rules = kHostNameRules);

// True for entry names that stand for a folder rather than a file.
bool isFolderEntry(const QString& entryName);

} // namespace updater
