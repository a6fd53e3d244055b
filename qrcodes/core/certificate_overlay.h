#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

namespace qrcodes {

// Without letterhead for printing; with letterhead for mail and saving.
enum class CertificateLayout { WithoutLetterhead, WithLetterhead };

// Where the overlay items land, in PDF points from the lower-left corner of a US letter page:
// a text's baseline start, the image's lower-left corner.
struct OverlayPlacement {
    QPointF salutation, name, street, town, issuer, date, uuid, image, validity;
};
OverlayPlacement overlayPlacement(CertificateLayout layout);

inline constexpr qreal kOverlayPageWidth = 612;
inline constexpr qreal kOverlayPageHeight = 792;
inline constexpr qreal kOverlayImageSize = 100;
inline constexpr qreal kOverlayFontSize = 10;

// The texts that are the same on every page.
struct OverlayTexts {
    QString salutation, name, street, town, issuer, date, validity;
};

struct OverlayCode {
    QString uuid;
    QImage image;
};

// One overlay page per code, in order, as a PDF document in memory (US letter, 612 x 792 pt).
// Empty on failure.
QByteArray drawOverlayPages(const OverlayTexts& texts, const QList<OverlayCode>& codes,
                            CertificateLayout layout);

} // namespace qrcodes
