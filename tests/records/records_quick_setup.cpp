/*
 * Implements the QML tests' RecordsFixture. startOverview fills the shared screen manager;
 * handedOver and handOverCount read the detail screen back from it by name, giving an empty list
 * and 0 before startOverview. holdLock locks the record database until releaseLock.
 * applicationAvailable publishes the fixture to QML as the singleton Records in module RecordsTest
 * 1.0.
 */
#include "records_quick_setup.h"

#include "fake_detail_screen.h"
#include "platform/file_lock.h"
#include "records/main_screen.h"
#include "shell/shared_screen_manager.h"

#include <QAccessible>
#include <QtQml/qqml.h>

RecordsFixture::~RecordsFixture() = default;

void RecordsFixture::startOverview() {
    SharedScreenManager* manager = SharedScreenManager::instance();
    // Clears the screens a previous test left behind.
    manager->reset();
    manager->addScreen(new MainScreen);
    manager->addScreen(new FakeDetailScreen);
}

FakeDetailScreen* RecordsFixture::detail() const {
    // Null when no screen of this name and class is registered.
    return qobject_cast<FakeDetailScreen*>(
        SharedScreenManager::instance()->getScreen(QStringLiteral("datensatz_screen")));
}

QVariantList RecordsFixture::handedOver() const {
    return detail() ? detail()->details() : QVariantList();
}

int RecordsFixture::handOverCount() const {
    return detail() ? detail()->calls() : 0;
}

void RecordsFixture::holdLock() {
    // A relative name, resolved against the working folder that WorkingFolder switches to.
    m_lockedFile.setFileName(QStringLiteral("datenbank.csv"));
    if (!m_lockedFile.open(QIODevice::ReadWrite))
        qFatal("cannot open the record database to lock it");
    std::optional<platform::FileLock> lock = platform::FileLock::acquire(m_lockedFile.handle());
    if (!lock)
        qFatal("cannot lock the record database");
    // Moved to a member so the lock outlives this call; it lasts until releaseLock or the
    // fixture's destruction.
    m_lock = std::make_unique<platform::FileLock>(std::move(*lock));
}

void RecordsFixture::releaseLock() {
    // The lock is dropped before the file whose handle it uses is closed.
    m_lock.reset();
    m_lockedFile.close();
}

QStringList RecordsFixture::accessibleRows(QQuickItem* list) const {
    QStringList rows;
    QAccessibleInterface* view = list ? QAccessible::queryAccessibleInterface(list) : nullptr;
    if (!view)
        return rows;
    for (int i = 0; i < view->childCount(); ++i) {
        const QAccessibleInterface* row = view->child(i);
        if (!row || row->role() != QAccessible::ListItem)
            continue;
        const QAccessible::State state = row->state();
        // Invisible or off-screen rows are still listed, but marked.
        const bool hidden = state.invisible || state.offscreen;
        rows.append((hidden ? QStringLiteral("hidden: ") : QString()) +
                    row->text(QAccessible::Name));
    }
    return rows;
}

void RecordsQuickSetup::applicationAvailable() {
    QuickTestSetup::applicationAvailable();
    qmlRegisterSingletonInstance("RecordsTest", 1, 0, "Records", new RecordsFixture(this));
}
