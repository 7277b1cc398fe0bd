// libpelvo-pdf: Qt's PDF module behind PdfEngine (Desktop/Desk/PdfEngine.h), loaded by
// the application when it first shows or draws a PDF. The only code that links
// Qt's PDF libraries.

#include "Desktop/Desk/PdfEngine.h"

#include <QPdfDocument>
#include <QPdfView>

namespace {

// Keeps no state between calls, so the single shared instance can serve several views and
// documents.
class QtPdfEngine final : public PdfEngine
{
public:
    View makeView(QWidget *parent) override
    {
        auto *pdf = new QPdfView(parent);
        pdf->setPageMode(QPdfView::PageMode::MultiPage);
        pdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        pdf->setBackgroundRole(QPalette::Window);
        return View{pdf, pdf};
    }

    // The document is returned whether or not loading worked, so the caller has to look at its
    // status. It reads from the device, which must stay open and alive as long as the document is
    // in use.
    QPdfDocument *openDocument(QIODevice *device, QObject *parent) override
    {
        auto *doc = new QPdfDocument(parent);
        doc->load(device);
        return doc;
    }

    void setDocument(QPdfView *view, QPdfDocument *document) override { view->setDocument(document); }

    void deleteDocument(QPdfDocument *document) override { delete document; }

    // Works in two passes: the sizes of all pages, in points, go to the callback together, and its
    // answer sets the pixels each page is drawn at. No value means the document could not be
    // opened or has no pages; an empty list means it opened but nothing was drawn.
    std::optional<QList<QImage>> render(QIODevice *device, const Sizes &sizes) override
    {
        QPdfDocument pdf;
        pdf.load(device);
        const int count = pdf.status() == QPdfDocument::Status::Ready ? pdf.pageCount() : 0;
        if (count <= 0)
            return std::nullopt;
        QList<QSizeF> boxes;
        boxes.reserve(count);
        for (int i = 0; i < count; ++i)
            boxes.append(pdf.pagePointSize(i));
        const QList<QSize> pixels = sizes(boxes);
        QList<QImage> pages;
        // A shorter answer draws only the first pages. Pages with an empty size or a failed
        // drawing are left out, so positions in the result can differ from page numbers: with page
        // 1 of 0 to 2 skipped, page 2 lands at index 1.
        for (int i = 0; i < count && i < pixels.size(); ++i) {
            if (pixels.at(i).isEmpty())
                continue;
            QImage image = pdf.render(i, pixels.at(i));
            if (!image.isNull())
                pages.append(std::move(image));
        }
        pdf.close();
        return pages;
    }
};

} // namespace

// C linkage keeps the exported name plain, so it can be looked up in the loaded library. The
// engine stays owned here; callers must not delete it.
extern "C" Q_DECL_EXPORT PdfEngine *pelvoPdfEngine()
{
    static QtPdfEngine engine;
    return &engine;
}
