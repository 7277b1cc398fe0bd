/*
 * Shows one tab of the router as a button with a title, a close box and a context menu. It keeps
 * only the tab's id and asks the router for the rest, so selecting and closing go to the router
 * and come back as signals. follow() renews the close box after changes in the tabs, the active
 * tab or the hover state.
 */
#include "Mac/Desk/MTabItem.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Desk/MPaintButton.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"

#include <QContextMenuEvent>
#include <QMenu>

MTabItem::MTabItem(MRouter &r, const QUuid &id, QWidget *parent) : MHandButton(parent), router(r), tab(id)
{
    closer = new MPaintButton(
        QSize(16, 16),
        [](QPainter &p, const QRectF &box, bool) {
            p.setPen(QPen(W::c().muted.now(), 1.6, Qt::SolidLine, Qt::RoundCap));
            const QPointF c = box.center();
            const qreal r = 3.2;
            p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
        },
        [this] { router.closeTab(tab); }, this);
    setAction([this] { router.select(tab); });
    connect(&router, &MRouter::tabsChanged, this, &MTabItem::follow);
    connect(&router, &MRouter::activeChanged, this, &MTabItem::follow);
    // A new title changes neither the close box nor the layout, so a repaint is enough.
    connect(&router, &MRouter::titlesChanged, this, qOverload<>(&QWidget::update));
    follow();
}

bool MTabItem::active() const
{
    return router.active() == tab;
}

QString MTabItem::shownTitle() const
{
    const std::optional<MTab> t = router.tab(tab);
    // The router may no longer know the id, and the title is then empty.
    return t ? I18n::t(router.title(*t)) : QString();
}

bool MTabItem::closeShown() const
{
    // The close box shows on the active or hovered tab, and only while two or more tabs exist, so
    // the last one offers no close.
    return router.tabs().size() >= 2 && (active() || hovered());
}

void MTabItem::follow()
{
    closer->setEnabled(router.tabs().size() >= 2);
    // Transparent, not removed: the title keeps its place.
    closer->setVisible(true);
    // While the cross is not shown, clicks on its place pass through to the tab and select it;
    // otherwise an unseen button would take them.
    closer->setAttribute(Qt::WA_TransparentForMouseEvents, !closeShown());
    closer->setPaint([this](QPainter &p, const QRectF &box, bool) {
        // Asked at each paint, so the cross follows the current state.
        if (!closeShown())
            return;
        p.setPen(QPen(W::c().muted.now(), 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = box.center();
        const qreal r = 3.2;
        p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
    });
    update();
}

void MTabItem::hoverUpdated(bool)
{
    // Hover feeds closeShown(), so the mouse setting on the close box must change along with the
    // picture.
    follow();
}

void MTabItem::resizeEvent(QResizeEvent *)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // move() takes plain left-based coordinates, so the right-to-left place is worked out by hand:
    // a tab 200 wide puts the box at 176.
    const int x = rtl ? width() - 8 - 16 : 8;
    closer->move(x, (height() - 16) / 2);
}

void MTabItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF box(rect());
    if (active())
        p.fillRect(box, W::c().deskBg.now());
    else if (hovered())
        p.fillRect(box, W::c().deskBar.now());
    // The line on the trailing edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.fillRect(QRectF(rtl ? 0 : box.width() - 1, 0, 1, box.height()), W::c().deskLine.now());
    // Title between the close box and the balance box (16 + 6 at each end).
    const QFont font = Kit::font(12, active() ? 600 : 400);
    p.setFont(font);
    p.setPen(active() ? W::c().ink.now() : W::c().sub.now());
    // Taking 30 off both ends keeps the title centred on the tab; a width of 200 leaves 140 for
    // text.
    const QRectF text = box.adjusted(8 + 16 + 6, 0, -(8 + 16 + 6), 0);
    p.drawText(text, Qt::AlignCenter, Kit::elide(shownTitle(), font, text.width()));
}

QMenu *MTabItem::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool many = router.tabs().size() >= 2;
    menu->addAction(I18n::t(QStringLiteral("לשונית חדשה")), this, [this] { router.newTab(MScreen()); });
    QAction *close = menu->addAction(I18n::t(QStringLiteral("סגירת הלשונית")), this, [this] { router.closeTab(tab); });
    // Both close entries stay in the menu but are disabled when this is the only tab.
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
