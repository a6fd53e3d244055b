#pragma once

#include "qrcodes/pdf_options.h"
#include "records/core/record_database.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// "PDF erstellen" of the detail screen: without a ticked QR code the alert "Fehler"; otherwise
// the "PDF Optionen" dialog for the shown record, the issuer from config.ini and today's date.
// CertificateDialogHost.qml opens the options dialog this object asks for.
class CertificateDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static CertificateDialogs* instance();
    static CertificateDialogs* create(QQmlEngine*, QJSEngine*);

    // The shown record (column name -> text) and the ticked rows' UUIDs in list order.
    void generate_pdf(const QHash<QString, QString>& record, const QStringList& qrUuids);
    void generate_pdf(const std::optional<records::FieldList>& record, const QStringList& qrUuids);

    // Where certificates are written; empty (the default) means the user's temporary folder.
    void setOutputFolder(const QString& folder) { m_outputFolder = folder; }

    // Where the save-as dialog starts: the folder a certificate was last saved to in this run,
    // else the user's documents folder (their home folder when they have none).
    QString saveAsStartFolder() const;
    void rememberSavedCertificate(const QString& path);
    // Forgets the folder saved to: a fresh run within one process (tests).
    void forgetSaveFolder() { m_lastSaveFolder.clear(); }

signals:
    void optionsDialogRequested(PdfOptions* options);

private:
    CertificateDialogs() = default;

    QString m_outputFolder;
    QString m_lastSaveFolder;
};
