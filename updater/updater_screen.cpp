#include "updater/updater_screen.h"

#include "updater/core/update_run.h"

UpdaterScreen::UpdaterScreen(QObject* parent)
    : QObject(parent)
    , status_(QString::fromUtf8(updater::status::kChecking)) {}

void UpdaterScreen::update_status(const QString& message, std::optional<int> progress) {
    if (message != status_) {
        status_ = message;
        emit statusChanged();
    }
    if (progress)
        set_indeterminate(false);
    if (progress && *progress != progress_) {
        progress_ = *progress;
        emit progressChanged();
    }
}

void UpdaterScreen::set_indeterminate(bool indeterminate) {
    if (indeterminate == indeterminate_)
        return;
    indeterminate_ = indeterminate;
    emit indeterminateChanged();
}
