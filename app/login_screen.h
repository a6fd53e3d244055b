#pragma once

#include "shell/screen.h"

#include <QSize>

// The first screen: user name, password, "Benutzername merken", "Anmelden" and the settings
// button. Holds what the view shows; the login itself belongs to LoginApp.
class LoginScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by LoginApp.")
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)
    Q_PROPERTY(QSize smallestWindowSize READ smallestWindowSize CONSTANT)

public:
    explicit LoginScreen(QObject* parent = nullptr);

    void on_enter() override;

    // The remembered user name, or "" (also when config.ini cannot be read).
    QString load_username() const;
    // Stores the remember choice of a successful login. Throws ConfigError.
    void remember_username(bool remember, const QString& username);

    // The smallest window that shows the whole screen: as wide as its 700-pixel box and, as the
    // box is centred and its rows run 412 pixels down from the box's top (24 padding, the 200 logo,
    // two 30 fields and two 40 rows with 12 between), 2 x 412 - 250 = 574 high.
    static QSize smallestWindowSize() { return {700, 574}; }

    // Gives the keyboard focus to "username_entry" or "password_entry".
    void requestFocus(const QString& field);

    QString username() const { return m_username; }
    void setUsername(const QString& username);
    bool remember() const { return m_remember; }
    void setRemember(bool remember);

signals:
    void usernameChanged();
    void rememberChanged();
    void focusRequested(const QString& field);

private:
    QString m_username;
    bool m_remember = false;
};
