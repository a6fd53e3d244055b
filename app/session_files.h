#pragma once

#include <QString>

// The session token file and the USER values of config.ini that a login writes.
namespace session {

inline constexpr auto kTokenFile = "token.txt";

// Replaces token.txt atomically with the token alone (no line end), so a failed write leaves the
// previous token in place. Throws std::runtime_error naming the cause.
void saveToken(const QString& token);

// USER/firstname, lastname, telephone into config.ini as it is now (USER appended if missing).
// Throws ConfigError.
void storeUserNames(const QString& firstname, const QString& lastname, const QString& telephone);

// USER/remember and USER/username (the name only when remembered). Throws ConfigError.
void storeRemember(bool remember, const QString& username);

// USER/remember of config.ini as it is now; a missing file, section or key gives false.
// Throws ConfigError on a value that is no boolean.
bool rememberStatus();

// The remembered user name, or "" when remember is off or the name is missing.
QString rememberedUsername();

} // namespace session
