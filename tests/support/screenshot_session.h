#pragma once

#include <QByteArray>
#include <QDir>
#include <QQuickView>
#include <QString>
#include <QTemporaryDir>
#include <QTranslator>

// What every screenshot program shares: the output folder from its one argument, the Material
// style and German texts as the program has them, a temporary working folder (made current) with a
// config.ini of the local test values, and a window showing AppShell, the program's own root.
// Create it after the QGuiApplication.
class ScreenshotSession {
public:
    // `firstName`/`lastName` are the signed-in user's, as the certificate shows them.
    ScreenshotSession(int argc, char** argv, const char* programName, const QString& firstName = {},
                      const QString& lastName = {});

    // False (after a message) when the arguments or the window are not usable.
    bool ready() const { return m_ready; }

    // Writes a file of the working folder byte for byte; ends the program when it cannot.
    static void write(const QString& name, const QByteArray& bytes);
    // Waits until the busy overlay is gone and the slides and fades have ended.
    static void settle();

    // Shows AppShell at 1600 x 900; call after the screens are registered.
    bool show();
    QQuickView& view() { return m_view; }
    // Saves the window as `<output folder>/<fileName>`.
    void save(const QString& fileName);
    QString outputPath(const QString& fileName) const { return m_output.filePath(fileName); }

private:
    QTranslator m_qtTexts;
    QDir m_output;
    QTemporaryDir m_folder;
    QQuickView m_view;
    bool m_ready = false;
};
