/*
 * Provides the one process-wide notice object and the German alert text for a file kept beside a
 * restored one.
 */
#include "storage/storage_notices.h"

#include <QDir>

StorageNotices* StorageNotices::instance() {
    // A function-local static is built on the first call, with thread-safe initialisation, and
    // lives until the program ends.
    static StorageNotices notices;
    return &notices;
}

QString StorageNotices::sideFileTitle() {
    return QStringLiteral("Datei wiederhergestellt");
}

QString StorageNotices::sideFileText(const QString& filePath, const QString& sideFilePath) {
    return QStringLiteral("Ein Speichervorgang in der Datei „%1“ wurde unterbrochen, zum Beispiel "
                          "durch einen Absturz. Die Datei wurde auf den Stand davor "
                          "zurückgesetzt. Zeilen, die danach hinzugefügt wurden, stehen nur in "
                          "der Sicherungskopie „%2“: Bitte übernehmen Sie fehlende Zeilen von "
                          "dort.")
        .arg(QDir::toNativeSeparators(filePath), QDir::toNativeSeparators(sideFilePath));
}
