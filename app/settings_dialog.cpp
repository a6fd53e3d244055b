#include "app/settings_dialog.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "shell/feedback.h"

namespace {
// A key missing from a hand-edited file shows as an empty field; saving adds it.
QString value_or_empty(const IniFile& config, const char* section, const char* key) {
    return config.hasKey(section, key) ? config.value(section, key) : QString();
}
} // namespace

SettingsDialog::SettingsDialog(QObject* parent)
    : QObject(parent) {
    config::create_default_if_missing();
    config_ = IniFile::read(config::kFileName);
    apiUrl_ = value_or_empty(config_, "API", "url");
    httpProxy_ = value_or_empty(config_, "PROXY", "http");
    httpsProxy_ = value_or_empty(config_, "PROXY", "https");
    pathDatabase_ = value_or_empty(config_, "DATABASE", "path_database");
    pathQrcodes_ = value_or_empty(config_, "DATABASE", "path_qrcodes");
}

void SettingsDialog::open() {
    emit openRequested();
}

void SettingsDialog::save_settings() {
    const std::pair<std::pair<const char*, const char*>, const QString*> fields[] = {
        {{"API", "url"}, &apiUrl_},
        {{"PROXY", "http"}, &httpProxy_},
        {{"PROXY", "https"}, &httpsProxy_},
        {{"DATABASE", "path_database"}, &pathDatabase_},
        {{"DATABASE", "path_qrcodes"}, &pathQrcodes_},
    };
    IniFile updated = config_;
    for (const auto& [place, value] : fields) {
        if (!updated.hasSection(place.first))
            updated.addSection(place.first);
        updated.setValue(place.first, place.second, *value);
    }
    try {
        updated.write(config::kFileName);
    } catch (const ConfigError& error) {
        platform::print_diagnostic("config.ini konnte nicht geschrieben werden: " +
                                   error.message());
        Feedback::instance()->show_snackbar("Die Einstellungen konnten nicht gespeichert werden: " +
                                            error.message());
        return;
    }
    config_ = updated;
    emit closeRequested();
    emit saved();
}
