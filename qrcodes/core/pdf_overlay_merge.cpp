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

// A further page showing the same template page as `first`: a shallow copy of its dictionary, so
// the content streams, fonts and images of the template are the very objects of `first`; only
// the dictionaries the overlay changes (resources and their XObjects) and the annotations, which
// belong to one page each, are the page's own.
QPDFObjectHandle shareTemplatePage(QPDF& out, QPDFObjectHandle first) {
    QPDFObjectHandle page = first.shallowCopy();
    QPDFObjectHandle resources = page.getKey("/Resources");
    if (resources.isDictionary()) {
        resources = resources.shallowCopy();
        if (resources.getKey("/XObject").isDictionary())
            resources.replaceKey("/XObject", resources.getKey("/XObject").shallowCopy());
        page.replaceKey("/Resources", resources);
    }
    QPDFObjectHandle annotations = page.getKey("/Annots");
    if (annotations.isArray() && annotations.getArrayNItems() > 0) {
        QPDFObjectHandle own = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle annotation : annotations.aitems())
            own.appendItem(out.makeIndirectObject(annotation.shallowCopy()));
        page.replaceKey("/Annots", own);
    }
    return out.makeIndirectObject(page);
}

// Draws `overlay` (a form XObject of `out`) over everything `page` already shows. The template's
// content is wrapped in q/Q so that a graphics state it leaves behind cannot shift the overlay.
// The page's contents become [open, the template's own streams, close]; `open` and `close` are
// one stream each for all pages.
void stampOverlay(QPDFPageObjectHelper& page, QPDFObjectHandle overlay,
                  const std::vector<QPDFObjectHandle>& templateContents, QPDFObjectHandle open,
                  QPDFObjectHandle& close, std::string& closeName) {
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
    if (close.isNull() || name != closeName) {
        // Identity placement: the overlay's points are the page's points.
        close = QPDFObjectHandle::newStream(page.getObjectHandle().getOwningQPDF(),
                                            "\nQ\nq\n" + name + " Do\nQ\n");
        closeName = name;
    }
    QPDFObjectHandle contents = QPDFObjectHandle::newArray();
    contents.appendItem(open);
    for (const QPDFObjectHandle& stream : templateContents)
        contents.appendItem(stream);
    contents.appendItem(close);
    page.getObjectHandle().replaceKey("/Contents", contents);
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
        // The template is read and imported once; every page shares its content. Foreign objects
        // are copied when the writer runs, so the sources stay open until then.
        const auto source = openPdf("template", templatePdf);
        outPages.addPage(firstPage(*source), false);
        const QPDFObjectHandle firstPage = outPages.getAllPages().back().getObjectHandle();
        const std::vector<QPDFObjectHandle> templateContents =
            QPDFPageObjectHelper(firstPage).getPageContents();
        const QPDFObjectHandle open = QPDFObjectHandle::newStream(&out, "q\n");
        QPDFObjectHandle close;
        std::string closeName;
        for (size_t i = 0; i < overlayPages.size(); ++i) {
            QPDFPageObjectHelper page(i == 0 ? firstPage : shareTemplatePage(out, firstPage));
            if (i > 0)
                outPages.addPage(page, false);
            QPDFPageObjectHelper overlayPage = overlayPages[i];
            stampOverlay(page, out.copyForeignObject(overlayPage.getFormXObjectForPage()),
                         templateContents, open, close, closeName);
        }

        QPDFWriter writer(out);
        writer.setOutputMemory();
        writer.setObjectStreamMode(qpdf_o_generate);
        // Streams that are compressed already are written as they are, not decoded and packed
        // again.
        writer.setDecodeLevel(qpdf_dl_none);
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
