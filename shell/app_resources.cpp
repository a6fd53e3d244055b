/*
 * Turns names into picture URLs for QML: file() resolves against the process's current working
 * folder at each call, and icon() names an SVG in the module's compiled resources.
 */
#include "shell/app_resources.h"

#include <QDir>

AppResources* AppResources::create(QQmlEngine*, QJSEngine*) {
    return new AppResources(); // the engine owns it
}

QUrl AppResources::file(const QString& relativePath) const {
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(relativePath));
}

QUrl AppResources::icon(const QString& name) const {
    return QUrl(QStringLiteral("qrc:/Dashboard/Shell/icons/%1.svg").arg(name));
}
