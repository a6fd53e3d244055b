#pragma once

#include "shell/screen.h"
#include "shell/screen_model.h"
#include "shell/window_size_rule.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The program's one screen manager (`shared_sm`): screens are registered by name and shown by
// making a name current. ScreenHost.qml draws the current screen and slides between screens.
class SharedScreenManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(QString transition READ transition WRITE setTransition NOTIFY transitionChanged)
    Q_PROPERTY(ScreenModel* screens READ screens CONSTANT)
    Q_PROPERTY(QWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    // The first call creates the manager and takes the start-up snapshot of config.ini.
    static SharedScreenManager* instance();
    static SharedScreenManager* create(QQmlEngine*, QJSEngine*);

    // Registers `screen` under its name and takes ownership. The first screen becomes current at
    // once. A name that is already registered is refused: the new screen is deleted, false
    // returned.
    bool addScreen(Screen* screen);
    Q_INVOKABLE Screen* getScreen(const QString& name) const;
    Q_INVOKABLE bool hasScreen(const QString& name) const;
    // The sidebar's switch: to a registered screen, or a diagnostic line and no change.
    Q_INVOKABLE void change_screen(const QString& name);
    // Called by the view when the slide to `name` has finished: runs the screen's entry.
    Q_INVOKABLE void screenShown(const QString& name);

    QString current() const { return m_current; }
    // Switches with the transition in force now ("left": the new screen comes in from the right;
    // "right": from the left). An unregistered name changes nothing.
    void setCurrent(const QString& name);
    QString transition() const { return m_transition; }
    void setTransition(const QString& transition);
    ScreenModel* screens() { return &m_screens; }
    QWindow* window() const { return m_window; }
    void setWindow(QWindow* window);

    WindowSizeRule& windowSizeRule() { return m_windowSizeRule; }
    // Drops every screen and takes a new snapshot: a fresh start within one process (tests).
    void reset();

signals:
    void currentChanged();
    void transitionChanged();
    void windowChanged();
    // A switch that the view animates; without a view the entry runs at once.
    void switched(const QString& from, const QString& to, const QString& direction);

private:
    SharedScreenManager();
    void enter(const QString& name);

    ScreenModel m_screens;
    QString m_current;
    QString m_transition = QStringLiteral("left");
    QPointer<QWindow> m_window;
    WindowSizeRule m_windowSizeRule;
};
