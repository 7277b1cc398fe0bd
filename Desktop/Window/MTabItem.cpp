#include "Desktop/Window/MTabItem.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {
struct TabItemStyle
{
    int close = 16; // the close box
    int pad = 8; // from each end to the close box (and the balance box at the other end)
    int gap = 6; // between those boxes and the title
    qreal closeLine = 1.6;
    qreal closeArm = 3.2; // half the cross's side
    qreal line = 1; // on the trailing edge
    Type::Face title = Type::deskControl;
    qreal activeWeight = Type::SEMIBOLD;
    Color activeFill = W::c().deskBg;
    Color hoverFill = W::c().deskBar;
    Color lineColor = W::c().deskLine;
    Color activeInk = W::c().ink;
    Color ink = W::c().sub;
    Color closeInk = W::c().muted;
};
const TabItemStyle TABITEM;

void paintClose(QPainter &p, const QRectF &box)
{
    p.setPen(QPen(TABITEM.closeInk.now(), TABITEM.closeLine, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = box.center();
    const qreal r = TABITEM.closeArm;
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
}
} // namespace

MTabItem::MTabItem(MRouter &r, const QUuid &id, QWidget *parent) : MHandButton(parent), router(r), tab(id)
{
    closer = new MPaintButton(
        QSize(TABITEM.close, TABITEM.close), [](QPainter &p, const QRectF &box, bool) { paintClose(p, box); },
        [this] { router.closeTab(tab); }, this);
    setAction([this] { router.select(tab); });
    connect(&router, &MRouter::tabsChanged, this, &MTabItem::follow);
    connect(&router, &MRouter::activeChanged, this, &MTabItem::follow);
    connect(&router, &MRouter::titlesChanged, this, &MTabItem::retitle);
    follow();
}

void MTabItem::retitle()
{
    // A record's page names its tab once the record is read: a reader resting
    // on the tab, or on its close button, is told.
    const QString now = shownTitle();
    if (now == spokenTitle)
        return;
    spokenTitle = now;
    follow(); // the close button's name says the title too
    KitAccess::announceWords(this);
}

bool MTabItem::active() const
{
    return router.active() == tab;
}

QString MTabItem::shownTitle() const
{
    const std::optional<MTab> t = router.tab(tab);
    return t ? I18n::t(router.title(*t)) : QString();
}

bool MTabItem::closeShown() const
{
    return router.tabs().size() >= 2 && (active() || hovered());
}

void MTabItem::follow()
{
    closer->setEnabled(router.tabs().size() >= 2);
    Kit::followLang(closer, [this] {
        closer->setAccessibleName(I18n::t(QStringLiteral("סגירת הלשונית")) + QStringLiteral(" ") + shownTitle());
    });
    // Transparent, not removed: the title keeps its place.
    closer->setVisible(true);
    closer->setAttribute(Qt::WA_TransparentForMouseEvents, !closeShown());
    closer->setPaint([this](QPainter &p, const QRectF &box, bool) {
        if (!closeShown())
            return;
        paintClose(p, box);
    });
    update();
}

void MTabItem::hoverUpdated(bool)
{
    follow();
}

void MTabItem::resizeEvent(QResizeEvent *)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int x = rtl ? width() - TABITEM.pad - TABITEM.close : TABITEM.pad;
    closer->move(x, (height() - TABITEM.close) / 2);
}

void MTabItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF box(rect());
    if (active())
        p.fillRect(box, TABITEM.activeFill.now());
    else if (hovered())
        p.fillRect(box, TABITEM.hoverFill.now());
    // The line on the trailing edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal line = TABITEM.line;
    p.fillRect(QRectF(rtl ? 0 : box.width() - line, 0, line, box.height()), TABITEM.lineColor.now());
    // Title between the close box and the balance box at the other end.
    const QFont font = Kit::font(TABITEM.title.at(active() ? TABITEM.activeWeight : TABITEM.title.weight));
    p.setFont(font);
    p.setPen(active() ? TABITEM.activeInk.now() : TABITEM.ink.now());
    const int end = TABITEM.pad + TABITEM.close + TABITEM.gap;
    const QRectF text = box.adjusted(end, 0, -end, 0);
    p.drawText(text, Qt::AlignCenter, Kit::elide(shownTitle(), font, text.width()));
}

QMenu *MTabItem::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool many = router.tabs().size() >= 2;
    menu->addAction(I18n::t(QStringLiteral("לשונית חדשה")), this, [this] { router.newTab(MScreen()); });
    QAction *close = menu->addAction(I18n::t(QStringLiteral("סגירת הלשונית")), this, [this] { router.closeTab(tab); });
    close->setEnabled(many);
    QAction *others = menu->addAction(I18n::t(QStringLiteral("סגירת שאר הלשוניות")), this,
                                      [this] { router.closeOthers(tab); });
    others->setEnabled(many);
    return menu;
}

void MTabItem::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
