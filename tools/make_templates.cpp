// Draws the two certificate templates, res/templates/pdf_ohne_kopfbogen.pdf and
// pdf_mit_kopfbogen.pdf: a "Bescheinigung" page in US letter size whose labels sit beside the
// places where the certificate overlay later writes the person, the issuer, the dates and the QR
// code. The letterhead version adds the office's head and foot and, like its overlay, draws its
// texts 3 pt lower and its image frame 2 pt higher. The frame sits evenly around the QR image, and
// the letterhead's rules reach past a long QR code number.
//
// Usage: QT_QPA_PLATFORM=offscreen make_templates <repository root>

#include "qrcodes/core/certificate_fonts.h"

#include <QColor>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

constexpr qreal kPageHeight = 792;
const QColor kTeal(0x00, 0x79, 0x6b);
const QColor kGrey(0x61, 0x61, 0x61);

struct Template {
    QString fileName;
    bool letterhead;
};

// PDF coordinates (origin lower left, y up) to the painter's (origin upper left, y down).
qreal fromBottom(qreal y) {
    return kPageHeight - y;
}

class TemplatePainter {
public:
    TemplatePainter(QPainter& painter, bool letterhead)
        : p(painter)
        , textShift(letterhead ? -3 : 0)
        , imageShift(letterhead ? 2 : 0) {}

    void text(qreal x, qreal y, const QString& text, qreal size, const QColor& colour,
              const char* face = "Expletus_Sans") {
        p.setFont(qrcodes::certificateFont(face, size));
        p.setPen(colour);
        p.drawText(QPointF(x, fromBottom(y + textShift)), text);
    }
    void centred(qreal y, const QString& text, qreal size, const char* face) {
        p.setFont(qrcodes::certificateFont(face, size));
        p.setPen(Qt::black);
        const QRectF line(0, fromBottom(y + textShift) - size * 2, 612, size * 2);
        p.drawText(line, Qt::AlignHCenter | Qt::AlignBottom, text);
    }
    void rule(qreal x1, qreal x2, qreal y, const QColor& colour, qreal width) {
        p.setPen(QPen(colour, width));
        p.drawLine(QPointF(x1, fromBottom(y)), QPointF(x2, fromBottom(y)));
    }
    // The frame around the QR image, which lands at (400, 323) with 100 x 100 pt: the same
    // 3 pt on every side, which keeps its top clear of the QR code number written 5 pt above the
    // image (letterhead layout).
    void qrFrame() {
        constexpr qreal kImageX = 400, kImageY = 323, kImageSize = 100, kMargin = 3;
        p.setPen(QPen(kGrey, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(kImageX - kMargin,
                          fromBottom(kImageY + imageShift + kImageSize + kMargin),
                          kImageSize + 2 * kMargin, kImageSize + 2 * kMargin));
    }

private:
    QPainter& p;
    qreal textShift;
    qreal imageShift;
};

// Where a long QR code number ends: the overlay writes it at x 350 in Expletus Sans 10 pt, 32
// hexadecimal digits and 4 hyphens. A random number mixes narrow and wide digits; a long one is
// taken as all its digits as wide as the average of the eight widest.
qreal longUuidEnd(QPaintDevice* page) {
    const QFontMetricsF metrics(qrcodes::certificateFont("Expletus_Sans", 10), page);
    QList<qreal> widths;
    for (const QChar c : QStringLiteral("0123456789abcdef"))
        widths << metrics.horizontalAdvance(c);
    std::sort(widths.begin(), widths.end(), std::greater<>());
    const qreal wideDigit = std::accumulate(widths.begin(), widths.begin() + 8, 0.0) / 8;
    std::printf("digits %.2f to %.2f pt wide; a long number ends at %.1f pt\n", widths.last(),
                widths.first(), 350 + 32 * wideDigit + 4 * metrics.horizontalAdvance('-'));
    return 350 + 32 * wideDigit + 4 * metrics.horizontalAdvance(QLatin1Char('-'));
}

void drawLetterhead(TemplatePainter& t, QPaintDevice* page) {
    // The rules end clear of a long QR code number, with room to spare.
    const qreal right = std::ceil(longUuidEnd(page)) + 8;
    t.text(80, 748, "Zalvo", 22, kTeal, "Expletus_SansBd");
    t.text(80, 734, "Bürgerservice · Ausgabe persönlicher QR-Codes", 9, kGrey);
    t.rule(80, right, 726, kTeal, 1.5);
    t.text(80, 703, "Zalvo · Musterstraße 1 · 12345 Musterstadt", 6.5, kGrey);
    t.rule(80, right, 70, kTeal, 0.75);
    t.text(80, 56, "Zalvo · Musterstraße 1 · 12345 Musterstadt · Telefon 01234 567890", 7.5, kGrey);
}

void drawBody(TemplatePainter& t) {
    t.text(425, 670, "Ausgestellt von", 8, kGrey);
    t.text(425, 581, "Datum", 8, kGrey);
    t.centred(505, "Bescheinigung", 26, "Expletus_SansBd");
    t.text(80, 470, "Hiermit wird bescheinigt, dass der oben genannten Person der folgende", 10,
           Qt::black);
    t.text(80, 456, "persönliche QR-Code ausgestellt wurde.", 10, Qt::black);
    t.text(80, 433, "QR-Code-Nummer:", 10, Qt::black, "Expletus_SansBd");
    t.qrFrame();
    t.text(80, 380, "Bitte bewahren Sie diese", 9, kGrey, "Expletus_SansIt");
    t.text(80, 368, "Bescheinigung sorgfältig auf.", 9, kGrey, "Expletus_SansIt");
    t.text(80, 257, "Gültig bis:", 10, Qt::black, "Expletus_SansBd");
    t.text(80, 150,
           "Diese Bescheinigung wurde maschinell erstellt und ist ohne Unterschrift gültig.", 8,
           kGrey);
}

bool writeTemplate(const QString& path, bool letterhead) {
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setResolution(72);
    writer.setTitle("Bescheinigung");
    writer.setCreator("Dashboard Zalvo");
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    TemplatePainter t(painter, letterhead);
    if (letterhead)
        drawLetterhead(t, &writer);
    drawBody(t);
    return painter.end();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: make_templates <repository root>\n", stderr);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (qrcodes::registerCertificateFonts(root.filePath("res")).size() != 4)
        return 1;
    root.mkpath("res/templates");
    const Template templates[] = {{"pdf_ohne_kopfbogen.pdf", false},
                                  {"pdf_mit_kopfbogen.pdf", true}};
    for (const Template& tpl : templates) {
        const QString path = root.filePath("res/templates/" + tpl.fileName);
        if (!writeTemplate(path, tpl.letterhead)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
