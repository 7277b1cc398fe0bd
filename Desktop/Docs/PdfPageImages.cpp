/*
 * Turns a file's bytes into bounded images. renderPdfPages offers the bytes to the PDF engine
 * first and falls back to readImage. Both paths get their pixel sizes from pdfPageSizes, which
 * first limits each page's longest side and then shrinks all pages by one common factor if their
 * total is over the budget.
 */
#include "Desktop/Docs/PdfPageImages.h"

#include "Desktop/Desk/PdfEngine.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// A size scaled by f, each side at least one pixel.
QSize scaledAtLeastOne(const QSizeF &size, qreal f)
{
    return QSize(std::max(1, int(std::floor(size.width() * f))), std::max(1, int(std::floor(size.height() * f))));
}

// The factor that brings the total pixels of the sizes within the budget (1 when they fit).
qreal budgetFactor(const QList<QSize> &sizes, qint64 budget)
{
    qint64 total = 0;
    for (const QSize &s : sizes)
        total += qint64(s.width()) * s.height();
    if (total <= budget || total <= 0)
        return 1;
    // The root is needed because the factor applies to both sides, so pixels fall with its square.
    // Twenty pages of 1785 × 2526 make 90,178,200 pixels; against 48,000,000 the factor is about
    // 0.73, and each page becomes 1302 × 1842.
    return std::sqrt(qreal(budget) / qreal(total));
}

QList<QImage> readImage(const QByteArray &bytes, const PdfRenderLimits &limits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        // An image is already measured in pixels, so its scale is 1 and only the limits apply:
        // with maxSide 4000, 8000 × 6000 becomes 4000 × 3000. The scaled size must be set before
        // read().
        const QList<QSize> fitted = pdfPageSizes({QSizeF(size)}, PdfRenderLimits{1, limits.maxSide, limits.budgetPixels});
        if (fitted.first() != size)
            reader.setScaledSize(fitted.first());
    }
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return {image};
}

} // namespace

QList<QSize> pdfPageSizes(const QList<QSizeF> &mediaBoxes, const PdfRenderLimits &limits)
{
    QList<QSize> sizes;
    sizes.reserve(mediaBoxes.size());
    for (const QSizeF &box : mediaBoxes) {
        const qreal w = box.width();
        const qreal h = box.height();
        if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) {
            // The empty size holds the page's place, so the result keeps one entry per media box,
            // in the same order.
            sizes.append(QSize());
            continue;
        }
        const QSizeF drawn(w * limits.scale, h * limits.scale);
        const qreal longest = std::max(drawn.width(), drawn.height());
        const qreal fit = longest > limits.maxSide ? limits.maxSide / longest : 1;
        sizes.append(scaledAtLeastOne(drawn, fit));
    }
    const qreal f = budgetFactor(sizes, limits.budgetPixels);
    if (f < 1) {
        for (QSize &s : sizes) {
            // Empty sizes are passed over; scaledAtLeastOne would turn them into pages of one
            // pixel.
            if (!s.isEmpty())
                s = scaledAtLeastOne(QSizeF(s), f);
        }
    }
    return sizes;
}

QList<QImage> renderPdfPages(const QByteArray &bytes, const PdfRenderLimits &limits)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    // A PDF's pages when the bytes are one (and the PDF module is there); else
    // the file read as an image.
    if (PdfEngine *pdf = PdfEngine::get()) {
        const auto pages = pdf->render(&buffer, [&limits](const QList<QSizeF> &boxes) {
            return pdfPageSizes(boxes, limits);
        });
        if (pages)
            return *pages;
    }
    return readImage(bytes, limits);
}
