#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>

// The images of a document file's pages: every page of a PDF, or else the one
// image of a file in any format Qt reads. The file comes from outside (a
// server's answer, an imported original), so the images are bounded: a page is
// drawn at `scale` times its media box in points but no side above `maxSide`
// pixels, and all images of one file together within `budgetPixels` (a long
// file is drawn smaller, never cut short). Safe on any thread: it works on a
// PDF document of its own.
struct PdfRenderLimits
{
    qreal scale = 3;
    int maxSide = 4000;
    qint64 budgetPixels = 48'000'000; // about 190 MB of 32-bit pixels
};

// The pixel sizes the pages are drawn at, for media boxes in points (an empty
// or unreadable box gives an empty size: that page is left out).
QList<QSize> pdfPageSizes(const QList<QSizeF> &mediaBoxes, const PdfRenderLimits &limits);

// The page images in order; a page that cannot be drawn is left out; nothing at
// all when the bytes are neither a PDF with a drawable page nor an image.
QList<QImage> renderPdfPages(const QByteArray &bytes, const PdfRenderLimits &limits = {});
