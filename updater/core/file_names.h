#pragma once

#include <QString>

namespace updater {

// How a file system reads names. Windows ignores case ("Config.ini" is config.ini), drops trailing
// dots and spaces ("config.ini." and "config.ini " are config.ini) and takes what follows a ':'
// as a data stream of the file before it ("config.ini::$DATA" writes into config.ini).
enum class NameRules { Posix, Windows };

#ifdef Q_OS_WIN
inline constexpr NameRules kHostNameRules = NameRules::Windows;
#else
inline constexpr NameRules kHostNameRules = NameRules::Posix;
#endif

// Whether two names of one folder name the same file.
bool sameFileName(const QString& a, const QString& b, NameRules rules = kHostNameRules);

// Files that an update never installs, moves or removes, in whatever folder they lie.
bool isProtectedName(const QString& fileName, NameRules rules = kHostNameRules);

// Whether a "/"-separated relative path names a data stream of a file or folder (a ':' in a step;
// a drive letter must have been dropped first). Windows would open the file or folder itself:
// "config.ini:x" writes into config.ini, "res::$INDEX_ALLOCATION" is the folder res.
bool namesStream(const QString& relativePath, NameRules rules = kHostNameRules);

} // namespace updater
