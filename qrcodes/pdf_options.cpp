/*
 * Carries out the choices of one PDF dialog: each choice builds a certificate on a BusyTask
 * worker, then opens it, hands it to the mail client or moves it to a path the user picks. build
 * runs buildCertificate off the UI thread and routes the result to deliver or fail. For Save, the
 * built path waits in m_builtForSaving, the save-as dialog opens from a queued call, and saveTo
 * finishes with a second worker move. Every path ends in choiceFinished, either directly or
 * through fail, which also prints the message and opens an alert.
 */
#include "qrcodes/pdf_options.h"

#include "platform/desktop.h"
#include "platform/diagnostic_line.h"
#include "platform/file_replace.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/save_as_dialog.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

#include <QDir>
#include <QPointer>

#include <optional>

namespace {

const QString kErrorTitle = QStringLiteral("Fehler");

// The worker's answer: files on success, otherwise problem holds the caught CertificateError's
// message.
struct BuildResult {
    std::optional<qrcodes::CertificateFiles> files;
    QString problem;
};

// Paths shown in alerts and diagnostics use the platform's separators, e.g. backslashes on
// Windows.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

PdfOptions::PdfOptions(Values values, QObject* parent)
    : QObject(parent)
    , m_values(std::move(values)) {}

void PdfOptions::print_pdf() {
    build(Press::begin(this, "print_pdf"), qrcodes::CertificateLayout::WithoutLetterhead,
          Output::Open);
}

void PdfOptions::email_pdf() {
    build(Press::begin(this, "email_pdf"), qrcodes::CertificateLayout::WithLetterhead,
          Output::Mail);
}

void PdfOptions::save_pdf() {
    build(Press::begin(this, "save_pdf"), qrcodes::CertificateLayout::WithLetterhead, Output::Save);
}

// One certificate per press of a choice: an empty press (the choice's earlier press has not
// ended) builds nothing.
void PdfOptions::build(const Press& press, qrcodes::CertificateLayout layout, Output output) {
    if (!press)
        return;
    // Built from the values captured when the dialog opened, so a later press uses the same
    // record, names, date and codes; only the template and layout follow the choice.
    qrcodes::CertificateRequest request{m_values.record,
                                        m_values.firstname,
                                        m_values.lastname,
                                        m_values.today,
                                        qrcodes::certificateTemplatePath(layout),
                                        layout,
                                        m_values.qrUuids};
    BusyTask::run(
        press,
        [request = std::move(request), folder = m_values.outputFolder] {
            BuildResult result;
            try {
                // Only CertificateError is caught; leaving files empty is what signals failure to
                // the result handler.
                result.files = qrcodes::buildCertificate(request, folder);
            } catch (const qrcodes::CertificateError& error) {
                result.problem = error.message();
            }
            return result;
        },
        [this, output](const BuildResult& result) {
            // Runs after the worker ends; without files the build threw, and the alert text is the
            // fixed sentence followed by the caught message.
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
        // If no application opens the file, the certificate stays where it was built and the alert
        // gives its path; returning through fail emits choiceFinished itself, so the emit after
        // the switch is skipped.
        if (!platform::openFile(files.pdfPath))
            return fail(QStringLiteral("Die Bescheinigung wurde erstellt, aber es ist kein "
                                       "Programm zum Öffnen von PDF-Dateien eingerichtet. Sie "
                                       "liegt unter „%1“.")
                            .arg(where));
        break;
    case Output::Mail:
        if (!platform::openMailWithAttachment(files.pdfPath))
            return fail(QStringLiteral("Die Bescheinigung wurde erstellt, aber es ist kein "
                                       "E-Mail-Programm eingerichtet, das sie übernehmen kann. "
                                       "Sie liegt unter „%1“.")
                            .arg(where));
        break;
    case Output::Save:
        // Held until the dialog answers, so saveTo knows which file to move.
        m_builtForSaving = files.pdfPath;
        // The save-as dialog runs an event loop of its own until it is answered: it opens from
        // the main loop, not from within the finished build's notification.
        QMetaObject::invokeMethod(this, &PdfOptions::askForTarget, Qt::QueuedConnection);
        return; // finished by saveTo
    }
    emit choiceFinished();
}

void PdfOptions::askForTarget() {
    // The save dialog spins its own loop; if this object is destroyed meanwhile, alive turns null
    // and saveTo is not called on it.
    const QPointer<PdfOptions> alive(this);
    const QString path = qrcodes::chooseSavePath(
        {QStringLiteral("Speichern unter"), QStringLiteral("PDF files (*.pdf)"),
         QStringLiteral("pdf"), CertificateDialogs::instance()->saveAsStartFolder(), QString(),
         SharedScreenManager::instance()->window()});
    if (alive)
        saveTo(path);
}

void PdfOptions::saveTo(const QString& path) {
    // Taking the path clears it, so a second answer finds it empty and returns without acting.
    const QString source = std::exchange(m_builtForSaving, QString());
    if (source.isEmpty())
        return; // nothing waits for a target (the dialog answers once)
    // An empty path means the dialog was cancelled: the certificate stays where it was built and
    // the choice ends without an alert.
    if (path.isEmpty()) {
        platform::printDiagnostic(
            QStringLiteral("Speichern abgebrochen, die Bescheinigung bleibt unter ") +
            native(source));
        emit choiceFinished();
        return;
    }
    // The move runs on a worker; an empty optional means it succeeded, after which the saved path
    // is passed to rememberSavedCertificate.
    BusyTask::run(
        this, [source, path] { return platform::moveFileReplacing(source, path); },
        [this, path](const std::optional<QString>& problem) {
            if (problem)
                return fail(QStringLiteral("Die Bescheinigung konnte nicht gespeichert werden. ") +
                            *problem);
            CertificateDialogs::instance()->rememberSavedCertificate(path);
            emit choiceFinished();
        });
}

// Each failure is printed, shown as an alert titled "Fehler", and still ends the choice.
void PdfOptions::fail(const QString& message) {
    platform::printDiagnostic(message);
    Feedback::instance()->showAlert(kErrorTitle, message);
    emit choiceFinished();
}

// Deletion is deferred to the event loop, so the calling QML handler is not left running on a
// destroyed object.
void PdfOptions::release() {
    deleteLater();
}
