#include "support/quick_test_setup.h"

#include "app/import_qml_plugins.h"
#include "support/test_fixture.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqml.h>

namespace {
void copy_folder(const QString& from, const QString& to) {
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
    QDir::setCurrent(folder_.path());
    copy_folder(qEnvironmentVariable("DZ_SOURCE_DIR") + "/res/img", folder_.path() + "/res/img");
    fixture_ = new TestFixture(folder_.path(), this);
    qmlRegisterSingletonInstance("DashboardTest", 1, 0, "Fixture", fixture_);
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    engine->addImportPath(QStringLiteral("qrc:/"));
}

void QuickTestSetup::cleanupTestCase() {
    QDir::setCurrent(QDir::tempPath());
}
