/*
 * Builds certificates with qrcodes::buildCertificate from the bundled templates and from generated
 * ones. Each PDF is then read back through poppler to check page count and size, the overlay lines
 * at fixed points and the embedded font. After rendering, the test decodes each page's QR code and
 * checks where its dark modules sit. The overlay texts are also checked alone through
 * certificateOverlayTexts. Further tests cover a multi-page A4 template, a rebuild into a used
 * folder, and failures, which must throw a CertificateError naming the cause and leave the old
 * certificate and the folder's entries as they were.
 */
#include "qrcodes/core/certificate_builder.h"
#include "qrcodes/core/certificate_fonts.h"
#include "qrcodes/core/qr_image.h"
#include "tests/qrcodes/core/pdf_reader.h"
#include "tests/qrcodes/core/qr_decode.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using qrcodes::CertificateError;
using qrcodes::CertificateLayout;
using qrcodes::CertificateRequest;

namespace {

// Three distinct UUIDs, one per page, so each page's text and QR code can be matched to its place
// in the request.
const QStringList kUuids{"0b7c6f0e-4a0f-4f4e-9d59-1c2b3a4d5e6f",
                         "9e1d2c3b-5a6f-4e7d-8c9b-0a1b2c3d4e5f",
                         "11111111-2222-4333-8444-555555555555"};

// Umlauts, ß and a hyphenated surname check that non-ASCII text is embedded and read back whole.
QHash<QString, QString> sampleRecord() {
    return {{"UUID", "d2a1c0de-0000-4000-8000-000000000001"},
            {"Anrede", "Frau"},
            {"Vorname", "Jördis"},
            {"Nachname", "Müller-Lüdenscheidt"},
            {"Strasse", "Große Straße"},
            {"Hausnummer", "12a"},
            {"Ort", "Köln"},
            {"Postleitzahl", "50667"}};
}

// Templates and fonts are looked up below the folder named by the DZ_SOURCE_DIR environment
// variable.
QString sourcePath(const QString& relative) {
    return QDir(qEnvironmentVariable("DZ_SOURCE_DIR")).filePath(relative);
}

CertificateRequest sampleRequest(CertificateLayout layout) {
    CertificateRequest request;
    request.record = sampleRecord();
    request.issuerFirstname = "Erika";
    request.issuerLastname = "Mustermann";
    // A fixed day makes the expected texts exact: the date prints as 05.03.2031 and the validity
    // as the last day of that year, 31.12.2031.
    request.today = QDate(2031, 3, 5);
    request.layout = layout;
    request.templatePath = sourcePath(layout == CertificateLayout::WithoutLetterhead
                                          ? "res/templates/pdf_ohne_kopfbogen.pdf"
                                          : "res/templates/pdf_mit_kopfbogen.pdf");
    request.qrUuids = kUuids;
    return request;
}

// A template of `pages` pages of `size`, page n saying "Vorlagenseite n".
QString writeTemplate(const QString& path, QPageSize size, int pages) {
    // With no margins and 72 dpi, one painter unit is one PDF point, so the text lands 100 points
    // below the top; writing it without a blank keeps it a single poppler word.
    QPdfWriter writer(path);
    writer.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int n = 1; n <= pages; ++n) {
        if (n > 1)
            writer.newPage();
        painter.drawText(QPointF(300, 100), QStringLiteral("Vorlagenseite%1").arg(n));
    }
    return path;
}

// Lower edge of the QR code's dark modules' bounding box, and its left edge, in PDF points,
// found in the page rendered at `dpi` inside the area where the image may land.
QRectF darkBox(const QImage& page, double dpi, QRectF searchPdf, qreal pageHeight) {
    // Pixels per point: at 144 dpi scale is 2, so the search area 390..510 by 310..420 points
    // becomes pixel columns 780..1020 and, flipped against the 792-point page, rows 744..964.
    const qreal scale = dpi / 72.0;
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    const int x0 = int(searchPdf.left() * scale), x1 = int(searchPdf.right() * scale);
    const int y0 = int((pageHeight - searchPdf.bottom()) * scale);
    const int y1 = int((pageHeight - searchPdf.top()) * scale);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // A grey value below 50 counts as part of a dark module, which keeps light
            // anti-aliased edge pixels out.
            if (qGray(page.pixel(x, y)) < 50) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    // Back to PDF points, y up: (left, bottom) .. (right, top).
    return QRectF(QPointF(minX / scale, pageHeight - (maxY + 1) / scale),
                  QPointF((maxX + 1) / scale, pageHeight - minY / scale));
}

} // namespace

