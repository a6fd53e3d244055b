// The main program: started without arguments in its installation folder (its working folder).
#include "app/german_qt_texts.h"
#include "app/import_qml_plugins.h"
#include "app/login_app.h"
#include "app/storage_alerts.h"
#include "qrcodes/core/certificate_fonts.h"
#include "shell/shared_screen_manager.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTranslator>

int main(int argc, char* argv[]) {
    // A widget application: the certificate's save-as dialog is Qt Widgets' file dialog.
    QApplication application(argc, argv);
    QTranslator qtTranslator;
    installGermanQtTexts(application, qtTranslator);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral("res/img/icon.png")));
    qrcodes::registerCertificateFonts(); // an unreadable face: a diagnostic line, start goes on

    // The screen manager first: it takes the start-up snapshot of config.ini before anything else
    // can create the file.
    SharedScreenManager::instance();
    showStorageNoticesAsAlerts();
    LoginApp* app = LoginApp::instance();
    app->build();

    QQmlApplicationEngine engine;
    engine.addImportPath(
        QStringLiteral("qrc:/")); // our modules are compiled in under qrc:/<Uri path>
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Dashboard/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // The start checks run once the login screen is on the screen.
    QObject::connect(window, &QQuickWindow::frameSwapped, app, &LoginApp::on_start,
                     Qt::SingleShotConnection);
    window->showMaximized();
    return application.exec();
}
