#pragma once

#include "config/ini_file.h"
#include "platform/http_client.h"

#include <QString>

#include <functional>

// config.ini in the working folder: creation with defaults and the readers of the modules.
// Every reader reads the file afresh; there is no configuration object kept in memory.
namespace config {

inline constexpr auto kFileName = "config.ini";

QString defaultApiUrl(); // "https://" + the installation's default API host

// The file holding all five sections with their defaults, as written at creation.
IniFile defaults();

// Writes the defaults when no config.ini exists; an existing file is never completed.
void createDefaultIfMissing();

struct MainConfig {
    QString url;
    platform::Proxies proxies;
};
struct RecordsConfig {
    QString pathDatabase;
    QString pathQrcodes;
};
struct DetailConfig {
    QString url;
    platform::Proxies proxies;
    QString pathDatabase, pathQrcodes, firstname, lastname, telephone;
};
struct ServiceConfig {
    QString url;
    platform::Proxies proxies;
    QString pathDatabase, pathQrcodes;
};

// All throw ConfigError naming a missing section or key (nothing is created or repaired then).
MainConfig readMainConfig();       // creates a missing file first
RecordsConfig readRecordsConfig(); // creates a missing file first
DetailConfig readDetailConfig();   // creates a missing file first; USER names default to ""
ServiceConfig readServiceConfig(); // never creates (background sync, statistics)

// Fresh read, change, atomic rewrite of the whole file (a missing file starts empty).
void rewrite(const std::function<void(IniFile&)>& change);

} // namespace config
