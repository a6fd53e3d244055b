/*
 * Holds the window's status text, progress and indeterminate flag, and emits each change signal
 * only when its value really changes.
 */
#include "updater/updater_screen.h"

#include "updater/core/update_run.h"

UpdaterScreen::UpdaterScreen(QObject* parent)
    : QObject(parent)
    , m_status(QString::fromUtf8(updater::status::kChecking)) {}

void UpdaterScreen::update_status(const QString& message, std::optional<int> progress) {
    if (message != m_status) {
        m_status = message;
        emit statusChanged();
    }
    // Any given progress ends the indeterminate state, even one equal to the current value.
    if (progress)
        setIndeterminate(false);
    if (progress && *progress != m_progress) {
        m_progress = *progress;
        emit progressChanged();
    }
}

void UpdaterScreen::setIndeterminate(bool indeterminate) {
    if (indeterminate == m_indeterminate)
        return;
    m_indeterminate = indeterminate;
    emit indeterminateChanged();
}
