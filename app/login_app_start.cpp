// LoginApp's start checks and the update offer.
#include "app/login_app.h"

#include "app/update/current_version.h"
#include "app/update/update_check.h"
#include "platform/diagnostic_line.h"
#include "platform/http_client.h"
#include "platform/set_aside_program.h"
#include "platform/update_base_url.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"

#include <QCoreApplication>
#include <QDir>

void LoginApp::on_start() {
    m_currentVersion = update::read_current_version();
    emit currentVersionChanged();
    if (!m_currentVersion) {
        // Without an installed version there is nothing to compare: no query, no offer.
        finishStart(std::nullopt);
        return;
    }
    BusyTask::run(
        this,
        [installed = *m_currentVersion, baseUrl = platform::updateBaseUrl()] {
            platform::HttpClient client;
            return update::check_for_updates(client, baseUrl, installed);
        },
        [this](const std::optional<QString>& offered) { finishStart(offered); });
}

void LoginApp::finishStart(const std::optional<QString>& offeredVersion) {
    if (offeredVersion)
        prompt_for_update(*offeredVersion);
    platform::printDiagnostic(QStringLiteral("Verfügbare IDs in root:"));
    prefillLoginScreen();
}

void LoginApp::prompt_for_update(const QString& version) {
    emit updateOffered(version);
}

void LoginApp::start_updater() {
    // One update program per press of "UPDATE" (the offer stays clickable while it fades out).
    const Press press = Press::begin(pressOwner(), "start_updater");
    if (!press)
        return;
    // An update cut short while it replaced the update program can have left that program only
    // under its set-aside name; started again, it finishes or undoes that update.
    platform::restoreSetAsideProgram(
        QDir::current().absoluteFilePath(QString::fromLatin1(platform::kUpdaterFile)));
    const bool started = m_startProgram ? m_startProgram(QStringLiteral("updater"))
                                        : platform::startProgram(QStringLiteral("updater"));
    if (!started) {
        platform::printDiagnostic(
            QStringLiteral("Das Update-Programm konnte nicht gestartet werden."));
        Feedback::instance()->showSnackbar(
            QStringLiteral("Das Update-Programm konnte nicht gestartet werden."));
        return;
    }
    if (m_quit)
        m_quit();
    else
        QCoreApplication::quit();
}
