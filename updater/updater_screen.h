#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The update program's only screen: a status text above a progress bar (0 to 100).
class UpdaterScreen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen belongs to UpdaterApp")
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)

public:
    explicit UpdaterScreen(QObject* parent = nullptr);

    QString status() const { return status_; }
    int progress() const { return progress_; }

    // Shows `message`; moves the bar only when a progress is given.
    void update_status(const QString& message, std::optional<int> progress = std::nullopt);

signals:
    void statusChanged();
    void progressChanged();

private:
    QString status_;
    int progress_ = 0;
};
