#pragma once

#include <QDir>
#include <QString>

namespace updater {

// The first step of the "/"-separated `relativePath` below `root` that exists as a symbolic link
// or, on Windows, a junction, as a path relative to `root`; empty when every step that exists is a
// plain file or folder. A path through such a step can lead out of `root` although its text stays
// inside, so the update program neither writes, copies, moves nor removes anything on it.
QString linkOnPath(const QDir& root, const QString& relativePath);

// The German reason for refusing a path through the link `link` (as linkOnPath gives it).
QString linkRefusal(const QDir& root, const QString& link);

} // namespace updater
