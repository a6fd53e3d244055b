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

const QStringList kCertificateRecordKeys{"Anrede",     "Vorname",      "Nachname", "Strasse",
                                         "Hausnummer", "Postleitzahl", "Ort"};

CertificateError::CertificateError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message) {}

QString certificate_template_path(CertificateLayout layout) {
    return QStringLiteral("./res/templates/") + (layout == CertificateLayout::WithoutLetterhead
                                                     ? "pdf_ohne_kopfbogen.pdf"
                                                     : "pdf_mit_kopfbogen.pdf");
}

QString certificate_date_text(QDate date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString certificate_validity_text(QDate date) {
    return QStringLiteral("31.12.%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void check_request(const CertificateRequest& request) {
    for (const QString& key : kCertificateRecordKeys) {
        if (!request.record.contains(key))
            throw CertificateError(QStringLiteral("Dem Datensatz fehlt das Feld „%1“.").arg(key));
    }
    if (request.qrUuids.isEmpty())
        throw CertificateError(QStringLiteral("Es ist kein QR-Code ausgewählt."));
    for (qsizetype i = 0; i < request.qrUuids.size(); ++i) {
        if (!is_uuid_text(request.qrUuids.at(i)))
            throw CertificateError(
                QStringLiteral("Der %1. ausgewählte QR-Code hat keine gültige UUID („%2“).")
                    .arg(i + 1)
                    .arg(request.qrUuids.at(i)));
    }
}

QByteArray read_template(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw CertificateError(
            QStringLiteral("Die Vorlage „%1“ wurde nicht gefunden.").arg(native(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw CertificateError(QStringLiteral("Die Vorlage „%1“ kann nicht gelesen werden: %2")
                                   .arg(native(path), file.errorString()));
    QByteArray bytes = file.readAll();
    try {
        check_pdf_template(bytes);
    } catch (const PdfMergeError&) {
        throw CertificateError(
            QStringLiteral("Die Vorlage „%1“ ist keine lesbare PDF-Datei.").arg(native(path)));
    }
    return bytes;
}

} // namespace

OverlayTexts certificate_overlay_texts(const CertificateRequest& request) {
    const auto& r = request.record;
    const QChar blank(' ');
    return {r.value("Anrede"),
            r.value("Vorname") + blank + r.value("Nachname"),
            r.value("Strasse") + blank + r.value("Hausnummer"),
            r.value("Postleitzahl") + blank + r.value("Ort"),
            request.issuerFirstname + blank + request.issuerLastname,
            certificate_date_text(request.today),
            certificate_validity_text(request.today)};
}

namespace {

// Replaces `path` with `bytes` in one step (temporary file + rename).
void write_whole_file(const QString& path, const QByteArray& bytes, const QString& failure) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CertificateError(failure.arg(native(path), file.errorString()));
}

// The QR images are by-products that nothing reads back: a plain write, no sync to disk.
void write_image_file(const QString& path, const QByteArray& png) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(png) != png.size() ||
        !file.flush())
        throw CertificateError(
            QStringLiteral(
                "Das QR-Bild „%1“ kann im temporären Ordner nicht gespeichert werden: %2")
                .arg(native(path), file.errorString()));
}

} // namespace

CertificateFiles build_certificate(const CertificateRequest& request, const QString& outputFolder) {
    platform::print_diagnostic(QStringLiteral("QR-Codes der Bescheinigung: ") +
                               request.qrUuids.join(QStringLiteral(", ")));
    check_request(request);
    const QByteArray templatePdf = read_template(request.templatePath);

    const QDir folder(QFileInfo(outputFolder).absoluteFilePath());
    CertificateFiles files;
    QList<OverlayCode> codes;
    for (qsizetype i = 0; i < request.qrUuids.size(); ++i) {
        const QString& uuid = request.qrUuids.at(i);
        const QImage image = make_qr_image(uuid, QrLevel::M);
        const QString path = folder.filePath(QStringLiteral("qr_%1.png").arg(i));
        write_image_file(path, encode_png(image));
        files.qrImagePaths << path;
        codes << OverlayCode{uuid, image};
    }
    const QByteArray overlay =
        draw_overlay_pages(certificate_overlay_texts(request), codes, request.layout);
    if (overlay.isEmpty())
        throw CertificateError(QStringLiteral("Die Bescheinigung konnte nicht gezeichnet werden."));
    QByteArray certificate;
    try {
        certificate = merge_onto_template(templatePdf, overlay);
    } catch (const PdfMergeError& e) {
        throw CertificateError(
            QStringLiteral("Die Bescheinigung konnte nicht zusammengesetzt werden: %1")
                .arg(QString::fromLocal8Bit(e.what())));
    }

    files.pdfPath = folder.filePath(kCertificateFileName);
    write_whole_file(files.pdfPath, certificate,
                     QStringLiteral("Die Datei „%1“ kann nicht ersetzt werden. Ist sie noch in "
                                    "einem anderen Programm geöffnet? (%2)"));
    return files;
}

} // namespace qrcodes
