#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>

class QQmlEngine;
class TestFixture;

// The setup object of every Qt Quick Test of the screens (QUICK_TEST_MAIN_WITH_SETUP):
// - the Material style and the German texts of Qt's dialogs, as the program has them;
// - a temporary working folder, made current, holding a copy of the source tree's res/img;
// - our QML modules (qrc:/ import path) and the `Fixture` singleton of `import DashboardTest`
//   (files of the working folder, the fake REST service, a fresh start of the application).
// The real C++ objects (SharedScreenManager, LoginApp, Busy, Feedback, ...) are the QML
// singletons of their modules.
class QuickTestSetup : public QObject {
    Q_OBJECT

public:
    QuickTestSetup();
    ~QuickTestSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    QTemporaryDir m_folder;
    TestFixture* m_fixture = nullptr;
    QTranslator qtTexts_;
    QTranslator ownTexts_;
};
