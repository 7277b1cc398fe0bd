/*
 * Shows a received paper's thumbnail and fills it through a memory cache shared by the whole
 * process. setItem works out the picture's path; load then takes the cached picture or asks the
 * expenses store for the bytes, and fetched decodes those in the pool, puts the result in the
 * cache and repaints. `key` is the path wanted now: both late answers, the download and the
 * decoding, are compared with it and leave the widget alone when it has moved on. A failure leaves
 * `img` null, which paintEvent shows as the placeholder.
 */
#include "Desktop/Expenses/ExpMailThumb.h"

#include "Core/ThreadPool.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpMailLogic.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Expenses/ExpThumb.h"
#include "Desktop/Style/Palette.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace ExpThumbs {
namespace {

QCache<QString, QImage> &kept()
{
    static QCache<QString, QImage> images{COST_LIMIT_KB};
    return images;
}

} // namespace

std::optional<QImage> cached(const QString &path)
{
    // The pointer belongs to the cache and a later insert may evict it, so a copy is returned;
    // copying a QImage only shares its pixels.
    if (const QImage *hit = kept().object(path))
        return *hit;
    return std::nullopt;
}

void keep(const QString &path, const QImage &image)
{
    // The cache owns the new copy. The cost is in KB, plus one so that a tiny picture does not
    // count as free: 160 × 120 at 4 bytes a pixel is 76800 bytes, which costs 75 + 1 = 76.
    kept().insert(path, new QImage(image), int(image.sizeInBytes() / 1024) + 1);
}

int busy()
{
    return ExpensesStore::thumbsBusy();
}

int waiting()
{
    return ExpensesStore::thumbsWaiting();
}

void clear()
{
    kept().clear();
}

} // namespace ExpThumbs

const ExpMailThumbStyle &EXP_MAIL_THUMB()
{
    static const ExpMailThumbStyle style;
    return style;
}

ExpMailThumb::ExpMailThumb(AppModel &a, const MailItem &i, QWidget *parent) : QWidget(parent), app(a)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setItem(i);
}

ExpMailThumb::~ExpMailThumb()
{
    tasks.release();
}

void ExpMailThumb::setItem(const MailItem &next)
{
    item = next;
    const QString path = ExpensesStore::mailThumbPath(item).value_or(QString());
    updateGeometry();
    update();
    // The same path is loaded again only when there is no picture and neither a download nor a
    // decoding is under way, so a failed picture gets another try at the next setItem.
    if (path == key && (!img.isNull() || fetching || tasks.isRunning("thumb")))
        return;
    key = path;
    load();
}

void ExpMailThumb::load()
{
    // A decoding still running belongs to the earlier path or to a failed try.
    tasks.cancel("thumb");
    if (key.isEmpty()) {
        fetching = false;
        img = QImage();
        update();
        return;
    }
    if (std::optional<QImage> hit = ExpThumbs::cached(key)) {
        fetching = false;
        img = *hit;
        update();
        return;
    }
    fetching = true;
    const QString path = key;
    // The first callback tells the store whether the cache has the path by now; fetched therefore
    // looks in the cache when it gets no bytes.
    AppStores::of(app).feature<ExpensesStore>().mailThumb(
        path, this, [path] { return ExpThumbs::cached(path).has_value(); },
        [this, path](std::optional<QByteArray> bytes) { fetched(path, bytes); });
}

void ExpMailThumb::fetched(const QString &path, const std::optional<QByteArray> &bytes)
{
    if (path != key)
        return; // another picture is wanted by now
    fetching = false;
    if (!bytes) {
        // Another showing of the same path may have got the picture meanwhile.
        img = ExpThumbs::cached(path).value_or(QImage());
        update();
        return;
    }
    // Decoded in the pool: the window never waits for a picture.
    const QPointer<ExpMailThumb> self(this);
    const QByteArray data = *bytes;
    // The widget may be destroyed while the pool works, so the task holds it by QPointer and has
    // its own copies of the path and the bytes. The picture goes into the cache before the widget
    // is checked, which lets other showings of the path use it even if this one no longer wants
    // it.
    tasks.start("thumb", [self, path, data]() -> Task<void> {
        auto decoding = Async::runInPool([data] { return expThumb(data, ExpThumbs::DECODE_SIDE); });
        const QImage image = co_await std::move(decoding);
        if (!image.isNull())
            ExpThumbs::keep(path, image);
        if (!self || self->key != path)
            co_return;
        self->img = image;
        self->update();
    });
}

bool ExpMailThumb::isPdf() const
{
    // The expense's original decides before the file; a paper with neither counts as a PDF.
    QString type = QStringLiteral("application/pdf");
    if (item.expense && item.expense->original)
        type = item.expense->original->type;
    else if (item.file)
        type = item.file->type;
    return type == u"application/pdf";
}

qint64 ExpMailThumb::pages() const
{
    return expMailPages(item);
}

QSize ExpMailThumb::sizeHint() const
{
    const ExpMailThumbStyle &st = EXP_MAIL_THUMB();
    const bool stack = pages() >= 2;
    // A single page takes 30 × 38; a stack takes 34 × 44, which is 4 more each way for the front's
    // offset and 2 above.
    return QSize(st.width + (stack ? st.stackShift : 0), st.height + (stack ? st.stackShift + st.stackTop : 0));
}

void ExpMailThumb::paintEvent(QPaintEvent *)
{
    const ExpMailThumbStyle &st = EXP_MAIL_THUMB();
    static const Color back = W::c().mailThumbBack;
    static const Color mid = W::c().mailThumbMid;
    static const Color withImage = W::c().mailThumbImage;
    static const Color empty = W::c().tintGreyWash;
    static const Color pdfInk = W::c().sub;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Boxes in leading-edge terms, mirrored for right to left.
    auto place = [&](int lead, int top, QSize size) {
        // In a stack 34 wide, the back sheet (lead 0, width 26) starts at x = 8 in right to left,
        // and the front (lead 4, width 30) at x = 0.
        const int x = rtl ? width() - lead - size.width() : lead;
        return QRectF(QPointF(x, top), QSizeF(size));
    };
    const bool stack = pages() >= 2;
    const int top = stack ? st.stackTop : 0;
    p.setPen(Qt::NoPen);
    // Painted from back to front, each sheet covering most of the one before.
    if (stack) {
        p.setBrush(back.now());
        p.drawRoundedRect(place(0, top, st.backSheet), st.radius, st.radius);
        p.setBrush(mid.now());
        p.drawRoundedRect(place(st.midShift, top + st.midShift, st.midSheet), st.radius, st.radius);
    }
    const int shift = stack ? st.stackShift : 0;
    const QRectF front = place(shift, top + shift, QSize(st.width, st.height));
    QPainterPath clip;
    clip.addRoundedRect(front, st.radius, st.radius);
    p.setClipPath(clip);
    p.fillRect(front, (img.isNull() ? empty : withImage).now());
    if (!img.isNull()) {
        const QRectF area = front.adjusted(st.inset, st.inset, -st.inset, -st.inset);
        // The picture keeps its proportions and is centred: in the 26 × 34 area a 160 × 120
        // picture becomes 26 × 19.5, with 7.25 free above and below.
        QSizeF fit = QSizeF(img.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(fit.width() / 2, fit.height() / 2), fit);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, img);
    } else if (isPdf()) {
        QFont f = Kit::font(st.pdfPx, 700);
        p.setFont(f);
        p.setPen(pdfInk.now());
        p.drawText(front, Qt::AlignCenter, QStringLiteral("PDF"));
    }
}
