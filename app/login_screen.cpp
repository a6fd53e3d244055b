/*
 * Holds the login view's state. The user name and the remember flag are QML properties that notify
 * only on a real change, and a focus request reaches the view as a signal. Remembered values come
 * from session's config.ini functions. The reads treat a ConfigError as nothing remembered, while
 * remember_username passes it on to its caller.
 */
#include "app/login_screen.h"

#include "app/session_files.h"
#include "config/ini_file.h"
#include "platform/diagnostic_line.h"

namespace {
// A config.ini that cannot be read counts as holding nothing remembered.
template <typename Read> auto readOrNothing(Read read) -> decltype(read()) {
    // On a ConfigError, {} gives false for rememberStatus and "" for rememberedUsername.
    try {
        return read();
    } catch (const ConfigError& error) {
        platform::printDiagnostic("config.ini nicht lesbar: " + error.message());
        return {};
    }
}
} // namespace

LoginScreen::LoginScreen(QObject* parent)
    : Screen(QStringLiteral("login_screen"),
             QUrl(QStringLiteral("qrc:/Dashboard/App/LoginScreenView.qml")), parent)
    , m_remember(readOrNothing(&session::rememberStatus)) {}

void LoginScreen::on_enter() {
    Screen::on_enter();
    platform::printDiagnostic(QStringLiteral("Entered LoginScreen"));
}

QString LoginScreen::load_username() const {
    return readOrNothing(&session::rememberedUsername);
}

void LoginScreen::remember_username(bool remember, const QString& username) {
    session::storeRemember(remember, username);
}

void LoginScreen::requestFocus(const QString& field) {
    emit focusRequested(field);
}

void LoginScreen::setUsername(const QString& username) {
    if (username == m_username)
        return;
    m_username = username;
    emit usernameChanged();
}

void LoginScreen::setRemember(bool remember) {
    if (remember == m_remember)
        return;
    m_remember = remember;
    emit rememberChanged();
}
