/*
 * Prepares each Qt Quick Test run: style and German dialog texts first, then a temporary working
 * folder made current with the source tree's images, then the `Fixture` singleton registered for
 * QML; the engine gets the qrc:/ import path.
 */
#include "support/quick_test_setup.h"

#include "app/german_qt_texts.h"
#include "app/import_qml_plugins.h"
#include "support/test_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqml.h>

namespace {
// Copies only the files directly inside `from`, not its subfolders.
void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + "/" + name);
}
} // namespace

QuickTestSetup::QuickTestSetup() = default;
QuickTestSetup::~QuickTestSetup() = default;

void QuickTestSetup::applicationAvailable() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    installGermanQtTexts(*QCoreApplication::instance(), qtTexts_);
    QDir::setCurrent(m_folder.path());
    copyFolder(qEnvironmentVariable("DZ_SOURCE_DIR") + "/res/img", m_folder.path() + "/res/img");
    m_fixture = new TestFixture(m_folder.path(), this);
    qmlRegisterSingletonInstance("DashboardTest", 1, 0, "Fixture", m_fixture);
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/"));
}

// Moves out of the working folder, so the temporary folder, removed with this object, is no longer
// the current directory.
void QuickTestSetup::cleanupTestCase() {
    QDir::setCurrent(QDir::tempPath());
}
