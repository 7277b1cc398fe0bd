/*
 * A round button that stays hidden until the support store delivers a usable https link, and hands
 * that link to WebOpen when pressed. fetch() asks for the link, setLink() keeps it and decides
 * visibility, and place() pins the button to its parent's bottom trailing corner. A language
 * change fetches again, while a resize of the parent, seen through an event filter, only moves the
 * button.
 */
#include "Desktop/Support/MSupportFab.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/support/SupportStore.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QPainter>

namespace {
const QString TIP = QStringLiteral("צ׳אט אנושי ישיר בוואטסאפ");
struct FabStyle
{
    int side = 56; // the circle
    int room = 8; // around it, for the shadow
    int inset = 18; // from the window's bottom and trailing edges
    qreal icon = 30;
    Kit::Shadow shadow{W::c().shadowFab, 7, QPointF(0, 4)};
    Color fill = W::c().check;
    Color ink = W::c().white;
};
const FabStyle FAB;
} // namespace

MSupportFab::MSupportFab(AppModel &model, QWidget *parent) : MHandButton(parent), app(model)
{
    // Room for the shadow around the 56-point circle.
    setFixedSize(FAB.side + 2 * FAB.room, FAB.side + 2 * FAB.room);
    Kit::tip(this, TIP);
    Kit::speak(this, TIP);
    // Reads the link at the moment of the press, so a later setLink() needs no new action.
    setAction([this] { WebOpen::https(url); });
    if (parent)
        parent->installEventFilter(this);
    connect(&app, &AppModel::langChanged, this, &MSupportFab::fetch);
    // Hidden before the fetch: were the answer to arrive during the call, hiding afterwards would
    // undo it.
    hide();
    fetch();
}

QSize MSupportFab::sizeHint() const
{
    // The circle alone, 56; the fixed size set in the constructor is 56 + 2 × 8 = 72.
    return {FAB.side, FAB.side};
}

MSupportFab::~MSupportFab() = default;

void MSupportFab::fetch()
{
    AppStores::of(app).support().publicLink(this, [this](const QString &got) { setLink(got); });
}

void MSupportFab::setLink(const QString &link)
{
    url = link;
    Kit::tip(this, TIP);
    Kit::speak(this, TIP);
    // An empty link or one that is not https hides the button again.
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
    // In a host 1000 wide, left to right, x is 1000 - 18 - 56 - 8 = 918, so the circle spans 926
    // to 982. Right to left, x is 10 and the circle starts at 18.
    const int x = rtl ? FAB.inset - FAB.room : host->width() - FAB.inset - FAB.side - FAB.room;
    const int y = host->height() - FAB.inset - FAB.side - FAB.room;
    move(x, y);
    // Keeps the button above siblings that were added to the parent after it.
    raise();
}

void MSupportFab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF circle(FAB.room, FAB.room, FAB.side, FAB.side);
    // Painted first so the disc covers its middle; a radius of half the side makes the shadow
    // round.
    Kit::paintShadow(p, circle, FAB.side / 2.0, FAB.shadow);
    p.setPen(Qt::NoPen);
    p.setBrush(FAB.fill.now());
    p.drawEllipse(circle);
    const qreal half = FAB.icon / 2;
    // The icon is placed by its top left corner: the centre is at 36, so it starts at 36 - 15 =
    // 21.
    Icon{Icons::WhatsApp(), FAB.icon, FAB.ink.now(), false}.paint(p, circle.center() - QPointF(half, half));
}

