#include "Desktop/Expenses/ExpMailThumb.h"

#include "Core/Deferred.h"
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

#include <deque>

namespace ExpThumbs {
namespace {

struct State
{
    QCache<QString, QImage> kept{COST_LIMIT_KB};
    int busy = 0;
    std::deque<Deferred<>> line;
};

State &state()
{
    static State s;
    return s;
}

std::optional<QImage> cached(const QString &path)
{
    if (const QImage *hit = state().kept.object(path))
        return *hit;
    return std::nullopt;
}

// Gives the turn to the first waiter, or frees it.
void release()
{
    State &s = state();
    if (!s.line.empty()) {
        Deferred<> next = s.line.front();
        s.line.pop_front();
        next.complete();
        return;
    }
    --s.busy;
}

struct Turn
{
    ~Turn() { release(); }
};

} // namespace

Task<std::optional<QImage>> get(ExpensesStore &store, QString path)
{
    if (std::optional<QImage> hit = cached(path))
        co_return hit;
    State &s = state();
    if (s.busy >= SLOTS) {
        Deferred<> turn;
        s.line.push_back(turn);
        auto waiting = turn.get();
        co_await std::move(waiting); // the turn is handed over: busy stays
    } else {
        ++s.busy;
    }
    Turn held;
    if (std::optional<QImage> hit = cached(path))
        co_return hit;
    if (Async::isCancelled())
        co_return std::nullopt;
    std::optional<QByteArray> file;
    try {
        auto fetching = store.mailThumb(path);
        file = co_await std::move(fetching);
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return std::nullopt; // the placeholder stays; the next showing asks again
    }
    if (!file)
        co_return std::nullopt;
    // Decoded in the pool: the window never waits for a picture.
    const QByteArray bytes = *file;
    auto decoding = Async::runInPool([bytes] { return expThumb(bytes, DECODE_SIDE); });
    const QImage image = co_await std::move(decoding);
    if (image.isNull())
        co_return std::nullopt;
    s.kept.insert(path, new QImage(image), int(image.sizeInBytes() / 1024) + 1);
    co_return image;
}

int busy()
{
    return state().busy;
}

int waiting()
{
    return int(state().line.size());
}

void clear()
{
    state().kept.clear();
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
    if (path == key && (!img.isNull() || tasks.isRunning("thumb")))
        return;
    key = path;
    load();
}

void ExpMailThumb::load()
{
    if (key.isEmpty()) {
        tasks.cancel("thumb");
        img = QImage();
        update();
        return;
    }
    QPointer<ExpMailThumb> self(this);
    ExpensesStore *store = &AppStores::of(app).feature<ExpensesStore>();
    const QString path = key;
    tasks.start("thumb", [self, store, path]() -> Task<void> {
        auto getting = ExpThumbs::get(*store, path);
        const std::optional<QImage> got = co_await std::move(getting);
        if (!self || self->key != path)
            co_return;
        self->img = got.value_or(QImage());
        self->update();
    });
}

bool ExpMailThumb::isPdf() const
{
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
        const int x = rtl ? width() - lead - size.width() : lead;
        return QRectF(QPointF(x, top), QSizeF(size));
    };
    const bool stack = pages() >= 2;
    const int top = stack ? st.stackTop : 0;
    p.setPen(Qt::NoPen);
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
