#pragma once

#include <QDir>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace platform {
class FileLock;
}
class PdfOptions;
class QQuickItem;

// What the certificate and statistics tests need beside the shell's Fixture: the certificate
// resources in the working folder, an output folder of their own, a recording desktop, the
// statistics screen registered on its own, and a held lock on a file.
class CertFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString outputFolder READ outputFolder CONSTANT)

public:
    explicit CertFixture(QObject* parent = nullptr);
    ~CertFixture() override;

    QString outputFolder() const { return m_output.path(); }

    // Copies res/templates and res/fonts of the source tree into the working folder.
    Q_INVOKABLE void installResources() const;
    Q_INVOKABLE void removeTemplate(const QString& fileName) const;
    Q_INVOKABLE void writeTemplate(const QString& fileName, const QString& text) const;
    // Certificates go to `folder` (default: this fixture's output folder).
    Q_INVOKABLE void setOutputFolder(const QString& folder = QString()) const;
    Q_INVOKABLE void clearOutputFolder() const;
    Q_INVOKABLE bool makeFolder(const QString& path) const { return QDir().mkpath(path); }
    Q_INVOKABLE bool fileExists(const QString& path) const;
    // MD5 of a file's bytes in hexadecimal, "" when it cannot be read.
    Q_INVOKABLE QString fileDigest(const QString& path) const;

    // Registers a new StatistikScreen and makes it current.
    Q_INVOKABLE QObject* showStatistikScreen() const;

    // "PDF erstellen" of the detail screen for this record and these ticked codes.
    Q_INVOKABLE void generatePdf(const QVariantMap& record, const QStringList& qrUuids) const;
    Q_INVOKABLE QString issuerOf(PdfOptions* options) const;
    Q_INVOKABLE QString dateOf(PdfOptions* options) const;
    Q_INVOKABLE QStringList uuidsOf(PdfOptions* options) const;
    Q_INVOKABLE QString recordValueOf(PdfOptions* options, const QString& key) const;

    // The desktop records the addresses it is given and answers `handled`.
    Q_INVOKABLE void recordDesktop(bool handled = true);
    Q_INVOKABLE QStringList openedAddresses() const { return m_addresses; }

    // The save-as dialog answers with `answers` in turn ("" cancels), then cancels; what it was
    // asked is kept (saveAsRequests: title, filter, defaultSuffix, folder, fileName, owner).
    Q_INVOKABLE void answerSaveAs(const QStringList& answers = {});
    Q_INVOKABLE QVariantList saveAsRequests() const { return m_saveAsRequests; }
    // The next save-as dialog starts where the first of a run does.
    Q_INVOKABLE void forgetSaveFolder() const;

    // The popups (dialogs) open in the window of `anyItem`, in stacking order.
    Q_INVOKABLE QVariantList openPopups(QQuickItem* anyItem) const;

    // Holds the exclusive lock on a file of the working folder until releaseLock().
    Q_INVOKABLE bool holdLock(const QString& name);
    Q_INVOKABLE void releaseLock();

private:
    QTemporaryDir m_output;
    QStringList m_addresses;
    QStringList m_saveAsAnswers;
    QVariantList m_saveAsRequests;
    std::unique_ptr<QFile> m_lockedFile;
    std::unique_ptr<platform::FileLock> m_lock;
};
