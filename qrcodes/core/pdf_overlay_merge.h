#pragma once

#include <QByteArray>
#include <stdexcept>

namespace qrcodes {

class PdfMergeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PdfMergeError unless `pdf` is a readable PDF with at least one page.
void checkPdfTemplate(const QByteArray& pdf);

// Page i of the result shows the template's first page with overlay page i drawn on top, neither
// scaled nor moved; each page keeps the template page's size. The template page is imported once:
// its content, fonts and images are in the result once and shared by every page.
// Throws PdfMergeError.
QByteArray mergeOntoTemplate(const QByteArray& templatePdf, const QByteArray& overlayPdf);

} // namespace qrcodes
