/*
 * Floats a round support button in the bottom trailing corner of its parent and opens the support
 * link when pressed. fetch() asks for the link at the start and after each language change, and
 * setLink() stores it and decides whether the button shows. The parent's resize events, caught by
 * the event filter, keep it in its corner.
 */
#include "Mac/Support/MSupportFab.h"

#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Mac/Color.h"
#include "Mac/Components/Kit.h"
#include "Mac/Support/WebOpen.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace {
const QString TIP = QStringLiteral("צ׳אט אנושי ישיר בוואטסאפ");
constexpr int SIDE = 56;
constexpr int INSET = 18;
const Kit::Shadow SHADOW{QColor(0, 0, 0, 56), 7, QPointF(0, 4)};
} // namespace

MSupportFab::MSupportFab(AppModel &model, QWidget *parent) : MHandButton(parent), app(model)
{
    // Room for the shadow around the 56-point circle.
    setFixedSize(SIDE + 16, SIDE + 16);
    setToolTip(I18n::t(TIP));
    setAccessibleName(I18n::t(TIP));
    setAction([this] { WebOpen::https(url); });
    if (parent)
        parent->installEventFilter(this);
    connect(&app, &AppModel::langChanged, this, &MSupportFab::fetch);
    // Stays hidden until a link that can be opened has arrived.
    hide();
    fetch();
}

void MSupportFab::fetch()
{
    // The button may be destroyed while the request is under way, so the coroutine checks this
    // pointer before it touches the widget. The model is held as a plain pointer and must outlive
    // the request.
    QPointer<MSupportFab> self(this);
    job = Async::startApart([self, model = &app]() -> Task<void> {
        QString got;
        try {
            auto call = model->apiClient().publicSupportLink(model->lang());
            got = co_await std::move(call);
        } catch (...) {
            // A failed request counts as an empty link, which hides the button.
            got.clear();
        }
        if (self)
            self->setLink(got);
    });
}

void MSupportFab::setLink(const QString &link)
{
    url = link;
    setToolTip(I18n::t(TIP));
    setAccessibleName(I18n::t(TIP));
    setVisible(WebOpen::httpsUrl(url).has_value());
    place();
}

bool MSupportFab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return MHandButton::eventFilter(watched, event);
}

void MSupportFab::place()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    // The circle's edge 18 points from the bottom trailing corner; the widget is 8
    // larger on each side for the shadow.
    const bool rtl = host->layoutDirection() == Qt::RightToLeft;
    // In a left-to-right host 1000 wide, x is 1000 - 18 - 56 - 8 = 918. The circle then spans 926
    // to 982, 18 short of the edge. Right to left, x is 10 and the circle starts at 18.
    const int x = rtl ? INSET - 8 : host->width() - INSET - SIDE - 8;
    const int y = host->height() - INSET - SIDE - 8;
    move(x, y);
    raise();
}

void MSupportFab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF circle(8, 8, SIDE, SIDE);
    Kit::paintShadow(p, circle, SIDE / 2.0, SHADOW);
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0xFF12A37F));
    p.drawEllipse(circle);
    Icon{Icons::WhatsApp(), 30, Qt::white, false}.paint(p, circle.center() - QPointF(15, 15));
}

