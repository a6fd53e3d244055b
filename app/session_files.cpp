#include "app/session_files.h"

#include "config/config_file.h"
#include "config/ini_file.h"

#include <QSaveFile>

#include <stdexcept>

namespace session {
namespace {
constexpr auto kUser = "USER";

// Rewrites config.ini as it is now with USER (appended if missing) changed by `change`.
void rewrite_user_section(const std::function<void(IniFile&)>& change) {
    config::rewrite([&](IniFile& config) {
        config.addSection(kUser);
        change(config);
    });
}
} // namespace

void save_token(const QString& token) {
    QSaveFile file(QString::fromLatin1(kTokenFile));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(file.errorString().toStdString());
    file.write(token.toLocal8Bit());
    if (!file.commit())
        throw std::runtime_error(file.errorString().toStdString());
}

void store_user_names(const QString& firstname, const QString& lastname, const QString& telephone) {
    rewrite_user_section([&](IniFile& config) {
        config.setValue(kUser, "firstname", firstname);
        config.setValue(kUser, "lastname", lastname);
        config.setValue(kUser, "telephone", telephone);
    });
}

void store_remember(bool remember, const QString& username) {
    rewrite_user_section([&](IniFile& config) {
        config.setBool(kUser, "remember", remember);
        config.setValue(kUser, "username", remember ? username : QString());
    });
}

bool remember_status() {
    return IniFile::read(config::kFileName).boolValueOr(kUser, "remember", false);
}

QString remembered_username() {
    const IniFile config = IniFile::read(config::kFileName);
    if (!config.boolValueOr(kUser, "remember", false))
        return {};
    return config.valueOr(kUser, "username", QString());
}

} // namespace session
