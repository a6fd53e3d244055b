/*
 * Sets up one screenshot program. The constructor checks the single argument, prepares the output
 * folder, style and texts, and a current temporary folder with a config.ini, then marks the
 * session ready. show() loads AppShell and clears that readiness when loading fails, and settle()
 * and save() are called around each capture.
 */
#include "support/screenshot_session.h"

#include "app/german_qt_texts.h"
#include "shell/busy.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTest>

ScreenshotSession::ScreenshotSession(int argc, char** argv, const char* programName,
                                     const QString& firstName, const QString& lastName) {
    // With any other argument count the session stays not ready and nothing else is set up.
    if (argc != 2) {
        qCritical("usage: %s <output folder>", programName);
        return;
    }
    m_output = QDir(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QDir().mkpath(m_output.path());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    installGermanQtTexts(*QCoreApplication::instance(), m_qtTexts);
    QDir::setCurrent(m_folder.path());
    write("config.ini",
          "[API]\r\nurl = http://127.0.0.1:9\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
          "[DATABASE]\r\npath_database = datenbank.csv\r\npath_qrcodes = qrcodes.csv\r\n\r\n"
          "[WINDOW]\r\nwidth = 1600\r\nheight = 900\r\nsize_set = True\r\n\r\n"
          "[USER]\r\nremember = False\r\nusername = \r\nfirstname = " +
              firstName.toUtf8() + "\r\nlastname = " + lastName.toUtf8() + "\r\ntelephone = \r\n");
    m_ready = true;
}

void ScreenshotSession::write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

// Waits at least 650 ms in all: 50 ms for pending events, then 20 ms steps while the busy overlay
// is active, then 600 ms for the slides and fades.
void ScreenshotSession::settle() {
    QTest::qWait(50);
    while (Busy::instance()->active())
        QTest::qWait(20);
    QTest::qWait(600); // slides and fades
}

bool ScreenshotSession::show() {
    m_view.engine()->addImportPath(QStringLiteral("qrc:/"));
    m_view.setResizeMode(QQuickView::SizeRootObjectToView);
    m_view.setSource(QUrl(QStringLiteral("qrc:/Dashboard/Shell/AppShell.qml")));
    // A QML error leaves the session not ready, so ready() reports it to the caller.
    if (m_view.status() != QQuickView::Ready) {
        m_ready = false;
        return false;
    }
    m_view.resize(1600, 900);
    m_view.show();
    return true;
}

void ScreenshotSession::save(const QString& fileName) {
    m_view.grabWindow().save(m_output.filePath(fileName));
}
