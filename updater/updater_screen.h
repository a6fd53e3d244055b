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
    // While connecting, before the first progress value: the bar shows activity, not a value.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY indeterminateChanged)

public:
    explicit UpdaterScreen(QObject* parent = nullptr);

    QString status() const { return m_status; }
    int progress() const { return m_progress; }
    bool indeterminate() const { return m_indeterminate; }

    // Shows `message`; moves the bar only when a progress is given, which also ends the
    // indeterminate state.
    void update_status(const QString& message, std::optional<int> progress = std::nullopt);
    void setIndeterminate(bool indeterminate);

signals:
    void statusChanged();
    void progressChanged();
    void indeterminateChanged();

private:
    QString m_status;
    int m_progress = 0;
    bool m_indeterminate = false;
};
