#pragma once

#include "app/login_request.h"
#include "app/login_screen.h"
#include "app/settings_dialog.h"
#include "config/config_file.h"
#include "platform/process_starter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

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
    Q_PROPERTY(QString current_version READ currentVersion NOTIFY currentVersionChanged)

public:
    static LoginApp* instance();
    static LoginApp* create(QQmlEngine*, QJSEngine*);

    // Registers a new login screen as the first screen of shared_sm; returns shared_sm.
    SharedScreenManager* build();
    // The start checks once the window shows: the installed version, the update check (on a
    // worker behind the busy overlay, at most a few seconds) and its offer, then the pre-fill of
    // a remembered user name and the focus.
    Q_INVOKABLE void on_start();
    // Opens the update offer for release `version`.
    void prompt_for_update(const QString& version);
    // "UPDATE": starts the update program and ends this one. When it cannot be started, the
    // program says so and goes on.
    Q_INVOKABLE void start_updater();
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
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_requestTimeout = timeout; }

    // How the update program is started and this program ended (tests replace both).
    void setProgramStarter(platform::ProgramStarter starter) {
        m_startProgram = std::move(starter);
    }
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    LoginScreen* loginScreen() const { return m_loginScreen; }
    QString currentVersion() const { return m_currentVersion.value_or(QString()); }
    SettingsDialog* settingsDialog() const { return m_settingsDialog; }

signals:
    void loginScreenChanged();
    void settingsDialogChanged();
    void currentVersionChanged();
    // The update offer for `version` is to be shown (the view builds a new dialog each time).
    void updateOffered(const QString& version);

private:
    // What the sign-in screen's presses belong to: the screen, or the program before it exists.
    QObject* pressOwner() { return m_loginScreen ? static_cast<QObject*>(m_loginScreen) : this; }
    LoginApp() = default;
    // True when signed in: the working screens exist and the overview is shown.
    bool applyLoginOutcome(const login::Outcome& outcome, const QString& username);
    bool finishLogin(const login::Session& session, const QString& username);
    void prefillLoginScreen();
    void finishStart(const std::optional<QString>& offeredVersion);

    QPointer<LoginScreen> m_loginScreen;
    QPointer<SettingsDialog> m_settingsDialog;
    std::chrono::milliseconds m_requestTimeout{platform::timeouts::kRequest};
    std::optional<QString> m_currentVersion;
    platform::ProgramStarter m_startProgram;
    std::function<void()> m_quit;
};
