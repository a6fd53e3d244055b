#pragma once

#include "support/quick_test_setup.h"

#include <QFile>
#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <memory>
#include <optional>

#include "platform/file_lock.h"

class FakeDetailScreen;

// What the record register's QML tests need besides the shared fixture: the overview as the
// login leaves it (main_screen current, a stand-in datensatz_screen), the hand-over to that
// stand-in, and another workstation holding the lock on the record database.
class RecordsFixture : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~RecordsFixture() override;

    // A fresh screen manager holding a new MainScreen (current, so entered) and the stand-in.
    Q_INVOKABLE void startOverview();
    Q_INVOKABLE QVariantList handedOver() const;
    Q_INVOKABLE int handOverCount() const;
    Q_INVOKABLE void holdLock();
    Q_INVOKABLE void releaseLock();
    // The rows that assistive technology is offered under `list`, as the platform's
    // accessibility bridge sees them: the accessible names of its children with the list item
    // role, each that is reported invisible or off screen marked with a leading "hidden: ".
    Q_INVOKABLE QStringList accessibleRows(QQuickItem* list) const;

private:
    FakeDetailScreen* detail() const;
    QFile m_lockedFile;
    std::unique_ptr<platform::FileLock> m_lock;
};

class RecordsQuickSetup : public QuickTestSetup {
    Q_OBJECT

public slots:
    void applicationAvailable();
};
