/*
 * Writes and reads the login's files: token.txt through QSaveFile, and the USER section of
 * config.ini through config::rewrite. Each store rewrites the file as it is on disk at that
 * moment. Reads go through IniFile::read, and a remember that is off counts as no remembered name.
 */
#include "app/session_files.h"

#include "config/config_file.h"
#include "config/ini_file.h"

#include <QSaveFile>

#include <stdexcept>

namespace session {
namespace {
constexpr auto kUser = "USER";

// Rewrites config.ini as it is now with USER (appended if missing) changed by `change`.
void rewriteUserSection(const std::function<void(IniFile&)>& change) {
    config::rewrite([&](IniFile& config) {
        config.addSection(kUser);
        change(config);
    });
}
} // namespace

void saveToken(const QString& token) {
    QSaveFile file(QString::fromLatin1(kTokenFile));
    // Nothing reaches token.txt until commit succeeds; a failed open or commit throws with Qt's
    // error text.
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    file.write(token.toLocal8Bit());
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

void storeUserNames(const QString& firstname, const QString& lastname, const QString& telephone) {
    rewriteUserSection([&](IniFile& config) {
        config.setValue(kUser, "firstname", firstname);
        config.setValue(kUser, "lastname", lastname);
        config.setValue(kUser, "telephone", telephone);
    });
}

void storeRemember(bool remember, const QString& username) {
    rewriteUserSection([&](IniFile& config) {
        config.setBool(kUser, "remember", remember);
        // Turning remember off also clears the stored name, so no old name remains in config.ini.
        config.setValue(kUser, "username", remember ? username : QString());
    });
}

bool rememberStatus() {
    return IniFile::read(config::kFileName).boolValueOr(kUser, "remember", false);
}

QString rememberedUsername() {
    const IniFile config = IniFile::read(config::kFileName);
    // With remember off this returns "", even when a hand-edited file still holds a name.
    if (!config.boolValueOr(kUser, "remember", false))
        return {};
    return config.valueOr(kUser, "username", QString());
}

} // namespace session
