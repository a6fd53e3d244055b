/*
 * Prepares certificate tests from QML by copying the source tree's templates and fonts into the
 * working folder, sending certificate output to a temporary folder, and replacing the desktop
 * address opener and the save-as asker with recorders that keep what they were given. Both
 * recorders capture `this`, so the destructor puts empty callbacks back before the fixture is
 * gone. The fixture also reads values back from PdfOptions, lists the visible popups of a Quick
 * window, and holds a platform file lock on a QFile it opened, releasing the lock before the file.
 */
#include "tests/qrcodes/certui/cert_fixture.h"

#include "platform/desktop.h"
#include "platform/file_lock.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/pdf_options.h"
#include "qrcodes/save_as_dialog.h"
#include "qrcodes/statistik_screen.h"
#include "shell/shared_screen_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Copies every file below `from` to the same relative path below `to`, creating parent folders as
// needed; copy failures are not reported.
void copyTree(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first and
        // the source's current bytes always win.
        QFile::remove(target);
        QFile::copy(source, target);
    }
}

} // namespace

CertFixture::CertFixture(QObject* parent)
    : QObject(parent) {}

// Empty callbacks replace the recorders so that nothing calls into the lambdas holding `this`
// after destruction.
CertFixture::~CertFixture() {
    releaseLock();
    platform::setAddressOpener({});
    qrcodes::setSaveAsAsker({});
}

void CertFixture::installResources() const {
    // An unset variable yields an empty string, which makes the source "/res/" at the file-system
    // root.
    const QString source = qEnvironmentVariable("DZ_SOURCE_DIR") + "/res/";
    // The targets are relative, so they land in whatever the current working folder is at call
    // time.
    copyTree(source + "templates", "res/templates");
    copyTree(source + "fonts", "res/fonts");
}

void CertFixture::removeTemplate(const QString& fileName) const {
    QFile::remove("res/templates/" + fileName);
}

void CertFixture::writeTemplate(const QString& fileName, const QString& text) const {
    // Nothing is written when the file cannot be opened, for example after res/templates was never
    // created.
    QFile file("res/templates/" + fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
}

void CertFixture::setOutputFolder(const QString& folder) const {
    // An empty argument selects the fixture's own temporary folder.
    CertificateDialogs::instance()->setOutputFolder(folder.isEmpty() ? m_output.path() : folder);
}

void CertFixture::clearOutputFolder() const {
    // Only files directly in the folder are removed; subfolders and their contents stay.
    const QDir folder(m_output.path());
    for (const QString& name : folder.entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
}

bool CertFixture::fileExists(const QString& path) const {
    return QFile::exists(path);
}

QString CertFixture::fileDigest(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Gives 32 lower-case hex digits, or an empty string for an unreadable path, so a missing file
    // and a readable file never compare equal.
    return QString::fromLatin1(
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

QObject* CertFixture::showStatistikScreen() const {
    // Each call creates and registers another screen rather than reusing an earlier one.
    auto* screen = new StatistikScreen();
    SharedScreenManager::instance()->addScreen(screen);
    SharedScreenManager::instance()->setCurrent(screen->name());
    return screen;
}

void CertFixture::generatePdf(const QVariantMap& record, const QStringList& qrUuids) const {
    QHash<QString, QString> fields;
    // Values are turned into text with toString; a value without a text form becomes an empty
    // string.
    for (auto it = record.begin(); it != record.end(); ++it)
        fields.insert(it.key(), it.value().toString());
    CertificateDialogs::instance()->generate_pdf(fields, qrUuids);
}

QString CertFixture::issuerOf(PdfOptions* options) const {
    // Joins the issuer's names with a bar, for example "Max|Muster"; a null options pointer gives
    // an empty string.
    return options ? options->values().firstname + "|" + options->values().lastname : QString();
}

QString CertFixture::dateOf(PdfOptions* options) const {
    // ISO form, so QDate(2024, 3, 5) reads "2024-03-05".
    return options ? options->values().today.toString(Qt::ISODate) : QString();
}

QStringList CertFixture::uuidsOf(PdfOptions* options) const {
    return options ? options->values().qrUuids : QStringList();
}

QString CertFixture::recordValueOf(PdfOptions* options, const QString& key) const {
    return options ? options->values().record.value(key) : QString();
}

void CertFixture::recordDesktop(bool handled) {
    m_addresses.clear();
    // Addresses from earlier calls are dropped; every address opened afterwards is appended, and
    // the opener answers `handled` each time.
    platform::setAddressOpener([this, handled](const QString& address) {
        m_addresses << address;
        return handled;
    });
}

void CertFixture::answerSaveAs(const QStringList& answers) {
    m_saveAsAnswers = answers;
    m_saveAsRequests.clear();
    // Each request is kept as a map. Answers are used front first and the asker returns an empty
    // string once they run out, so {"a.pdf"} gives "a.pdf" and then "".
    qrcodes::setSaveAsAsker([this](const qrcodes::SaveAsRequest& request) {
        m_saveAsRequests << QVariantMap{{"title", request.title},
                                        {"filter", request.filter},
                                        {"defaultSuffix", request.defaultSuffix},
                                        {"folder", request.folder},
                                        {"fileName", request.fileName},
                                        {"owner", QVariant::fromValue<QObject*>(request.owner)}};
        return m_saveAsAnswers.isEmpty() ? QString() : m_saveAsAnswers.takeFirst();
    });
}

void CertFixture::forgetSaveFolder() const {
    CertificateDialogs::instance()->forgetSaveFolder();
}

QVariantList CertFixture::openPopups(QQuickItem* anyItem) const {
    QVariantList popups;
    QQuickWindow* window = anyItem ? anyItem->window() : nullptr;
    if (!window)
        return popups;
    // A popup's visual item lies on the window's overlay; the popup itself is its QObject parent.
    for (QQuickItem* layer : window->contentItem()->childItems()) {
        // The overlay is found by class name, since only the generic QQuickItem type is in view
        // here.
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* item : layer->childItems()) {
            // The popup is the visual item's QObject parent; hidden popups are skipped.
            QObject* popup = item->parent();
            if (popup && popup->inherits("QQuickPopup") && popup->property("visible").toBool())
                popups << QVariant::fromValue(popup);
        }
    }
    return popups;
}

bool CertFixture::holdLock(const QString& name) {
    // Any lock held from an earlier call is given up first, so at most one file is locked at a
    // time.
    releaseLock();
    m_lockedFile = std::make_unique<QFile>(name);
    if (!m_lockedFile->open(QIODevice::ReadWrite))
        return false;
    // On failure the file stays open in m_lockedFile until releaseLock() or the next holdLock().
    std::optional<platform::FileLock> lock = platform::FileLock::acquire(m_lockedFile->handle());
    if (!lock)
        return false;
    m_lock = std::make_unique<platform::FileLock>(std::move(*lock));
    return true;
}

void CertFixture::releaseLock() {
    // The lock is released while its file handle is still open; the file is closed only
    // afterwards.
    m_lock.reset();
    m_lockedFile.reset();
}
