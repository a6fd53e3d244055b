#pragma once

#include <QApplication>
#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtQuickTest/quicktest.h>

class QQmlEngine;
class TestFixture;

// The setup object of every Qt Quick Test of the screens (DZ_QUICK_TEST_MAIN_WITH_SETUP below):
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
};

// The main of a Qt Quick Test of the screens: a widget application, as the program has (the
// save-as dialog is a Qt Widgets dialog), made before Qt Quick Test would make a plain one.
#define DZ_QUICK_TEST_MAIN_WITH_SETUP(name, SetupClass)                                            \
    int main(int argc, char** argv) {                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        QApplication application(argc, argv);                                                      \
        SetupClass setup;                                                                          \
        return quick_test_main_with_setup(argc, argv, #name, QUICK_TEST_SOURCE_DIR, &setup);       \
    }
