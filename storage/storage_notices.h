#pragma once

#include <QObject>
#include <QString>

// What the storage layer did on its own that the user has to hear about, for the program to
// show in its window (storage knows no window). Signals are emitted on whichever thread made the
// access (the user-interface thread's workers or the background synchronisation): connect them
// queued.
class StorageNotices : public QObject {
    Q_OBJECT

public:
    static StorageNotices* instance();

    // The alert for sideFileKept, in German.
    static QString sideFileTitle();
    static QString sideFileText(const QString& filePath, const QString& sideFilePath);

signals:
    // An interrupted rewrite was rolled back, and rows found in the file that the rollback would
    // have lost were saved in `sideFilePath` for a person to take over.
    void sideFileKept(const QString& filePath, const QString& sideFilePath);

private:
    StorageNotices() = default;
};
