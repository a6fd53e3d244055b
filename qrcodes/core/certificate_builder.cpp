/*
 * Builds a certificate PDF from a record and the ticked QR UUIDs. It validates the request, reads
 * and checks the template, and writes one PNG per UUID. It then draws all overlay pages into one
 * PDF, merges each page onto the template's first page and replaces the output file. Every failure
 * becomes a CertificateError with a German text; where the system gives a reason, fail also prints
 * it as a diagnostic line.
 */
#include "qrcodes/core/certificate_builder.h"

#include "platform/diagnostic_line.h"
#include "qrcodes/core/pdf_overlay_merge.h"
#include "qrcodes/core/qr_image.h"
#include "qrcodes/core/uuid_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qrcodes {

// checkRequest demands that each key be present; an empty value still passes.
const QStringList kCertificateRecordKeys{"Anrede",     "Vorname",      "Nachname", "Strasse",
                                         "Hausnummer", "Postleitzahl", "Ort"};

CertificateError::CertificateError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

// The path only resolves when the working folder holds res/templates.
QString certificateTemplatePath(CertificateLayout layout) {
    return QStringLiteral("./res/templates/") + (layout == CertificateLayout::WithoutLetterhead
                                                     ? "pdf_ohne_kopfbogen.pdf"
                                                     : "pdf_mit_kopfbogen.pdf");
}

QString certificateDateText(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString certificateValidityText(QDate date) {
    // Validity always ends with the date's year, zero-padded to four digits.
    return QStringLiteral("31.12.%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// The user reads `text`; the system's (English) `reason` goes to the diagnostic line only.
[[noreturn]] void fail(const QString& text, const QString& reason) {
    platform::printDiagnostic(text + QLatin1Char(' ') + reason);
    throw CertificateError(text);
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void checkRequest(const CertificateRequest& request) {
    for (const QString& key : kCertificateRecordKeys) {
        if (!request.record.contains(key))
            throw CertificateError(QStringLiteral("Dem Datensatz fehlt das Feld „%1“.").arg(key));
    }
    if (request.qrUuids.isEmpty())
        throw CertificateError(QStringLiteral("Es ist kein QR-Code ausgewählt."));
    for (qsizetype i = 0; i < request.qrUuids.size(); ++i) {
        // Positions are counted from 1 in the message, matching the user's list order.
        if (!isUuidText(request.qrUuids.at(i)))
            throw CertificateError(
                QStringLiteral("Der %1. ausgewählte QR-Code hat keine gültige UUID („%2“).")
                    .arg(i + 1)
                    .arg(request.qrUuids.at(i)));
    }
}

QByteArray readTemplate(const QString& path) {
    QFile file(path);
    // A missing template throws directly, without a diagnostic line; an unreadable one also logs
    // the system's reason.
    if (!file.exists())
        throw CertificateError(
            QStringLiteral("Die Vorlage „%1“ wurde nicht gefunden.").arg(native(path)));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Die Vorlage „%1“ kann nicht gelesen werden.").arg(native(path)),
             file.errorString());
    QByteArray bytes = file.readAll();
    try {
        // The template is parsed here, so a broken file fails before any image is written; qpdf's
        // reason is dropped.
        checkPdfTemplate(bytes);
    } catch (const PdfMergeError&) {
        throw CertificateError(
            QStringLiteral("Die Vorlage „%1“ ist keine lesbare PDF-Datei.").arg(native(path)));
    }
    return bytes;
}

} // namespace

OverlayTexts certificateOverlayTexts(const CertificateRequest& request) {
    const auto& r = request.record;
    const QChar blank(' ');
    // QHash::value gives an empty string for an absent key, so building the texts never fails.
    return {r.value("Anrede"),
            r.value("Vorname") + blank + r.value("Nachname"),
            r.value("Strasse") + blank + r.value("Hausnummer"),
            r.value("Postleitzahl") + blank + r.value("Ort"),
            request.issuerFirstname + blank + request.issuerLastname,
            certificateDateText(request.today),
            certificateValidityText(request.today)};
}

namespace {

// Replaces `path` with `bytes` in one step (temporary file + rename).
void writeWholeFile(const QString& path, const QByteArray& bytes, const QString& failure) {
    // QSaveFile writes a temporary file beside the target and renames it on commit; on any failure
    // the old file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(failure.arg(native(path)), file.errorString());
}

// The QR images are by-products that nothing reads back: a plain write, no sync to disk.
void writeImageFile(const QString& path, const QByteArray& png) {
    // Truncate drops a longer PNG left from an earlier run.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size() ||
        !file.flush())
        fail(QStringLiteral("Das QR-Bild „%1“ kann im temporären Ordner nicht gespeichert werden.")
                 .arg(native(path)),
             file.errorString());
}

} // namespace

CertificateFiles buildCertificate(const CertificateRequest& request, const QString& outputFolder) {
    // Logged before the checks, so even a rejected request shows its UUIDs.
    platform::printDiagnostic(QStringLiteral("QR-Codes der Bescheinigung: ") +
                              request.qrUuids.join(QStringLiteral(", ")));
    checkRequest(request);
    const QByteArray templatePdf = readTemplate(request.templatePath);

    // Made absolute so the returned paths are absolute even for a relative folder.
    const QDir folder(QFileInfo(outputFolder).absoluteFilePath());
    CertificateFiles files;
    QList<OverlayCode> codes;
    for (qsizetype i = 0; i < request.qrUuids.size(); ++i) {
        const QString& uuid = request.qrUuids.at(i);
        const QImage image = makeQrImage(uuid, QrLevel::M);
        // Named by position, not UUID: qr_0.png for the first ticked code, so repeated UUIDs still
        // get separate files.
        const QString path = folder.filePath(QStringLiteral("qr_%1.png").arg(i));
        writeImageFile(path, encodePng(image));
        files.qrImagePaths << path;
        // The same image is both saved and drawn, so the file and the page match.
        codes << OverlayCode{uuid, image};
    }
    const QByteArray overlay =
        drawOverlayPages(certificateOverlayTexts(request), codes, request.layout);
    // drawOverlayPages returns empty bytes on any painter or page failure.
    if (overlay.isEmpty())
        throw CertificateError(QStringLiteral("Die Bescheinigung konnte nicht gezeichnet werden."));
    QByteArray certificate;
    try {
        certificate = mergeOntoTemplate(templatePdf, overlay);
    } catch (const PdfMergeError& e) {
        // qpdf's message goes only to the diagnostic line.
        fail(QStringLiteral("Die Bescheinigung konnte nicht zusammengesetzt werden."),
             QString::fromLocal8Bit(e.what()));
    }

    // Fixed name: each build replaces the previous certificate in that folder.
    files.pdfPath = folder.filePath(kCertificateFileName);
    writeWholeFile(files.pdfPath, certificate,
                   QStringLiteral("Die Datei „%1“ kann nicht ersetzt werden. Ist sie noch in "
                                  "einem anderen Programm geöffnet?"));
    return files;
}

} // namespace qrcodes
