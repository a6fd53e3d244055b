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
    Q_PROPERTY(QString apiUrl MEMBER m_apiUrl NOTIFY changed)
    Q_PROPERTY(QString httpProxy MEMBER m_httpProxy NOTIFY changed)
    Q_PROPERTY(QString httpsProxy MEMBER m_httpsProxy NOTIFY changed)
    Q_PROPERTY(QString path_database MEMBER m_pathDatabase NOTIFY changed)
    Q_PROPERTY(QString path_qrcodes MEMBER m_pathQrcodes NOTIFY changed)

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
    IniFile m_config;
    QString m_apiUrl;
    QString m_httpProxy;
    QString m_httpsProxy;
    QString m_pathDatabase;
    QString m_pathQrcodes;
};
