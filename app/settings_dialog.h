#pragma once

#include "config/ini_file.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// "Einstellungen": the five connection and file settings of config.ini. Edits the copy of the
// file read when it was opened; "Speichern" writes that copy with the typed values (nothing
// trimmed or checked); closing without saving writes nothing.
class SettingsDialog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by LoginApp.open_settings_popup.")
    Q_PROPERTY(QString api_url MEMBER apiUrl_ NOTIFY changed)
    Q_PROPERTY(QString http_proxy MEMBER httpProxy_ NOTIFY changed)
    Q_PROPERTY(QString https_proxy MEMBER httpsProxy_ NOTIFY changed)
    Q_PROPERTY(QString path_database MEMBER pathDatabase_ NOTIFY changed)
    Q_PROPERTY(QString path_qrcodes MEMBER pathQrcodes_ NOTIFY changed)

public:
    // Creates config.ini with its defaults when missing, then reads it. Throws ConfigError.
    explicit SettingsDialog(QObject* parent = nullptr);

    void open();
    // "Speichern": writes, closes, reloads the configuration. A failed write keeps the dialog open
    // with the typed values and says why in a snackbar.
    Q_INVOKABLE void save_settings();

signals:
    void changed();
    void openRequested();
    void closeRequested();
    // The new settings are on disk; the application reloads its configuration.
    void saved();

private:
    IniFile config_;
    QString apiUrl_;
    QString httpProxy_;
    QString httpsProxy_;
    QString pathDatabase_;
    QString pathQrcodes_;
};
