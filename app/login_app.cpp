/*
 * Drives the sign-in. build registers the login screen with the shared screen manager. login reads
 * config.ini, builds the request, sends it on a worker through BusyTask and applies the outcome
 * back on this thread. A successful outcome saves the token and the user values, creates the
 * working screens and switches to main_screen. A failure at any step prints a diagnostic, shows a
 * snackbar and leaves the login screen showing. m_loginScreen is a guarded pointer that may be
 * null, so each use checks it first.
 */
#include "app/login_app.h"

#include "app/login_screen.h"
#include "app/session_files.h"
#include "app/settings_dialog.h"
#include "app/working_screens.h"
#include "config/ini_file.h"
#include "platform/diagnostic_line.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

#include <QJSEngine>

#include <stdexcept>

namespace {
// Used where an unreadable config.ini stops an action: the same message goes to the diagnostic
// line and to the user's snackbar.
void reportUnreadableConfig(const ConfigError& error) {
    platform::printDiagnostic("config.ini nicht lesbar: " + error.message());
    Feedback::instance()->showSnackbar("Die Datei config.ini ist fehlerhaft: " + error.message());
}
} // namespace

LoginApp* LoginApp::instance() {
    // A function-local static, so it is created on the first call and never deleted.
    static LoginApp* const app = new LoginApp(); // lives as long as the process
    return app;
}

LoginApp* LoginApp::create(QQmlEngine*, QJSEngine*) {
    LoginApp* app = instance();
    // QML's singleton factory hands out the same object as instance(); C++ ownership keeps the JS
    // engine from deleting it.
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}

SharedScreenManager* LoginApp::build() {
    SharedScreenManager* manager = SharedScreenManager::instance();
    // A window size from config.ini that cannot show the login screen is not applied.
    manager->windowSizeRule().setSmallestSize(LoginScreen::smallestWindowSize());
    auto* screen = new LoginScreen();
    // Only a screen that addScreen accepts is stored and announced to QML; otherwise m_loginScreen
    // keeps its earlier value.
    if (manager->addScreen(screen)) {
        m_loginScreen = screen;
        emit loginScreenChanged();
    }
    manager->setCurrent(QStringLiteral("login_screen"));
    return manager;
}

// Runs at the end of the start checks. With a remembered name, the field is filled and the focus
// goes to the password; otherwise the focus goes to the user name.
void LoginApp::prefillLoginScreen() {
    if (!m_loginScreen)
        return;
    const QString username = m_loginScreen->load_username();
    if (!username.isEmpty()) {
        m_loginScreen->setUsername(username);
        m_loginScreen->setRemember(true); // a name is only remembered while remember is on
        m_loginScreen->requestFocus(QStringLiteral("password_entry"));
    } else {
        m_loginScreen->requestFocus(QStringLiteral("username_entry"));
    }
}

config::MainConfig LoginApp::reload_config() {
    return config::readMainConfig();
}

void LoginApp::login(const QString& username, const QString& password) {
    // One request per press of "Anmelden" or Enter in the password field. A login that succeeds
    // leaves the login screen for good, so its press lasts as long as that screen.
    const Press press = Press::begin(pressOwner(), "login");
    // A press that begin rejects ends the call with no effect, which keeps to one request per
    // press.
    if (!press)
        return;
    config::MainConfig settings;
    // config.ini is read afresh on every login, so values saved in the settings dialog apply
    // without a restart.
    try {
        settings = reload_config();
    } catch (const ConfigError& error) {
        reportUnreadableConfig(error);
        return;
    }
    std::optional<platform::HttpRequest> request =
        login::buildRequest(settings.url, settings.proxies, username, password);
    // A URL that is not an absolute http(s) URL with a host gives no request; the raw URL goes
    // only to the diagnostic line.
    if (!request) {
        platform::printDiagnostic("Ungültige API URL: " + settings.url);
        Feedback::instance()->showSnackbar(login::messages::kBadUrl);
        return;
    }
    request->totalTimeout = m_requestTimeout;
    BusyTask::run(
        press,
        [request = *request, password] {
            platform::HttpClient client;
            return login::interpret(client.send(request), password);
        },
        [this, username, press](const login::Outcome& outcome) {
            if (applyLoginOutcome(outcome, username))
                press.lastsWhileOwnerLives();
        });
}

