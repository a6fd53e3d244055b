#include "support/test_fixture.h"

#include "app/login_app.h"
#include "fake_service.h"
#include "platform/update_base_url.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

#include <QDir>
#include <QFile>

#include <chrono>

TestFixture::TestFixture(QString path, QObject* parent)
    : QObject(parent)
    , path_(std::move(path))
    , service_(std::make_unique<fake::FakeService>()) {
    // The update check of a start talks to the fake, never to the real release server.
    qputenv(platform::kUpdateUrlVariable, service_->url().toUtf8());
    LoginApp::instance()->set_program_starter([this](const QString& program) {
        startedPrograms_.append(program);
        emit programsChanged();
        return programStartSucceeds_;
    });
    LoginApp::instance()->set_quit([this] {
        ++quitCount_;
        emit programsChanged();
    });
}

TestFixture::~TestFixture() = default;

QString TestFixture::serviceUrl() const {
    return service_->url();
}

void TestFixture::writeFile(const QString& name, const QString& text) const {
    QFile file(QDir(path_).filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

QString TestFixture::readFile(const QString& name) const {
    QFile file(QDir(path_).filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool TestFixture::exists(const QString& name) const {
    return QFile::exists(QDir(path_).filePath(name));
}

void TestFixture::removeFile(const QString& name) const {
    QFile::remove(QDir(path_).filePath(name));
}

void TestFixture::makeFolder(const QString& name) const {
    QDir(path_).mkpath(name);
}

void TestFixture::clearFolder() const {
    const QDir folder(path_);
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

void TestFixture::restartApp() const {
    SharedScreenManager::instance()->reset();
    LoginApp::instance()->build();
}

void TestFixture::setLoginTimeout(int milliseconds) const {
    LoginApp::instance()->set_request_timeout(std::chrono::milliseconds(milliseconds));
}

void TestFixture::addUser(const QString& identifier, const QString& password, const QString& jwt,
                          const QString& firstname, const QString& lastname,
                          const QString& telephone) {
    service_->addUser(fake::User{identifier, password, jwt, firstname, lastname, telephone, true});
}

void TestFixture::addUserWithoutNames(const QString& identifier, const QString& password,
                                      const QString& jwt) {
    service_->addUser(fake::User{identifier, password, jwt, {}, {}, {}, false});
}

void TestFixture::overrideLogin(int status, const QString& body, int delayMs) {
    fake::Override answer = fake::Override::withStatus(status, body.toUtf8());
    answer.delay = std::chrono::milliseconds(delayMs);
    service_->overrideEndpoint(fake::Endpoint::Login, answer);
}

void TestFixture::resetService() {
    service_->clearOverrides();
    service_->clearRequests();
}

int TestFixture::requestCount(const QString& pathPrefix) const {
    return static_cast<int>(service_->requestsTo(pathPrefix.toUtf8()).size());
}

QString TestFixture::lastRequestBody(const QString& pathPrefix) const {
    const auto requests = service_->requestsTo(pathPrefix.toUtf8());
    return requests.isEmpty() ? QString() : QString::fromLatin1(requests.constLast().body);
}

QString TestFixture::lastRequestHeader(const QString& pathPrefix, const QString& name) const {
    const auto requests = service_->requestsTo(pathPrefix.toUtf8());
    if (requests.isEmpty())
        return {};
    const auto value = requests.constLast().header(name.toUtf8());
    return value ? QString::fromLatin1(*value) : QString();
}

void TestFixture::openRetryDialog(bool closeFirst) {
    Feedback::instance()->show_retry_dialog([this, closeFirst](RetryRequest* dialog) {
        ++retryCount_;
        emit retryCountChanged();
        if (closeFirst)
            dialog->close();
        else
            openRetryDialog(false);
    });
}

void TestFixture::setLatestTag(const QString& tag) {
    service_->setLatestTag(tag);
}

void TestFixture::overrideLatestRelease(int status, const QString& body, int delayMs) {
    fake::Override answer = fake::Override::withStatus(status, body.toUtf8());
    answer.delay = std::chrono::milliseconds(delayMs);
    service_->overrideEndpoint(fake::Endpoint::LatestRelease, answer);
}

void TestFixture::clearPrograms() {
    startedPrograms_.clear();
    quitCount_ = 0;
    programStartSucceeds_ = true;
    emit programsChanged();
}
