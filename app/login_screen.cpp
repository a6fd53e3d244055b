#include "app/login_screen.h"

#include "app/session_files.h"
#include "config/ini_file.h"
#include "platform/diagnostic_line.h"

namespace {
// A config.ini that cannot be read counts as holding nothing remembered.
template <typename Read> auto read_or_nothing(Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const ConfigError& error) {
        platform::print_diagnostic("config.ini nicht lesbar: " + error.message());
        return {};
    }
}
} // namespace

LoginScreen::LoginScreen(QObject* parent)
    : Screen(QStringLiteral("login_screen"),
             QUrl(QStringLiteral("qrc:/Dashboard/App/LoginScreenView.qml")), parent)
    , remember_(read_or_nothing(&session::remember_status)) {}

void LoginScreen::on_enter() {
    Screen::on_enter();
    platform::print_diagnostic(QStringLiteral("Entered LoginScreen"));
}

QString LoginScreen::load_username() const {
    return read_or_nothing(&session::remembered_username);
}

void LoginScreen::remember_username(bool remember, const QString& username) {
    session::store_remember(remember, username);
}

void LoginScreen::request_focus(const QString& field) {
    emit focusRequested(field);
}

void LoginScreen::setUsername(const QString& username) {
    if (username == username_)
        return;
    username_ = username;
    emit usernameChanged();
}

void LoginScreen::setRemember(bool remember) {
    if (remember == remember_)
        return;
    remember_ = remember;
    emit rememberChanged();
}