// The diagnostics print on every path, so the log keeps the transport details even when the
// snackbar shows only the short message.
bool LoginApp::applyLoginOutcome(const login::Outcome& outcome, const QString& username) {
    for (const QString& line : outcome.diagnostics)
        platform::printDiagnostic(line);
    if (!outcome.session) {
        Feedback::instance()->showSnackbar(outcome.message);
        return false;
    }
    if (!finishLogin(*outcome.session, username))
        return false;
    SharedScreenManager::instance()->setCurrent(QStringLiteral("main_screen"));
    return true;
}

// Three steps run in a fixed order, each with its own catch: the token, then the user values and
// the remember choice, then the screens. A failure stops at its step. A failed token write leaves
// config.ini untouched. A failure while building the screens leaves both writes done, and a retry
// builds only the screens still missing.
bool LoginApp::finishLogin(const login::Session& session, const QString& username) {
    try {
        session::saveToken(session.token);
    } catch (const std::runtime_error& error) {
        platform::printDiagnostic("token.txt konnte nicht geschrieben werden: " +
                                  QString::fromLocal8Bit(error.what()));
        Feedback::instance()->showSnackbar(
            QStringLiteral("Das Anmeldetoken konnte nicht gespeichert werden."));
        return false;
    }
    try {
        session::storeUserNames(session.firstname, session.lastname, session.telephone);
        // Stores the checkbox's current state together with the typed name; with remember off,
        // storeRemember writes an empty name.
        if (m_loginScreen)
            m_loginScreen->remember_username(m_loginScreen->remember(), username);
    } catch (const ConfigError& error) {
        platform::printDiagnostic("config.ini konnte nicht geschrieben werden: " + error.message());
        Feedback::instance()->showSnackbar(
            "Die Datei config.ini konnte nicht geschrieben werden: " + error.message());
        return false;
    }
    try {
        initialize_other_screens();
    } catch (const std::exception& error) {
        platform::printDiagnostic("Fehler beim Aufbau der Bildschirme: " +
                                  QString::fromLocal8Bit(error.what()));
        Feedback::instance()->showSnackbar(
            QStringLiteral("Ein Fehler ist aufgetreten. Bitte versuchen Sie es erneut."));
        return false;
    }
    return true;
}

void LoginApp::initialize_other_screens() {
    SharedScreenManager* manager = SharedScreenManager::instance();
    // Each name is checked before its factory runs, so a screen that is already registered is not
    // built again.
    const std::pair<const char*, Screen* (*)()> factories[] = {
        {"main_screen", &workingScreens::createMainScreen},
        {"statistik_screen", &workingScreens::createStatistikScreen},
        {"datensatz_screen", &workingScreens::createDatensatzScreen},
    };
    for (const auto& [name, factory] : factories)
        if (!manager->hasScreen(QLatin1String(name)))
            manager->addScreen(factory());
}

void LoginApp::open_settings_popup() {
    try {
        // The constructor creates and reads config.ini and throws ConfigError; the outer catch
        // then leaves the current dialog in place.
        auto* dialog = new SettingsDialog(this);
        // After a save, the configuration is reread only to report a broken file; the result is
        // discarded, since login reads it again anyway.
        connect(dialog, &SettingsDialog::saved, this, [this] {
            try {
                reload_config();
            } catch (const ConfigError& error) {
                platform::printDiagnostic("config.ini nicht lesbar: " + error.message());
            }
        });
        // The earlier dialog is freed later, once control is back in the event loop; then the
        // property switches to the new one.
        if (m_settingsDialog)
            m_settingsDialog->deleteLater();
        m_settingsDialog = dialog;
        emit settingsDialogChanged();
        dialog->open();
    } catch (const ConfigError& error) {
        reportUnreadableConfig(error);
    }
}
