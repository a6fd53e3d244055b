#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QFile;
class QWindow;

namespace fake {
class FakeService;
}
namespace platform {
class FileLock;
}

// What the QML tests need around the real objects: the files of the working folder, the fake
// REST service on 127.0.0.1, and a fresh start of the application within the process.
class TestFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(QString serviceUrl READ serviceUrl CONSTANT)
    Q_PROPERTY(int retryCount READ retryCount NOTIFY retryCountChanged)
    Q_PROPERTY(QStringList startedPrograms READ startedPrograms NOTIFY programsChanged)
    Q_PROPERTY(int quitCount READ quitCount NOTIFY programsChanged)
    Q_PROPERTY(bool programStartSucceeds MEMBER m_programStartSucceeds)

public:
    TestFixture(QString path, QObject* parent);
    ~TestFixture() override;

    QString path() const { return m_path; }
    QString serviceUrl() const;

    // Files of the working folder; texts are UTF-8, returned and written byte for byte.
    Q_INVOKABLE void writeFile(const QString& name, const QString& text) const;
    Q_INVOKABLE QString readFile(const QString& name) const;
    Q_INVOKABLE bool exists(const QString& name) const;
    Q_INVOKABLE void removeFile(const QString& name) const;
    Q_INVOKABLE void makeFolder(const QString& name) const;
    // Removes everything but res/.
    Q_INVOKABLE void clearFolder() const;
    // config.ini with every default but the API url (the fake service's unless given) and the
    // WINDOW and USER values given.
    Q_INVOKABLE void writeConfig(const QVariant& url = {}, const QString& window = QString(),
                                 const QString& user = QString()) const;

    // A program start: the screen manager with a new start-up snapshot and a new login screen.
    Q_INVOKABLE void restartApp() const;
    Q_INVOKABLE void setLoginTimeout(int milliseconds) const;

    // The fake REST service.
    Q_INVOKABLE void addUser(const QString& identifier, const QString& password, const QString& jwt,
                             const QString& firstname, const QString& lastname,
                             const QString& telephone);
    Q_INVOKABLE void addUserWithoutNames(const QString& identifier, const QString& password,
                                         const QString& jwt);
    // The login endpoint answers `status` with `body` (after `delayMs`) instead of checking users.
    Q_INVOKABLE void overrideLogin(int status, const QString& body, int delayMs = 0);
    // Drops the overrides and the recorded requests (the users stay).
    Q_INVOKABLE void resetService();
    Q_INVOKABLE int requestCount(const QString& pathPrefix) const;
    Q_INVOKABLE QString lastRequestBody(const QString& pathPrefix) const;
    Q_INVOKABLE QString lastRequestHeader(const QString& pathPrefix, const QString& name) const;
    // The release server (the same fake, reached through DASHBOARD_UPDATE_URL).
    Q_INVOKABLE void setLatestTag(const QString& tag);
    Q_INVOKABLE void overrideLatestRelease(int status, const QString& body, int delayMs = 0);

    // Programs are never really started, and the application never really quits, in tests.
    QStringList startedPrograms() const { return m_startedPrograms; }
    int quitCount() const { return m_quitCount; }
    Q_INVOKABLE void clearPrograms();

    Q_INVOKABLE QString environment(const QString& name) const {
        return qEnvironmentVariable(name.toUtf8());
    }

    // Opens a retry dialog whose action counts; it closes the dialog first, or leaves it open and
    // fails again (a new dialog), as the QR list does.
    Q_INVOKABLE void openRetryDialog(bool closeFirst);

    // Another workstation holds the exclusive lock on a file of the working folder: until
    // releaseLock(), or for `milliseconds` (a slow share) when given.
    Q_INVOKABLE void holdLock(const QString& name, int milliseconds = -1);
    Q_INVOKABLE void releaseLock();

    // A key held down in `window`: its press, `repeats` repeats of it, its release.
    Q_INVOKABLE void holdKey(QWindow* window, int key, int repeats) const;
    int retryCount() const { return m_retryCount; }

    // What assistive technology is offered for `object` and below (support/accessible_tree.h).
    Q_INVOKABLE QVariantMap accessibleTree(QObject* object) const;

signals:
    void retryCountChanged();
    void programsChanged();

private:
    QString m_path;
    int m_retryCount = 0;
    QStringList m_startedPrograms;
    int m_quitCount = 0;
    bool m_programStartSucceeds = true;
    std::unique_ptr<fake::FakeService> m_service;
    std::unique_ptr<QFile> m_lockedFile;
    std::unique_ptr<platform::FileLock> m_lock;
};
