#include "app/session_files.h"

#include "app/config/config_file.h"
#include "app/config/ini_file.h"

#include <QSaveFile>

#include <stdexcept>

namespace session {
namespace {
constexpr auto kUser = "USER";

IniFile read_with_user_section() {
    IniFile config = IniFile::read(config::kFileName);
    if (!config.hasSection(kUser))
        config.addSection(kUser);
    return config;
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
    IniFile config = read_with_user_section();
    config.setValue(kUser, "firstname", firstname);
    config.setValue(kUser, "lastname", lastname);
    config.setValue(kUser, "telephone", telephone);
    config.write(config::kFileName);
}

void store_remember(bool remember, const QString& username) {
    IniFile config = read_with_user_section();
    config.setValue(kUser, "remember", remember ? "True" : "False");
    config.setValue(kUser, "username", remember ? username : QString());
    config.write(config::kFileName);
}

bool remember_status() {
    const IniFile config = IniFile::read(config::kFileName);
    return config.hasKey(kUser, "remember") && config.boolValue(kUser, "remember");
}

QString remembered_username() {
    const IniFile config = IniFile::read(config::kFileName);
    if (!config.hasKey(kUser, "remember") || !config.boolValue(kUser, "remember"))
        return {};
    return config.hasKey(kUser, "username") ? config.value(kUser, "username") : QString();
}

} // namespace session
