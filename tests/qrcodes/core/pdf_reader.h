#pragma once

// Reads a PDF back with poppler: page sizes, words with their boxes in PDF points (origin lower
// left, y up, like the certificate's own coordinates) and pages rendered to images.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

struct PdfWord {
    QString text;
    qreal left = 0;
    qreal bottom = 0; // lower edge of the word's box, from the page's lower edge
    qreal right = 0;
};

class PdfReader {
public:
    explicit PdfReader(const QString& path)
        : doc(poppler::document::load_from_file(path.toStdString())) {}

    bool isOpen() const { return doc && !doc->is_locked(); }
    int pageCount() const { return doc ? doc->pages() : 0; }

    QSizeF pageSize(int index) const {
        const std::unique_ptr<poppler::page> page(doc->create_page(index));
        const poppler::rectf box = page->page_rect(poppler::media_box);
        return {box.width(), box.height()};
    }

    QList<PdfWord> words(int index) const {
        const std::unique_ptr<poppler::page> page(doc->create_page(index));
        const qreal height = page->page_rect(poppler::media_box).height();
        QList<PdfWord> result;
        for (const poppler::text_box& box : page->text_list()) {
            const poppler::byte_array utf8 = box.text().to_utf8();
            const poppler::rectf r = box.bbox(); // top-left origin, y down
            result << PdfWord{QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), r.left(),
                              height - r.bottom(), r.right()};
        }
        return result;
    }

    // The page at `dpi`, as a 32-bit image (white where nothing is drawn).
    QImage render(int index, double dpi) const {
        const std::unique_ptr<poppler::page> page(doc->create_page(index));
        poppler::page_renderer renderer;
        renderer.set_paper_color(0xffffffff);
        const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
        return QImage(reinterpret_cast<const uchar*>(image.const_data()), image.width(),
                      image.height(), image.bytes_per_row(), QImage::Format_ARGB32)
            .copy();
    }

    QStringList fontNames() const {
        QStringList names;
        for (const poppler::font_info& font : doc->fonts())
            names << QString::fromStdString(font.name());
        return names;
    }

private:
    std::unique_ptr<poppler::document> doc;
};

// The words of one line that starts at (x, bottom): the word whose box starts at x on that lower
// edge, followed by the words right after it on the same edge, joined by blanks.
inline QString lineStartingAt(const QList<PdfWord>& words, qreal x, qreal bottom,
                              qreal tolerance = 0.3) {
    QList<PdfWord> line;
    for (const PdfWord& w : words) {
        if (std::abs(w.bottom - bottom) <= tolerance && w.left >= x - tolerance)
            line << w;
    }
    std::sort(line.begin(), line.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
    if (line.isEmpty() || std::abs(line.first().left - x) > tolerance)
        return {};
    QStringList parts{line.first().text};
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line.at(i).left - line.at(i - 1).right > 12) // a gap wider than a blank ends the line
            break;
        parts << line.at(i).text;
    }
    return parts.join(' ');
}
