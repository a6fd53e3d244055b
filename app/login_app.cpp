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
void report_unreadable_config(const ConfigError& error) {
    platform::print_diagnostic("config.ini nicht lesbar: " + error.message());
    Feedback::instance()->show_snackbar("Die Datei config.ini ist fehlerhaft: " + error.message());
}
} // namespace

LoginApp* LoginApp::instance() {
    static LoginApp* const app = new LoginApp(); // lives as long as the process
    return app;
}

LoginApp* LoginApp::create(QQmlEngine*, QJSEngine*) {
    LoginApp* app = instance();
    QJSEngine::setObjectOwnership(app, QJSEngine::CppOwnership);
    return app;
}

SharedScreenManager* LoginApp::build() {
    SharedScreenManager* manager = SharedScreenManager::instance();
    auto* screen = new LoginScreen();
    if (manager->add_screen(screen)) {
        loginScreen_ = screen;
        emit loginScreenChanged();
    }
    manager->setCurrent(QStringLiteral("login_screen"));
    return manager;
}

void LoginApp::prefill_login_screen() {
    if (!loginScreen_)
        return;
    const QString username = loginScreen_->load_username();
    if (!username.isEmpty()) {
        loginScreen_->setUsername(username);
        loginScreen_->setRemember(true); // a name is only remembered while remember is on
        loginScreen_->request_focus(QStringLiteral("password_entry"));
    } else {
        loginScreen_->request_focus(QStringLiteral("username_entry"));
    }
}

config::MainConfig LoginApp::reload_config() {
    return config::read_main_config();
}

void LoginApp::login(const QString& username, const QString& password) {
    config::MainConfig settings;
    try {
        settings = reload_config();
    } catch (const ConfigError& error) {
        report_unreadable_config(error);
        return;
    }
    std::optional<platform::HttpRequest> request =
        login::build_request(settings.url, settings.proxies, username, password);
    if (!request) {
        platform::print_diagnostic("Ungültige API URL: " + settings.url);
        Feedback::instance()->show_snackbar(login::messages::kBadUrl);
        return;
    }
    request->totalTimeout = requestTimeout_;
    BusyTask::run(
        this,
        [request = *request, password] {
            platform::HttpClient client;
            return login::interpret(client.send(request), password);
        },
        [this, username](const login::Outcome& outcome) {
            apply_login_outcome(outcome, username);
        });
}

void LoginApp::apply_login_outcome(const login::Outcome& outcome, const QString& username) {
    for (const QString& line : outcome.diagnostics)
        platform::print_diagnostic(line);
    if (!outcome.session) {
        Feedback::instance()->show_snackbar(outcome.message);
        return;
    }
    if (finish_login(*outcome.session, username))
        SharedScreenManager::instance()->setCurrent(QStringLiteral("main_screen"));
}

bool LoginApp::finish_login(const login::Session& session, const QString& username) {
    try {
        session::save_token(session.token);
    } catch (const std::runtime_error& error) {
        platform::print_diagnostic("token.txt konnte nicht geschrieben werden: " +
                                   QString::fromLocal8Bit(error.what()));
        Feedback::instance()->show_snackbar(
            QStringLiteral("Das Anmeldetoken konnte nicht gespeichert werden."));
        return false;
    }
    try {
        session::store_user_names(session.firstname, session.lastname, session.telephone);
        if (loginScreen_)
            loginScreen_->remember_username(loginScreen_->remember(), username);
    } catch (const ConfigError& error) {
        platform::print_diagnostic("config.ini konnte nicht geschrieben werden: " +
                                   error.message());
        Feedback::instance()->show_snackbar(
            "Die Datei config.ini konnte nicht geschrieben werden: " + error.message());
        return false;
    }
    try {
        initialize_other_screens();
    } catch (const std::exception& error) {
        platform::print_diagnostic("Fehler beim Aufbau der Bildschirme: " +
                                   QString::fromLocal8Bit(error.what()));
        Feedback::instance()->show_snackbar(
            QStringLiteral("Ein Fehler ist aufgetreten. Bitte versuchen Sie es erneut."));
        return false;
    }
    return true;
}

void LoginApp::initialize_other_screens() {
    SharedScreenManager* manager = SharedScreenManager::instance();
    const std::pair<const char*, Screen* (*)()> factories[] = {
        {"main_screen", &working_screens::create_main_screen},
        {"statistik_screen", &working_screens::create_statistik_screen},
        {"datensatz_screen", &working_screens::create_datensatz_screen},
    };
    for (const auto& [name, factory] : factories)
        if (!manager->has_screen(QLatin1String(name)))
            manager->add_screen(factory());
}

void LoginApp::open_settings_popup() {
    try {
        auto* dialog = new SettingsDialog(this);
        connect(dialog, &SettingsDialog::saved, this, [this] {
            try {
                reload_config();
            } catch (const ConfigError& error) {
                platform::print_diagnostic("config.ini nicht lesbar: " + error.message());
            }
        });
        if (settingsDialog_)
            settingsDialog_->deleteLater();
        settingsDialog_ = dialog;
        emit settingsDialogChanged();
        dialog->open();
    } catch (const ConfigError& error) {
        report_unreadable_config(error);
    }
}
