/*
 * Starts the update program. It builds the window and exits with code 1 when QML loaded no root
 * object; otherwise it starts the update once the event loop runs and quits when UpdaterApp
 * reports finished.
 */
#include "updater/updater_app.h"

#include "platform/update_base_url.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Dashboard_UpdaterPlugin)

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);

    UpdaterApp::Options options;
    options.baseUrl = platform::updateBaseUrl();
    UpdaterApp app(options);
    QQmlApplicationEngine engine;
    app.build(engine);
    if (engine.rootObjects().isEmpty())
        return 1;

    QObject::connect(&app, &UpdaterApp::finished, &application, &QCoreApplication::quit);
    QTimer::singleShot(0, &app, &UpdaterApp::on_start);
    return application.exec();
}
