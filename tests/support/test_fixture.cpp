/*
 * Backs the QML `Fixture` singleton. It owns a fake REST service and points the update check at
 * it, and it replaces the login app's program starting and quitting with recorders. It also gives
 * tests files in the working folder, config.ini text, restarts, service overrides and request
 * queries, a held file lock, key repeats and the accessible tree. A test typically writes files
 * and a config, calls restartApp(), then checks the recorded requests and programs.
 */
#include "support/test_fixture.h"

#include "app/login_app.h"
#include "fake_service.h"
#include "platform/file_lock.h"
#include "platform/update_base_url.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"
#include "shell/user_input.h"
#include "support/accessible_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>

TestFixture::TestFixture(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_service(std::make_unique<fake::FakeService>()) {
    // The update check of a start talks to the fake, never to the real release server.
    qputenv(platform::kUpdateUrlVariable, m_service->url().toUtf8());
    // Each start is recorded and signalled, and it succeeds or fails as m_programStartSucceeds
    // says; clearPrograms() sets that back to true.
    LoginApp::instance()->setProgramStarter([this](const QString& program) {
        m_startedPrograms.append(program);
        emit programsChanged();
        return m_programStartSucceeds;
    });
    // A quit is only counted and signalled here, so the test application keeps running.
    LoginApp::instance()->setQuit([this] {
        ++m_quitCount;
        emit programsChanged();
    });
}

TestFixture::~TestFixture() = default;

QString TestFixture::serviceUrl() const {
    return m_service->url();
}

// Replaces any earlier content with UTF-8 text; a file that cannot be opened is skipped without a
// message.
void TestFixture::writeFile(const QString& name, const QString& text) const {
    QFile file(QDir(m_path).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QString TestFixture::readFile(const QString& name) const {
    QFile file(QDir(m_path).filePath(name));
    // A missing or unreadable file reads as an empty string, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TestFixture::exists(const QString& name) const {
    return QFile::exists(QDir(m_path).filePath(name));
}

void TestFixture::removeFile(const QString& name) const {
    QFile::remove(QDir(m_path).filePath(name));
}

void TestFixture::makeFolder(const QString& name) const {
    QDir(m_path).mkpath(name);
}

// Removes files and folders, hidden ones too, but keeps res, which holds the images the setup
// copied.
void TestFixture::clearFolder() const {
    const QDir folder(m_path);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.fileName() == "res")
            continue;
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// An invalid or null url means the fake's own url, and an empty window or user text means the
// defaults below. Non-empty text is inserted as given, so it must bring its own CRLF line ends.
// Example: writeConfig(QVariant(), "", "") gives url = serviceUrl(), a 1920 x 1080 window and a
// user that is not remembered.
void TestFixture::writeConfig(const QVariant& url, const QString& window,
                              const QString& user) const {
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += "[API]" + crlf +
            "url = " + (url.isValid() && !url.isNull() ? url.toString() : serviceUrl()) + crlf +
            crlf;
    text += "[PROXY]" + crlf + "http = " + crlf + "https = " + crlf + crlf;
    text += "[DATABASE]" + crlf + "path_database = datenbank.csv" + crlf +
            "path_qrcodes = qrcodes.csv" + crlf + crlf;
    text += "[WINDOW]" + crlf +
            (window.isEmpty() ? "width = 1920\r\nheight = 1080\r\nsize_set = True\r\n" : window) +
            crlf;
    text +=
        "[USER]" + crlf +
        (user.isEmpty()
             ? "remember = False\r\nusername = \r\nfirstname = \r\nlastname = \r\ntelephone = \r\n"
             : user) +
        crlf;
    writeFile(QStringLiteral("config.ini"), text);
}

// Clears the earlier gestures and the screen manager's state before building, so the new build
// starts as a fresh program start would.
void TestFixture::restartApp() const {
    UserInput::instance()->forgetEarlierGestures(); // a quick test's last click is no first click
    SharedScreenManager::instance()->reset();
    LoginApp::instance()->build();
}

void TestFixture::setLoginTimeout(int milliseconds) const {
    LoginApp::instance()->setRequestTimeout(std::chrono::milliseconds(milliseconds));
}

void TestFixture::addUser(const QString& identifier, const QString& password, const QString& jwt,
                          const QString& firstname, const QString& lastname,
                          const QString& telephone) {
    // With withUserObject true, the login answer carries a user member with these names.
    m_service->addUser(fake::User{identifier, password, jwt, firstname, lastname, telephone, true});
}

void TestFixture::addUserWithoutNames(const QString& identifier, const QString& password,
                                      const QString& jwt) {
    // Names stay empty and withUserObject is false, so the login answer has no user member.
    m_service->addUser(fake::User{identifier, password, jwt, {}, {}, {}, false});
}

// Replaces the login answer until resetService() clears the overrides; a delayMs of 0 answers at
// once.
void TestFixture::overrideLogin(int status, const QString& body, int delayMs) {
    fake::Override answer = fake::Override::withStatus(status, body.toUtf8());
    answer.delay = std::chrono::milliseconds(delayMs);
    m_service->overrideEndpoint(fake::Endpoint::Login, answer);
}

void TestFixture::resetService() {
    m_service->clearOverrides();
    m_service->clearRequests();
}

// Counts the recorded requests whose path starts with the prefix; an empty prefix counts them all.
int TestFixture::requestCount(const QString& pathPrefix) const {
    return static_cast<int>(m_service->requestsTo(pathPrefix.toUtf8()).size());
}

QString TestFixture::lastRequestBody(const QString& pathPrefix) const {
    const auto requests = m_service->requestsTo(pathPrefix.toUtf8());
    // Gives the body of the latest matching request, read as Latin-1, or an empty string when none
    // matched.
    return requests.isEmpty() ? QString() : QString::fromLatin1(requests.constLast().body);
}

QString TestFixture::lastRequestHeader(const QString& pathPrefix, const QString& name) const {
    const auto requests = m_service->requestsTo(pathPrefix.toUtf8());
    if (requests.isEmpty())
        return {};
    // The header name is matched without regard to case; a missing header gives an empty string.
    const auto value = requests.constLast().header(name.toUtf8());
    return value ? QString::fromLatin1(*value) : QString();
}

// Each retry counts once. With closeFirst, the first retry closes the dialog; without it, every
// retry opens another dialog that does the same, so the dialog keeps coming back.
void TestFixture::openRetryDialog(bool closeFirst) {
    Feedback::instance()->show_retry_dialog([this, closeFirst](RetryRequest* dialog) {
        ++m_retryCount;
        emit retryCountChanged();
        if (closeFirst)
            dialog->close();
        else
            openRetryDialog(false);
    });
}

// Replaces any lock held before. A negative duration keeps the lock until releaseLock() or the
// next holdLock(). Otherwise a timer releases it, but only while that same lock object is still
// held, so the timer of an earlier call does not drop a newer lock.
void TestFixture::holdLock(const QString& name, int milliseconds) {
    releaseLock();
    m_lockedFile = std::make_unique<QFile>(QDir(m_path).filePath(name));
    if (!m_lockedFile->open(QIODevice::ReadWrite))
        qFatal("cannot open %s to lock it", qPrintable(name));
    std::optional<platform::FileLock> lock = platform::FileLock::acquire(m_lockedFile->handle());
    if (!lock)
        qFatal("cannot lock %s", qPrintable(name));
    m_lock = std::make_unique<platform::FileLock>(std::move(*lock));
    if (milliseconds >= 0)
        QTimer::singleShot(milliseconds, this, [this, held = m_lock.get()] {
            if (m_lock.get() == held)
                releaseLock();
        });
}

void TestFixture::releaseLock() {
    // The lock goes before the file whose handle it was taken on.
    m_lock.reset();
    m_lockedFile.reset();
}

// Sends one press, `repeats` auto-repeat presses and one release; repeats 2 gives four events.
void TestFixture::holdKey(QWindow* window, int key, int repeats) const {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    for (int repeat = 0; repeat < repeats; ++repeat) {
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(window, &again);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
}

void TestFixture::setLatestTag(const QString& tag) {
    m_service->setLatestTag(tag);
}

void TestFixture::overrideLatestRelease(int status, const QString& body, int delayMs) {
    fake::Override answer = fake::Override::withStatus(status, body.toUtf8());
    answer.delay = std::chrono::milliseconds(delayMs);
    m_service->overrideEndpoint(fake::Endpoint::LatestRelease, answer);
}

// Restores the start state: no programs, no quits, and starts that succeed.
void TestFixture::clearPrograms() {
    m_startedPrograms.clear();
    m_quitCount = 0;
    m_programStartSucceeds = true;
    emit programsChanged();
}

QVariantMap TestFixture::accessibleTree(QObject* object) const {
    return testsupport::accessibleTree(object);
}
