/*
 * Keeps one tab widget for each of the router's tabs and lays them out by hand, followed by the
 * new-tab button. Each change of the router's tabs runs follow(), which matches widgets to tabs by
 * id and then calls place(). A resize or a change of reading direction needs place() alone.
 */
#include "Desktop/Window/MTabBar.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitLogical.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Window/MDeskRule.h"
#include "Desktop/Window/MTabItem.h"

#include <QEvent>
#include <QKeySequence>
#include <QPainter>

namespace {
// The new-tab button: a plus drawn in the bar's ink.
struct TabBarStyle
{
    QSize plus{30, 30};  // the button
    qreal plusPen = 1.6; // the plus's strokes
    qreal plusArm = 5;   // from its centre to each end
};
const TabBarStyle TAB_BAR;
} // namespace

MTabBar::MTabBar(MRouter &r, QWidget *parent) : QWidget(parent), router(r)
{
    setFixedHeight(HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KitAccess::markTabList(this, QStringLiteral("הלשוניות הפתוחות"));
    plus = new MPaintButton(
        TAB_BAR.plus,
        [](QPainter &p, const QRectF &box, bool hover) {
            if (hover)
                p.fillRect(box, W::c().hover.now());
            p.setPen(QPen(W::c().sub.now(), TAB_BAR.plusPen, Qt::SolidLine, Qt::RoundCap));
            const QPointF c = box.center();
            p.drawLine(c + QPointF(-TAB_BAR.plusArm, 0), c + QPointF(TAB_BAR.plusArm, 0));
            p.drawLine(c + QPointF(0, -TAB_BAR.plusArm), c + QPointF(0, TAB_BAR.plusArm));
        },
        [this] { router.newTab(MScreen()); }, this);
    rule = new MDeskRule(Qt::Horizontal, this);
    Kit::followLang(plus, [plus = plus] {
        plus->setToolTip(I18n::t(QStringLiteral("לשונית חדשה")) + QStringLiteral(" (")
                         + Kit::keysText(QKeySequence(Qt::CTRL | Qt::Key_T)) + u')');
    });
    connect(&router, &MRouter::tabsChanged, this, &MTabBar::follow);
    // Comes after plus and rule are made, since place() moves both.
    follow();
}

// A widget whose tab is still open is reused, so it survives reordering and the opening or closing
// of other tabs. The new list takes the router's order.
void MTabBar::follow()
{
    QList<MTabItem *> kept;
    for (const MTab &t : router.tabs()) {
        MTabItem *item = nullptr;
        for (MTabItem *old : std::as_const(tabs)) {
            if (old->id() == t.id)
                item = old;
        }
        if (!item) {
            item = new MTabItem(router, t.id, this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            item->show();
        }
        kept.append(item);
    }
    for (MTabItem *old : std::as_const(tabs)) {
        if (!kept.contains(old))
            Kit::dispose(old);
    }
    tabs = kept;
    place();
}

int MTabBar::tabWidth() const
{
    const int n = int(tabs.size());
    if (n == 0)
        return 0;
    // The 30 is the new-tab button's width, as in place(); the extra share is the empty rest. At a
    // width of 1000, five tabs get 970 / 6 = 161, two get 323 cut to 230, and ten get 88 raised to
    // 110.
    const int share = (width() - 30) / (n + 1);
    return std::clamp(share, TAB_MIN, TAB_MAX);
}

void MTabBar::place()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = tabWidth();
    int x = 0;
    auto put = [&](QWidget *widget, int wide) {
        // x counts from the leading edge. At a width of 1000, a second tab 161 wide sits at 161,
        // or at 1000 - 161 - 161 = 678 from right to left.
        widget->setGeometry(rtl ? width() - x - wide : x, 0, wide, HEIGHT);
        x += wide;
    };
    for (MTabItem *item : std::as_const(tabs))
        put(item, w);
    put(plus, 30);
    rule->setGeometry(0, HEIGHT - 1, width(), 1);
    // Tabs made later stack above the rule, so it is raised again after each layout.
    rule->raise();
}

void MTabBar::resizeEvent(QResizeEvent *)
{
    place();
}

bool MTabBar::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    return QWidget::event(event);
}

void MTabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().deskTabs.now());
}