class TestCertificateBuilder : public QObject {
    Q_OBJECT
private:
    QTemporaryDir tmp;
    // Set once in initTestCase and subtracted from every expected baseline.
    qreal descent = 0; // how far below the baseline poppler puts a 10 pt word's lower edge

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        // The certificate fonts must be registered before any build; four of them are expected
        // from res.
        QCOMPARE(qrcodes::registerCertificateFonts(sourcePath("res")).size(), 4);
        // poppler's word boxes reach down to the font's descent below the baseline.
        const QRawFont regular(sourcePath("res/fonts/Expletus_Sans/ExpletusSans-Regular.ttf"), 10);
        QVERIFY(regular.isValid());
        descent = regular.descent();
    }

    void pagesCarryTheLayoutsItems_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<qreal>>("ys");
        // salutation, name, street, town, issuer, date, uuid, image, validity
        QTest::newRow("ohne Kopfbogen")
            << int(CertificateLayout::WithoutLetterhead)
            << QList<qreal>{688, 673, 658, 643, 656, 567, 433, 323, 257};
        QTest::newRow("mit Kopfbogen") << int(CertificateLayout::WithLetterhead)
                                       << QList<qreal>{685, 670, 655, 640, 653, 564, 430, 325, 254};
    }
    void pagesCarryTheLayoutsItems() {
        QFETCH(int, layout);
        QFETCH(QList<qreal>, ys);
        const QString folder = tmp.filePath(QString::number(layout));
        QVERIFY(QDir().mkpath(folder));
        const auto files =
            qrcodes::buildCertificate(sampleRequest(CertificateLayout(layout)), folder);

        // The PDF is always named bescheinigung.pdf in the output folder, with one PNG per UUID.
        QCOMPARE(files.pdfPath, QDir(folder).absoluteFilePath("bescheinigung.pdf"));
        QCOMPARE(files.qrImagePaths.size(), 3);
        const PdfReader pdf(files.pdfPath);
        QVERIFY(pdf.isOpen());
        QCOMPARE(pdf.pageCount(), 3);
        // The certificate font must appear among the fonts the PDF lists.
        QVERIFY(pdf.fontNames().join(' ').contains("ExpletusSans-Regular"));
        QFile bytes(files.pdfPath);
        QVERIFY(bytes.open(QIODevice::ReadOnly));
        QVERIFY2(!bytes.readAll().contains("/DCTDecode"), "QR images must not be stored as JPEG");

        for (int i = 0; i < 3; ++i) {
            // Letter size in points, taken over from the template.
            QCOMPARE(pdf.pageSize(i), QSizeF(612, 792));
            const QList<PdfWord> words = pdf.words(i);
            // poppler's word boxes end the font's descent below the baseline, so the expected
            // baseline is lowered by descent before it is matched against a word's lower edge.
            const auto at = [&](qreal x, qreal y) { return lineStartingAt(words, x, y - descent); };
            QCOMPARE(at(80, ys[0]), "Frau");
            QCOMPARE(at(80, ys[1]), "Jördis Müller-Lüdenscheidt");
            QCOMPARE(at(80, ys[2]), "Große Straße 12a");
            QCOMPARE(at(80, ys[3]), "50667 Köln");
            QCOMPARE(at(425, ys[4]), "Erika Mustermann");
            QCOMPARE(at(425, ys[5]), "05.03.2031");
            QCOMPARE(at(350, ys[6]), kUuids[i]);
            QCOMPARE(at(222, ys[8]), "31.12.2031");

            // 144 dpi gives two pixels per point, enough for zbar and for the 0.75-point box
            // tolerance, which is 1.5 pixels.
            const double dpi = 144;
            const QImage page = pdf.render(i, dpi);
            QCOMPARE(decodeQrSymbols(page), QStringList{kUuids[i]});
            // The image spans the code's modules plus the quiet zone of 4 on each side.
            const int modules = qrcodes::makeQrImage(kUuids[i], qrcodes::QrLevel::M).width() / 10;
            const qreal module = 100.0 / modules, quiet = 4 * module;
            // Spans 10 points either side of the image and, vertically, from below its lower edge
            // to above where its dark modules end in either layout.
            const QRectF box = darkBox(page, dpi, QRectF(390, 310, 120, 110), 792);
            QVERIFY2(std::abs(box.left() - (400 + quiet)) < 0.75,
                     qPrintable(QString::number(box.left())));
            // box.top() is the lower edge in PDF terms, so the dark modules begin one quiet zone
            // above the image's lower edge ys[7].
            QVERIFY2(std::abs(box.top() - (ys[7] + quiet)) < 0.75,
                     qPrintable(QString::number(box.top())));
            // The dark width is the module count less four quiet modules on each side.
            QVERIFY2(std::abs(box.width() - (modules - 8) * module) < 0.75,
                     qPrintable(QString::number(box.width())));
        }
        // Each PNG is named after its page index and decodes on its own to the same UUID.
        for (int i = 0; i < 3; ++i) {
            const QString png = QDir(folder).absoluteFilePath(QString("qr_%1.png").arg(i));
            QCOMPARE(files.qrImagePaths.at(i), png);
            QCOMPARE(decodeQrSymbols(QImage(png)), QStringList{kUuids[i]});
        }
    }

    // The issuer is first name, one blank, last name, with no trimming: two empty names give a
    // single blank, and a lone last name keeps its leading blank.
    void textsJoinWithOneBlank_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("issuer");
        QTest::newRow("both") << "Erika"
                              << "Mustermann"
                              << "Erika Mustermann";
        QTest::newRow("both empty") << ""
                                    << ""
                                    << " ";
        QTest::newRow("last only") << ""
                                   << "Mustermann"
                                   << " Mustermann";
    }
    void textsJoinWithOneBlank() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, issuer);
        CertificateRequest request = sampleRequest(CertificateLayout::WithLetterhead);
        request.issuerFirstname = first;
        request.issuerLastname = last;
        // An empty house number still leaves the blank after the street name.
        request.record["Hausnummer"] = "";
        // A year below 1000 shows that the year is zero-padded to four digits; on 31 December the
        // validity, the last day of the same year, equals the date.
        request.today = QDate(987, 12, 31);
        const auto texts = qrcodes::certificateOverlayTexts(request);
        QCOMPARE(texts.issuer, issuer);
        QCOMPARE(texts.street, "Große Straße ");
        QCOMPARE(texts.date, "31.12.0987");
        QCOMPARE(texts.validity, "31.12.0987");
    }

    // Only the first page of a template counts, its size is kept, and the overlay lands on its
    // points unscaled even when the page is not letter size.
    void multiPageA4TemplateGivesItsFirstPageOnly() {
        const QString folder = tmp.filePath("a4");
        QVERIFY(QDir().mkpath(folder));
        CertificateRequest request = sampleRequest(CertificateLayout::WithoutLetterhead);
        // The generated template is A4 with two pages, each naming its own page number.
        request.templatePath = writeTemplate(tmp.filePath("a4.pdf"), QPageSize(QPageSize::A4), 2);
        request.qrUuids = kUuids.mid(0, 2);
        const PdfReader pdf(qrcodes::buildCertificate(request, folder).pdfPath);
        QCOMPARE(pdf.pageCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // A4 is about 595.3 by 841.9 points, which toSize rounds to 595 by 842.
            QCOMPARE(pdf.pageSize(i).toSize(), QSize(595, 842));
            const QList<PdfWord> words = pdf.words(i);
            const auto texts = [&] {
                QStringList all;
                for (const PdfWord& w : words)
                    all << w.text;
                return all;
            }();
            QVERIFY(texts.contains("Vorlagenseite1"));
            // Only the template's first page is copied onto every certificate page.
            QVERIFY(!texts.contains("Vorlagenseite2"));
            // The same baselines as in the letter-size layout, measured from the lower edge, show
            // that the overlay is neither scaled nor moved on the taller page.
            QCOMPARE(lineStartingAt(words, 80, 688 - descent), "Frau");
            QCOMPARE(lineStartingAt(words, 350, 433 - descent), kUuids[i]);
        }
    }

    void rebuildReplacesTheCertificate() {
        const QString folder = tmp.filePath("rebuild");
        QVERIFY(QDir().mkpath(folder));
        // The first, three-page build leaves the PDF and qr_0..qr_2 in the folder before the
        // one-UUID rebuild.
        qrcodes::buildCertificate(sampleRequest(CertificateLayout::WithoutLetterhead), folder);
        CertificateRequest request = sampleRequest(CertificateLayout::WithLetterhead);
        request.qrUuids = {kUuids[1]};
        const auto files = qrcodes::buildCertificate(request, folder);
        const PdfReader pdf(files.pdfPath);
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(lineStartingAt(pdf.words(0), 80, 685 - descent), "Frau");
        // qr_0.png is overwritten with the new request's only UUID.
        QCOMPARE(decodeQrSymbols(QImage(QDir(folder).filePath("qr_0.png"))),
                 QStringList{kUuids[1]});
        // Images of the longer, earlier certificate stay; nothing else is left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{"bescheinigung.pdf", "qr_0.png", "qr_1.png", "qr_2.png"}));
    }

    // Each row names how the request is spoiled and a fragment that the thrown message must
    // contain.
    void failuresSayWhatFailedAndKeepTheOldCertificate_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("template missing") << "template missing"
                                          << "wurde nicht gefunden";
        QTest::newRow("template broken") << "template broken"
                                         << "keine lesbare PDF-Datei";
        QTest::newRow("row without uuid") << "row without uuid"
                                          << "keine gültige UUID";
        QTest::newRow("not a uuid") << "not a uuid"
                                    << "keine gültige UUID („kein-QR“)";
        QTest::newRow("record lacks a key") << "record lacks a key"
                                            << "das Feld „Ort“";
        QTest::newRow("nothing ticked") << "nothing ticked"
                                        << "kein QR-Code ausgewählt";
        QTest::newRow("folder unwritable") << "folder unwritable"
                                           << "temporären Ordner";
        QTest::newRow("certificate held") << "certificate held"
                                          << "kann nicht ersetzt werden";
    }
    void failuresSayWhatFailedAndKeepTheOldCertificate() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        // A folder per data row keeps one row's files out of another row's comparison.
        const QString folder = tmp.filePath("fail-" + QString(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString oldCertificate = QDir(folder).filePath("bescheinigung.pdf");
        CertificateRequest request = sampleRequest(CertificateLayout::WithoutLetterhead);
        QString outputFolder = folder;
        if (failure == "template missing") {
            request.templatePath = tmp.filePath("nowhere.pdf");
        } else if (failure == "template broken") {
            request.templatePath = QDir(folder).filePath("broken.pdf");
            QFile broken(request.templatePath);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("%PDF-1.4\nthis is no document\n");
        } else if (failure == "row without uuid") {
            // An empty UUID after a valid one must still be rejected before anything is written.
            request.qrUuids = {kUuids[0], QString()};
        } else if (failure == "not a uuid") {
            request.qrUuids = {"kein-QR"};
        } else if (failure == "record lacks a key") {
            request.record.remove("Ort");
        } else if (failure == "nothing ticked") {
            request.qrUuids.clear();
        } else if (failure == "folder unwritable") {
            // A folder below a plain file cannot exist, whoever runs the test.
            QFile plain(QDir(folder).filePath("plain"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            outputFolder = plain.fileName() + "/temp";
        } else if (failure == "certificate held") {
            // A non-empty folder in its place cannot be replaced by a file.
            QVERIFY(QDir().mkpath(oldCertificate + "/inside"));
        }
        // A recognisable old certificate is put in place so the test can show it survives; in the
        // held case a folder already occupies its name.
        if (failure != "certificate held") {
            QFile old(oldCertificate);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old certificate");
        }
        // Entries are listed before the build so they can be compared with those after the
        // failure.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        try {
            qrcodes::buildCertificate(request, outputFolder);
            // Reached only when no CertificateError was thrown.
            QFAIL("no error");
        } catch (const CertificateError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        if (failure == "certificate held") {
            // The folder standing in the certificate's place is left as it was.
            QVERIFY(QFileInfo(oldCertificate).isDir());
        } else {
            QFile old(oldCertificate);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), "old certificate");
        }
        // Checks come before writing: only the last step may have written QR images.
        QStringList after = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (failure == "certificate held")
            after.removeAll("qr_0.png"), after.removeAll("qr_1.png"), after.removeAll("qr_2.png");
        QCOMPARE(after, before);
    }
};

// Creates a GUI application object, which QPainter, QPdfWriter and QRawFont rely on, unlike the
// GUI-less statistics test.
QTEST_MAIN(TestCertificateBuilder)
#include "tst_certificate_builder.moc"
