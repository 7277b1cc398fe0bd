#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <optional>

class QIODevice;
class QObject;
class QPdfDocument;
class QPdfView;
class QWidget;

// Qt's PDF module (the PDF engine and its view, a few megabytes resident once
// loaded) as a module of our own, libpelvo-pdf beside the application's library,
// loaded when the first PDF is shown or drawn: a start that shows none never
// loads it. Its types are only named here; PdfKitView and renderPdfPages use it.
//
//     if (PdfEngine *pdf = PdfEngine::get())
//         view = pdf->makeView(parent);
class PdfEngine
{
public:
    virtual ~PdfEngine() = default;

    // The loaded module, or null when it cannot be loaded (then no PDF shows:
    // the same as bytes that are no PDF). Loads once; any thread.
    static PdfEngine *get();

    // A continuous vertical view of pages fitted to the width, on the window's
    // background; `widget` is the same object as a QWidget.
    struct View
    {
        QPdfView *view = nullptr;
        QWidget *widget = nullptr;
    };
    virtual View makeView(QWidget *parent) = 0;
    // A document read from the device (which must outlive it).
    virtual QPdfDocument *openDocument(QIODevice *device, QObject *parent) = 0;
    virtual void setDocument(QPdfView *view, QPdfDocument *document) = 0;
    virtual void deleteDocument(QPdfDocument *document) = 0;

    // The pages of PDF bytes drawn at the sizes `sizes` gives for their media
    // boxes in points (an empty size leaves the page out); nothing when the bytes
    // are no PDF with pages.
    using Sizes = std::function<QList<QSize>(const QList<QSizeF> &)>;
    virtual std::optional<QList<QImage>> render(QIODevice *device, const Sizes &sizes) = 0;
};
