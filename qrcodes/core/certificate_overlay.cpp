/*
 * Draws the variable parts of every certificate page into one in-memory PDF of letter-size pages.
 * Each layout has fixed positions, and every page shows the same texts plus its own UUID and QR
 * image. Positions are kept in PDF coordinates and flipped for QPainter at draw time.
 */
#include "qrcodes/core/certificate_overlay.h"

#include "qrcodes/core/certificate_fonts.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace qrcodes {

OverlayPlacement overlayPlacement(CertificateLayout layout) {
    // Each layout lists the nine points in the struct's field order: salutation, name, street,
    // town, issuer, date, uuid, image, validity.
    if (layout == CertificateLayout::WithoutLetterhead)
        return {{80, 688},  {80, 673},  {80, 658},  {80, 643}, {425, 656},
                {425, 567}, {350, 433}, {400, 323}, {222, 257}};
    // The letterhead pushes every text 3 pt down; the image moves 2 pt up.
    return {{80, 685},  {80, 670},  {80, 655},  {80, 640}, {425, 653},
            {425, 564}, {350, 430}, {400, 325}, {222, 254}};
}

namespace {

// QPainter measures from the top-left corner, y downwards.
QPointF baseline(QPointF pdfPoint) {
    // For example, a baseline at PDF y 688 lands 792 - 688 = 104 points from the top.
    return {pdfPoint.x(), kOverlayPageHeight - pdfPoint.y()};
}

void drawPage(QPainter& painter, const OverlayPlacement& at, const OverlayTexts& texts,
              const OverlayCode& code) {
    painter.drawText(baseline(at.salutation), texts.salutation);
    painter.drawText(baseline(at.name), texts.name);
    painter.drawText(baseline(at.street), texts.street);
    painter.drawText(baseline(at.town), texts.town);
    painter.drawText(baseline(at.issuer), texts.issuer);
    painter.drawText(baseline(at.date), texts.date);
    painter.drawText(baseline(at.uuid), code.uuid);
    // drawImage wants the top-left corner: the image point {400, 323} gives y 792 - 323 = 469, and
    // minus the 100-point size that is 369.
    const QPointF topLeft = baseline(at.image) - QPointF(0, kOverlayImageSize);
    painter.drawImage(QRectF(topLeft, QSizeF(kOverlayImageSize, kOverlayImageSize)), code.image);
    painter.drawText(baseline(at.validity), texts.validity);
}

} // namespace

QByteArray drawOverlayPages(const OverlayTexts& texts, const QList<OverlayCode>& codes,
                            CertificateLayout layout) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and painter live in this block, so both are gone before the bytes are
        // returned.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setResolution(72); // one device unit = one point
        QPainter painter;
        // Any painter or page failure returns empty bytes, which buildCertificate treats as
        // failure.
        if (!painter.begin(&writer))
            return {};
        // Without it QPdfWriter stores images as JPEG, which blurs the QR modules.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.setFont(certificateFont(kCertificateTextFont, kOverlayFontSize));
        painter.setPen(Qt::black);
        const OverlayPlacement at = overlayPlacement(layout);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            // The writer starts with one page; each later code asks for another.
            if (i > 0 && !writer.newPage())
                return {};
            drawPage(painter, at, texts, codes.at(i));
        }
        if (!painter.end())
            return {};
    }
    return pdf;
}

} // namespace qrcodes
