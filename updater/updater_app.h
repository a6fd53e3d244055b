#pragma once

#include "updater/updater_screen.h"

#include "platform/file_operations.h"
#include "platform/process_starter.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>

class QQmlApplicationEngine;

// The update program: shows UpdaterScreen, downloads and installs the release on a worker thread
// while the window keeps drawing, then starts the main program and ends.
class UpdaterApp : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString baseUrl; // scheme and host of the release server
        QString installFolder = QStringLiteral(".");
        platform::ProgramStarter startProgram = platform::startProgram;
        platform::RetryWindow retry; // how long a file in use is waited for
    };

    explicit UpdaterApp(Options options, QObject* parent = nullptr);
    ~UpdaterApp() override; // stops a running download and waits for the worker

    // The main program in the install folder, started by its bare name.
    static QString mainProgramName();

    // Sets the Material look (light, teal) and loads the window with the screen into `engine`.
    void build(QQmlApplicationEngine& engine);

    UpdaterScreen& screen() { return m_screen; }

    // Runs once the event loop is up: connects, then downloads and installs on a worker.
    void on_start();

    // Starts the main program and ends the update program (see finished).
    void restart_application();

signals:
    // The main program has been started; the update program ends.
    void finished();

private:
    bool download_and_install_update(); // on the worker thread

    Options m_options;
    UpdaterScreen m_screen;
    QFutureWatcher<bool> m_watcher;
    std::atomic<bool> m_cancelled{false};
};
