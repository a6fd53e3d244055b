#pragma once

#include "app/config/config_file.h"
#include "app/login_request.h"
#include "app/login_screen.h"
#include "app/settings_dialog.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class SharedScreenManager;
class QQmlEngine;
class QJSEngine;

// The application object (`app`): builds the login screen, runs the start checks, logs in, opens
// the settings dialog and, after a successful login, creates the working screens.
class LoginApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(LoginScreen* login_screen READ loginScreen NOTIFY loginScreenChanged)
    Q_PROPERTY(SettingsDialog* settings_dialog READ settingsDialog NOTIFY settingsDialogChanged)

public:
    static LoginApp* instance();
    static LoginApp* create(QQmlEngine*, QJSEngine*);

    // Registers a new login screen as the first screen of shared_sm; returns shared_sm.
    SharedScreenManager* build();
    // The start checks once the window shows: pre-fill a remembered user name, place the focus.
    Q_INVOKABLE void on_start();
    // Sends the login on a worker behind the busy overlay; the outcome shows on this thread.
    Q_INVOKABLE void login(const QString& username, const QString& password);
    Q_INVOKABLE void open_settings_popup();
    // Creates config.ini with its defaults when missing and reads the main program's values.
    // Throws ConfigError.
    config::MainConfig reload_config();
    // Creates and registers main_screen, statistik_screen and datensatz_screen (those not yet
    // registered, so a second run after a partial failure completes the set).
    void initialize_other_screens();

    // The bound of the whole login request (default platform::timeouts::kRequest).
    void set_request_timeout(std::chrono::milliseconds timeout) { requestTimeout_ = timeout; }

    LoginScreen* loginScreen() const { return loginScreen_; }
    SettingsDialog* settingsDialog() const { return settingsDialog_; }

signals:
    void loginScreenChanged();
    void settingsDialogChanged();

private:
    LoginApp() = default;
    void apply_login_outcome(const login::Outcome& outcome, const QString& username);
    bool finish_login(const login::Session& session, const QString& username);
    void prefill_login_screen();

    QPointer<LoginScreen> loginScreen_;
    QPointer<SettingsDialog> settingsDialog_;
    std::chrono::milliseconds requestTimeout_{platform::timeouts::kRequest};
};
