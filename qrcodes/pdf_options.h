#pragma once

#include "qrcodes/core/certificate_builder.h"
#include "shell/one_press.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One opening of the "PDF Optionen" dialog. It keeps what was true when the dialog opened (the
// shown record, the issuer's names, today's date, the ticked codes); every choice builds the
// certificate anew on a worker behind the busy overlay, then opens, mails or saves it. A failure
// opens an alert "Fehler" that says what failed. The dialog stays open until "Abbrechen".
class PdfOptions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by \"PDF erstellen\" of the detail screen.")

public:
    struct Values {
        QHash<QString, QString> record;
        QString firstname;
        QString lastname;
        QDate today;
        QStringList qrUuids; // page order
        QString outputFolder;
    };

    PdfOptions(Values values, QObject* parent);

    const Values& values() const { return m_values; }

    // "Drucken": without letterhead, opened with the default application for PDF files.
    Q_INVOKABLE void print_pdf();
    // "E-Mail senden": with letterhead, handed to the mail client as an attachment.
    Q_INVOKABLE void email_pdf();
    // "Speichern": with letterhead, then asks where to save it (the save-as dialog) and moves it
    // there, replacing a file the user agreed to replace; cancelled, it stays in the temporary
    // folder.
    Q_INVOKABLE void save_pdf();
    // The dialog is gone.
    Q_INVOKABLE void release();

signals:
    // A choice has been carried out or has failed (its alert is open).
    void choiceFinished();

private:
    enum class Output { Open, Mail, Save };
    void build(const Press& press, qrcodes::CertificateLayout layout, Output output);
    void deliver(Output output, const qrcodes::CertificateFiles& files);
    void askForTarget();
    void saveTo(const QString& path);
    void fail(const QString& message);

    Values m_values;
    QString m_builtForSaving; // the certificate waiting for the save-as dialog's answer
};
