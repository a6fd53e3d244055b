/*
 * Drives one update from the window. on_start shows the connecting state and runs the core update
 * on a thread-pool thread; the watcher's finished signal brings the result back to the UI thread,
 * and only a true result starts the main program. The worker reaches the screen only through
 * queued calls, and it reads cancellation from an atomic flag that the destructor sets.
 */
#include "updater/updater_app.h"

#include "updater/core/update_run.h"

#include "platform/diagnostic_line.h"
#include "platform/http_client.h"

#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtConcurrent/QtConcurrentRun>

UpdaterApp::UpdaterApp(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options)) {
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, [this] {
        if (m_watcher.result())
            restart_application();
    });
}

UpdaterApp::~UpdaterApp() {
    m_cancelled = true;
    // Waiting keeps the worker from using m_screen or m_options after they are destroyed, and the
    // flag set just before lets a running download end early.
    m_watcher.waitForFinished();
}

QString UpdaterApp::mainProgramName() {
#ifdef Q_OS_WIN
    return QStringLiteral("main.exe");
#else
    return QStringLiteral("main");
#endif
}

void UpdaterApp::build(QQmlApplicationEngine& engine) {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    qputenv("QT_QUICK_CONTROLS_MATERIAL_THEME", "Light");
    qputenv("QT_QUICK_CONTROLS_MATERIAL_PRIMARY", "Teal");
    qputenv("QT_QUICK_CONTROLS_MATERIAL_ACCENT", "Teal");
    // The screen object is passed as the initial property screen before the QML file loads, so the
    // window can bind to it from the start.
    engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(&m_screen)}});
    engine.load(QUrl(QStringLiteral("qrc:/Dashboard/Updater/Main.qml")));
}

void UpdaterApp::on_start() {
    m_screen.update_status(QString::fromUtf8(updater::status::kConnecting));
    // Connecting can take up to the connect bound: show activity until the first progress value.
    m_screen.setIndeterminate(true);
    m_watcher.setFuture(QtConcurrent::run([this] { return download_and_install_update(); }));
}

bool UpdaterApp::download_and_install_update() {
    updater::UpdateRunContext context;
    context.baseUrl = m_options.baseUrl;
    context.installFolder = m_options.installFolder;
    context.retry = m_options.retry;
    // The label and the bar belong to the UI thread: every status travels there in order.
    context.report = [screen = &m_screen](const QString& message, std::optional<int> progress) {
        QMetaObject::invokeMethod(
            screen, [screen, message, progress] { screen->update_status(message, progress); },
            Qt::QueuedConnection);
    };
    // The worker only reads this flag; it is set from the UI thread in the destructor.
    context.cancelled = [this] { return m_cancelled.load(); };

    platform::HttpClient client; // one client per thread
    return updater::download_and_install_update(client, context);
}

void UpdaterApp::restart_application() {
    // When the start fails, the window stays open showing the failed status, and finished is not
    // emitted, so the update program keeps running.
    if (!m_options.startProgram(mainProgramName())) {
        platform::printDiagnostic(mainProgramName() + QStringLiteral(" nicht startbar"));
        m_screen.update_status(QString::fromUtf8(updater::status::kFailed), 0);
        return;
    }
    emit finished();
}
