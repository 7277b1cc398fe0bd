#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Docs/PdfPageImages.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

// A document file shown as its page images, one under another, each as wide as
// the widget and as tall as its page's proportions ask (height for width). It
// has no loading or error text of its own: the screen around it decides what
// shows before the bytes come, and learns through onUnreadable when the bytes
// gave no image at all.
//
//   auto *pages = new MPdfPages(parent);
//   pages->setOnUnreadable([this] { showOriginalFailed(); }); // optional
//   pages->setData(pdfBytes);
//
// The pages are drawn off the main thread (a PDF document of the job's own) and
// handed over when the whole file is done; until then the images of the bytes
// before stay. Equal bytes draw nothing again; newer bytes supersede a drawing
// still running. The images are bounded as PdfRenderLimits says.
class MPdfPages : public QWidget
{
    Q_OBJECT

public:
    explicit MPdfPages(QWidget *parent = nullptr);
    ~MPdfPages() override;

    void setData(const QByteArray &data);
    const QByteArray &data() const { return bytes; }
    // Called on the main thread, at most once per drawing, when it gave no image.
    void setOnUnreadable(std::function<void()> action) { onUnreadable = std::move(action); }
    void setRenderLimits(const PdfRenderLimits &limits) { renderLimits = limits; }

    const QList<QImage> &pages() const { return images; }
    // Where each page is drawn at the given width.
    QList<QRectF> pageRects(qreal width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void pagesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takePages(QList<QImage> pages);

    QByteArray bytes;
    std::function<void()> onUnreadable;
    PdfRenderLimits renderLimits;
    QList<QImage> images;
    bool started = false; // some bytes were given
    TaskScope tasks; // last: closed first
};
