#include "qrcodes/pdf_options.h"

#include "platform/desktop.h"
#include "platform/diagnostic_line.h"
#include "platform/file_replace.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString kErrorTitle = QStringLiteral("Fehler");

struct BuildResult {
    std::optional<qrcodes::CertificateFiles> files;
    QString problem;
};

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString certificate_save_path(const QUrl& target) {
    QString path = target.isLocalFile() ? target.toLocalFile() : target.toString();
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

PdfOptions::PdfOptions(Values values, QObject* parent)
    : QObject(parent)
    , values_(std::move(values)) {}

void PdfOptions::print_pdf() {
    build(qrcodes::CertificateLayout::WithoutLetterhead, Output::Open);
}

void PdfOptions::email_pdf() {
    build(qrcodes::CertificateLayout::WithLetterhead, Output::Mail);
}

void PdfOptions::save_pdf() {
    build(qrcodes::CertificateLayout::WithLetterhead, Output::Save);
}

void PdfOptions::build(qrcodes::CertificateLayout layout, Output output) {
    qrcodes::CertificateRequest request{values_.record,
                                        values_.firstname,
                                        values_.lastname,
                                        values_.today,
                                        qrcodes::certificate_template_path(layout),
                                        layout,
                                        values_.qrUuids};
    BusyTask::run(
        this,
        [request = std::move(request), folder = values_.outputFolder] {
            BuildResult result;
            try {
                result.files = qrcodes::build_certificate(request, folder);
            } catch (const qrcodes::CertificateError& error) {
                result.problem = error.message();
            }
            return result;
        },
        [this, output](const BuildResult& result) {
            if (!result.files)
                fail(QStringLiteral("Die Bescheinigung konnte nicht erstellt werden. ") +
                     result.problem);
            else
                deliver(output, *result.files);
        });
}

void PdfOptions::deliver(Output output, const qrcodes::CertificateFiles& files) {
    const QString where = native(files.pdfPath);
    switch (output) {
    case Output::Open:
        if (!platform::open_file(files.pdfPath))
            return fail(QStringLiteral("Die Bescheinigung wurde erstellt, aber es ist kein "
                                       "Programm zum Öffnen von PDF-Dateien eingerichtet. Sie "
                                       "liegt unter „%1“.")
                            .arg(where));
        break;
    case Output::Mail:
        if (!platform::open_mail_with_attachment(files.pdfPath))
            return fail(QStringLiteral("Die Bescheinigung wurde erstellt, aber es ist kein "
                                       "E-Mail-Programm eingerichtet, das sie übernehmen kann. "
                                       "Sie liegt unter „%1“.")
                            .arg(where));
        break;
    case Output::Save:
        builtForSaving_ = files.pdfPath;
        emit save_target_requested();
        return; // finished by save_to
    }
    emit choice_finished();
}

void PdfOptions::save_to(const QUrl& target) {
    const QString source = std::exchange(builtForSaving_, QString());
    if (source.isEmpty())
        return; // nothing waits for a target (the dialog answers once)
    const QString path = certificate_save_path(target);
    if (path.isEmpty()) {
        platform::print_diagnostic(
            QStringLiteral("Speichern abgebrochen, die Bescheinigung bleibt unter ") +
            native(source));
        emit choice_finished();
        return;
    }
    BusyTask::run(
        this, [source, path] { return platform::move_file_replacing(source, path); },
        [this](const std::optional<QString>& problem) {
            if (problem)
                return fail(QStringLiteral("Die Bescheinigung konnte nicht gespeichert werden. ") +
                            *problem);
            emit choice_finished();
        });
}

void PdfOptions::fail(const QString& message) {
    platform::print_diagnostic(message);
    Feedback::instance()->show_alert(kErrorTitle, message);
    emit choice_finished();
}

void PdfOptions::release() {
    deleteLater();
}
