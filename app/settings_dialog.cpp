/*
 * Keeps a snapshot of config.ini read at construction, and five strings that QML edits as MEMBER
 * properties. save_settings writes those strings into a copy of the snapshot and writes the copy
 * to disk. Only after that write succeeds does it adopt the copy, close the dialog and emit saved.
 * The constructor lets a ConfigError from creating or reading the file through.
 */
#include "app/settings_dialog.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "shell/feedback.h"
#include "shell/one_press.h"

namespace {
// A key missing from a hand-edited file shows as an empty field; saving adds it.
QString valueOrEmpty(const IniFile& config, const char* section, const char* key) {
    return config.hasKey(section, key) ? config.value(section, key) : QString();
}
} // namespace

SettingsDialog::SettingsDialog(QObject* parent)
    : QObject(parent) {
    // Creating the file first means a missing file is read with its defaults instead of failing.
    config::createDefaultIfMissing();
    m_config = IniFile::read(config::kFileName);
    m_apiUrl = valueOrEmpty(m_config, "API", "url");
    m_httpProxy = valueOrEmpty(m_config, "PROXY", "http");
    m_httpsProxy = valueOrEmpty(m_config, "PROXY", "https");
    m_pathDatabase = valueOrEmpty(m_config, "DATABASE", "path_database");
    m_pathQrcodes = valueOrEmpty(m_config, "DATABASE", "path_qrcodes");
}

void SettingsDialog::open() {
    emit openRequested();
}

void SettingsDialog::save_settings() {
    // One write per press of "Speichern" or Enter in a field; a saved dialog closes.
    const Press press = Press::begin(this, "save_settings");
    if (!press)
        return;
    // The table points at the members, so the loop writes whatever QML last set.
    const std::pair<std::pair<const char*, const char*>, const QString*> fields[] = {
        {{"API", "url"}, &m_apiUrl},
        {{"PROXY", "http"}, &m_httpProxy},
        {{"PROXY", "https"}, &m_httpsProxy},
        {{"DATABASE", "path_database"}, &m_pathDatabase},
        {{"DATABASE", "path_qrcodes"}, &m_pathQrcodes},
    };
    // Working on a copy leaves m_config unchanged when the write fails, so the next save starts
    // from the same snapshot.
    IniFile updated = m_config;
    for (const auto& [place, value] : fields) {
        // A section that a hand-edited file lacks is added before its key is set.
        if (!updated.hasSection(place.first))
            updated.addSection(place.first);
        updated.setValue(place.first, place.second, *value);
    }
    try {
        updated.write(config::kFileName);
    } catch (const ConfigError& error) {
        platform::printDiagnostic("config.ini konnte nicht geschrieben werden: " + error.message());
        Feedback::instance()->showSnackbar("Die Einstellungen konnten nicht gespeichert werden: " +
                                           error.message());
        // On failure the press ends here, so the user can correct a field and press again.
        return;
    }
    m_config = updated;
    press.lastsWhileOwnerLives();
    // closeRequested comes before saved: the view closes first, then LoginApp rereads the
    // configuration.
    emit closeRequested();
    emit saved();
}
