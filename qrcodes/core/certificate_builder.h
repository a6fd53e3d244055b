#pragma once

#include "qrcodes/core/certificate_overlay.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace qrcodes {

// The record keys a certificate prints.
extern const QStringList kCertificateRecordKeys;

inline constexpr auto kCertificateFileName = "bescheinigung.pdf";

// "res/templates/pdf_ohne_kopfbogen.pdf" or "res/templates/pdf_mit_kopfbogen.pdf", relative to
// the working folder.
QString certificateTemplatePath(CertificateLayout layout);

struct CertificateRequest {
    QHash<QString, QString> record; // the shown record: column name -> text
    QString issuerFirstname;
    QString issuerLastname;
    QDate today;
    QString templatePath;
    CertificateLayout layout = CertificateLayout::WithoutLetterhead;
    QStringList qrUuids; // the ticked rows' UUIDs in page order; "" for a row without one
};

struct CertificateFiles {
    QString pdfPath;          // absolute
    QStringList qrImagePaths; // absolute, "qr_<i>.png" in page order
};

// A certificate that could not be built; the message is German and says what failed.
class CertificateError : public std::runtime_error {
public:
    explicit CertificateError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// "DD.MM.YYYY" and "31.12.YYYY".
QString certificateDateText(QDate date);
QString certificateValidityText(QDate date);

// The texts every page of the request shows; joined values are separated by one blank, so an
// empty first and last name give " ".
OverlayTexts certificateOverlayTexts(const CertificateRequest& request);

// Builds the certificate in `outputFolder` (the user's temporary folder): one page per QR code,
// each the template's first page with the overlay on top, written as qr_<i>.png and
// bescheinigung.pdf. Everything is checked before the first file is written; bescheinigung.pdf is
// replaced in one step, so a failure never leaves a half-written certificate.
// Throws CertificateError.
CertificateFiles buildCertificate(const CertificateRequest& request, const QString& outputFolder);

} // namespace qrcodes
