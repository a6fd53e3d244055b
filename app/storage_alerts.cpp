#include "app/storage_alerts.h"

#include "shell/feedback.h"
#include "storage/storage_notices.h"

void showStorageNoticesAsAlerts() {
    // Queued: the notice may come from a worker or the background synchronisation.
    QObject::connect(
        StorageNotices::instance(), &StorageNotices::sideFileKept, Feedback::instance(),
        [](const QString& filePath, const QString& sideFilePath) {
            Feedback::instance()->showAlert(StorageNotices::sideFileTitle(),
                                            StorageNotices::sideFileText(filePath, sideFilePath));
        },
        Qt::QueuedConnection);
}
