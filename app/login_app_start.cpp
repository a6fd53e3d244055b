// LoginApp's start checks and the update offer.
#include "app/login_app.h"

#include "app/update/current_version.h"
#include "app/update/update_check.h"
#include "platform/diagnostic_line.h"
#include "platform/http_client.h"
#include "platform/update_base_url.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"

#include <QCoreApplication>

void LoginApp::on_start() {
    currentVersion_ = update::read_current_version();
    emit currentVersionChanged();
    if (!currentVersion_) {
        // Without an installed version there is nothing to compare: no query, no offer.
        finish_start(std::nullopt);
        return;
    }
    BusyTask::run(
        this,
        [installed = *currentVersion_, baseUrl = platform::update_base_url()] {
            platform::HttpClient client;
            return update::check_for_updates(client, baseUrl, installed);
        },
        [this](const std::optional<QString>& offered) { finish_start(offered); });
}

void LoginApp::finish_start(const std::optional<QString>& offeredVersion) {
    if (offeredVersion)
        prompt_for_update(*offeredVersion);
    platform::print_diagnostic(QStringLiteral("Verfügbare IDs in root:"));
    prefill_login_screen();
}

void LoginApp::prompt_for_update(const QString& version) {
    emit updateOffered(version);
}

void LoginApp::start_updater() {
    const bool started = startProgram_ ? startProgram_(QStringLiteral("updater"))
                                       : platform::start_program(QStringLiteral("updater"));
    if (!started) {
        platform::print_diagnostic(
            QStringLiteral("Das Update-Programm konnte nicht gestartet werden."));
        Feedback::instance()->show_snackbar(
            QStringLiteral("Das Update-Programm konnte nicht gestartet werden."));
        return;
    }
    if (quit_)
        quit_();
    else
        QCoreApplication::quit();
}
