/*
 * Reads config.ini into the small per-module structs and writes it back, creating it from a fixed
 * set of defaults the first time a module that may create it asks. Each reader calls IniFile::read
 * on kFileName afresh and takes its keys through value(), so a missing section or key surfaces as
 * the ConfigError thrown there. readServiceConfig skips the creation step, so on a missing file it
 * reads an empty document and throws MissingSection for [API]. After creation, rewrite is the only
 * writer: it reads, lets the caller change the document, and writes the whole file back.
 */
#include "config/config_file.h"

#include <QFileInfo>

namespace config {

namespace {

platform::Proxies readProxies(const IniFile& ini) {
    // Both keys must exist, but an empty value is accepted and returned as the empty string.
    return {ini.value("PROXY", "http"), ini.value("PROXY", "https")};
}

} // namespace

QString defaultApiUrl() {
    return QStringLiteral("https://") + QStringLiteral(DZ_DEFAULT_API_HOST);
}

IniFile defaults() {
    IniFile ini;
    // addSection comes before setValue because setValue throws MissingSection for a section not
    // yet added.
    const auto add = [&ini](const QString& section, const QList<QPair<QString, QString>>& keys) {
        ini.addSection(section);
        for (const auto& [key, value] : keys)
            ini.setValue(section, key, value);
    };
    add("API", {{"url", defaultApiUrl()}});
    add("PROXY", {{"http", ""}, {"https", ""}});
    add("DATABASE", {{"path_database", "G:/datenbank.csv"}, {"path_qrcodes", "G:/qrcodes.csv"}});
    add("WINDOW", {{"width", "1920"}, {"height", "1080"}, {"size_set", "True"}});
    add("USER", {{"remember", "False"},
                 {"username", ""},
                 {"firstname", ""},
                 {"lastname", ""},
                 {"telephone", ""}});
    return ini;
}

void createDefaultIfMissing() {
    // Only existence is checked: a file lacking sections or keys is left as it is, and the readers
    // then throw.
    if (QFileInfo::exists(kFileName))
        return;
    defaults().write(kFileName);
}

MainConfig readMainConfig() {
    createDefaultIfMissing();
    const IniFile ini = IniFile::read(kFileName);
    const QString url = ini.value("API", "url");
    return {url, readProxies(ini)};
}

RecordsConfig readRecordsConfig() {
    createDefaultIfMissing();
    const IniFile ini = IniFile::read(kFileName);
    const QString pathDatabase = ini.value("DATABASE", "path_database");
    return {pathDatabase, ini.value("DATABASE", "path_qrcodes")};
}

DetailConfig readDetailConfig() {
    createDefaultIfMissing();
    const IniFile ini = IniFile::read(kFileName);
    DetailConfig config;
    config.url = ini.value("API", "url");
    config.proxies = readProxies(ini);
    config.pathDatabase = ini.value("DATABASE", "path_database");
    config.pathQrcodes = ini.value("DATABASE", "path_qrcodes");
    ini.requireSection("USER"); // the section must exist, its three keys need not
    config.firstname = ini.valueOr("USER", "firstname", "");
    config.lastname = ini.valueOr("USER", "lastname", "");
    config.telephone = ini.valueOr("USER", "telephone", "");
    return config;
}

ServiceConfig readServiceConfig() {
    // No createDefaultIfMissing here: a missing file reads as an empty document, so the first
    // value() call throws MissingSection.
    const IniFile ini = IniFile::read(kFileName);
    ServiceConfig config;
    config.url = ini.value("API", "url");
    config.proxies = readProxies(ini);
    config.pathDatabase = ini.value("DATABASE", "path_database");
    config.pathQrcodes = ini.value("DATABASE", "path_qrcodes");
    return config;
}

void rewrite(const std::function<void(IniFile&)>& change) {
    IniFile ini = IniFile::read(kFileName);
    change(ini);
    ini.write(kFileName);
}

} // namespace config
