/*
 * Hands QML one process-wide object that turns a detail-screen request into a PdfOptions object
 * and signals it. When no QR code is ticked or config.ini cannot be read, it shows an alert
 * instead. The FieldList overload only reshapes the record into a name-to-text hash and calls the
 * hash overload. Two folders are held: where certificates are written and where the last save-as
 * went.
 */
#include "qrcodes/certificate_dialogs.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"
#include "platform/temp_folder.h"
#include "shell/feedback.h"

#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QStandardPaths>

CertificateDialogs* CertificateDialogs::instance() {
    static CertificateDialogs* const dialogs = new CertificateDialogs(); // lives with the process
    return dialogs;
}

CertificateDialogs* CertificateDialogs::create(QQmlEngine*, QJSEngine*) {
    CertificateDialogs* dialogs = instance();
    // C++ ownership keeps the QML engine from deleting the shared instance when it collects
    // garbage.
    QJSEngine::setObjectOwnership(dialogs, QJSEngine::CppOwnership);
    return dialogs;
}

void CertificateDialogs::generate_pdf(const QHash<QString, QString>& record,
                                      const QStringList& qrUuids) {
    if (qrUuids.isEmpty()) {
        Feedback::instance()->showAlert(
            QStringLiteral("Fehler"),
            QStringLiteral("Bitte wählen Sie mindestens einen QR-Code aus."));
        return;
    }
    PdfOptions::Values values;
    try {
        const config::DetailConfig settings = config::readDetailConfig();
        values.firstname = settings.firstname;
        values.lastname = settings.lastname;
    } catch (const ConfigError& error) {
        // A broken config.ini is logged and shown; no dialog is requested then.
        platform::printDiagnostic("config.ini nicht lesbar: " + error.message());
        Feedback::instance()->showAlert(QStringLiteral("Fehler"),
                                        "Die Datei config.ini ist fehlerhaft: " + error.message());
        return;
    }
    values.record = record;
    values.today = QDate::currentDate();
    values.qrUuids = qrUuids;
    values.outputFolder = m_outputFolder.isEmpty() ? platform::userTempFolder() : m_outputFolder;
    auto* options = new PdfOptions(std::move(values), this);
    // Parented to this object; C++ ownership keeps QML's garbage collector from deleting it.
    QJSEngine::setObjectOwnership(options, QJSEngine::CppOwnership);
    emit optionsDialogRequested(options);
}

void CertificateDialogs::generate_pdf(const std::optional<records::FieldList>& record,
                                      const QStringList& qrUuids) {
    QHash<QString, QString> byName;
    // A missing record gives an empty hash; with repeated names the last value wins, since insert
    // replaces.
    for (const auto& [name, value] : record.value_or(records::FieldList{}))
        byName.insert(name, value);
    generate_pdf(byName, qrUuids);
}

QString CertificateDialogs::saveAsStartFolder() const {
    // A remembered folder that has since vanished is skipped.
    if (!m_lastSaveFolder.isEmpty() && QFileInfo(m_lastSaveFolder).isDir())
        return m_lastSaveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void CertificateDialogs::rememberSavedCertificate(const QString& path) {
    // Only the folder of the saved file is kept, made absolute.
    m_lastSaveFolder = QFileInfo(path).absolutePath();
}
