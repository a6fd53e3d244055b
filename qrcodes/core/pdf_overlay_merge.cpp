#include "qrcodes/core/pdf_overlay_merge.h"

#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

namespace qrcodes {
namespace {

// The QPDF reads straight from `bytes`, which must outlive it.
std::unique_ptr<QPDF> openPdf(const char* description, const QByteArray& bytes) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile(description, bytes.constData(), size_t(bytes.size()));
    return pdf;
}

QPDFPageObjectHelper firstPage(QPDF& pdf) {
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (pages.empty())
        throw PdfMergeError("the document has no page");
    return pages.front();
}

// Draws `overlay` (a form XObject of `out`) over everything `page` already shows. The template's
// content is wrapped in q/Q so that a graphics state it leaves behind cannot shift the overlay.
void stampOverlay(QPDF& out, QPDFPageObjectHelper& page, QPDFObjectHandle overlay) {
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    if (!resources.getKey("/XObject").isDictionary())
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    int suffix = 1;
    const std::string name = resources.getUniqueResourceName("/Fx", suffix);
    resources.getKey("/XObject").replaceKey(name, overlay);
    page.addPageContents(QPDFObjectHandle::newStream(&out, "q\n"), true);
    // Identity placement: the overlay's points are the page's points.
    page.addPageContents(QPDFObjectHandle::newStream(&out, "\nQ\nq\n" + name + " Do\nQ\n"), false);
}

} // namespace

void checkPdfTemplate(const QByteArray& pdf) {
    try {
        const auto document = openPdf("template", pdf);
        firstPage(*document);
    } catch (const PdfMergeError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfMergeError(e.what());
    }
}

QByteArray mergeOntoTemplate(const QByteArray& templatePdf, const QByteArray& overlayPdf) {
    try {
        const auto overlay = openPdf("overlay", overlayPdf);
        const std::vector<QPDFPageObjectHelper> overlayPages =
            QPDFPageDocumentHelper(*overlay).getAllPages();

        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        // Foreign objects are copied when the writer runs, so every source stays open until then.
        std::vector<std::unique_ptr<QPDF>> templates;
        for (QPDFPageObjectHelper overlayPage : overlayPages) {
            templates.push_back(openPdf("template", templatePdf));
            outPages.addPage(firstPage(*templates.back()), false);
            QPDFPageObjectHelper page = outPages.getAllPages().back();
            stampOverlay(out, page, out.copyForeignObject(overlayPage.getFormXObjectForPage()));
        }

        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                          qsizetype(buffer->getSize()));
    } catch (const PdfMergeError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfMergeError(e.what());
    }
}

} // namespace qrcodes
