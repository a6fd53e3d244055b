#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Where QML finds pictures: the installation's res/ folder in the working folder (logo, window
// icon) and the Material Design Icons compiled into this module.
class AppResources : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppResources* create(QQmlEngine*, QJSEngine*);

    // A file of the working folder, e.g. file("res/img/logo.png").
    Q_INVOKABLE QUrl file(const QString& relativePath) const;
    // A Material Design icon by its name, e.g. icon("cog-box").
    Q_INVOKABLE QUrl icon(const QString& name) const;
};
