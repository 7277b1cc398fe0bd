/*
 * Draws a file's pages to images on a pool thread and paints them one below another. setData()
 * starts the job and takePages() receives its result, while the size hints and the painting share
 * the geometry of pageRects().
 */
#include "Desktop/Docs/MPdfPages.h"

#include "Core/ThreadPool.h"
#include "Desktop/Docs/PdfPagesStyle.h"

#include <QPaintEvent>
#include <QPointer>
#include <QPainter>

#include <cmath>

MPdfPages::MPdfPages(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

MPdfPages::~MPdfPages()
{
    tasks.release(); // a drawing under way ends on its own, guarded
}

void MPdfPages::setData(const QByteArray &data)
{
    // The started flag lets a first call with empty bytes through. Those equal the initial value,
    // so without the flag no drawing would run and onUnreadable would not be called.
    if (started && data == bytes)
        return; // the same file: drawn already, or being drawn
    started = true;
    bytes = data;
    const QByteArray file = data;
    const PdfRenderLimits limits = renderLimits;
    tasks.start("render", [self = QPointer<MPdfPages>(this), file, limits]() -> Task<void> {
        auto drawing = Async::runInPool([file, limits] { return renderPdfPages(file, limits); });
        QList<QImage> drawn = co_await std::move(drawing);
        // The released task can outlive the widget, so the pointer is tested after the wait.
        if (self)
            self->takePages(std::move(drawn));
    });
}

void MPdfPages::takePages(QList<QImage> pages)
{
    images = std::move(pages);
    updateGeometry();
    update();
    Q_EMIT pagesChanged();
    if (images.isEmpty() && onUnreadable)
        onUnreadable();
}

QList<QRectF> MPdfPages::pageRects(qreal width) const
{
    QList<QRectF> rects;
    qreal y = 0;
    for (const QImage &page : images) {
        // At width 600 a page of 1000 by 1414 becomes 848.4 high. The lower bound of 1 prevents a
        // division by zero.
        const qreal h = width * page.height() / std::max(1, page.width());
        rects.append(QRectF(0, y, width, h));
        y += h + PDFPAGES.gap;
    }
    return rects;
}

int MPdfPages::heightForWidth(int width) const
{
    const QList<QRectF> rects = pageRects(width);
    // Rounded up so the last page isn't clipped: 848.4 asks for 849. No gap follows the last page.
    return rects.isEmpty() ? 0 : int(std::ceil(rects.last().bottom()));
}

QSize MPdfPages::sizeHint() const
{
    return QSize(PDFPAGES.width, heightForWidth(PDFPAGES.width));
}

void MPdfPages::paintEvent(QPaintEvent *event)
{
    if (images.isEmpty())
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QList<QRectF> rects = pageRects(width());
    // Shadows reach beyond their page, so the area is widened to repaint a page whose shadow alone
    // touches it.
    const QRectF dirty = QRectF(event->rect()).adjusted(0, -PDFPAGES.shadow.blur * 2, 0, PDFPAGES.shadow.blur * 2);
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QRectF &r = rects.at(i);
        if (!r.intersects(dirty))
            continue;
        Kit::paintShadow(p, r, PDFPAGES.radius, PDFPAGES.shadow);
        p.save();
        p.setClipPath(Kit::rounded(r, PDFPAGES.radius));
        p.fillRect(r, PDFPAGES.paper.now());
        p.drawImage(r, images.at(i));
        p.restore();
    }
}
