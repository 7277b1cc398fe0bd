/*
 * Paints and names one row of the side column and builds its context menu. Selection and count are
 * not stored as values: the row keeps functions and asks them at each paint and each spoken name,
 * so whoever changes the state behind them has to call update(). Painting lays the parts out from
 * the leading edge with a running x, while the badge is measured from the trailing edge and
 * narrows the room left for the title.
 */
#include "Desktop/Window/MSideRow.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Shared/Icon.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Logo.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {
struct SideRowStyle
{
    int height = 26;
    int width = 204; // before the side column gives it its width
    qreal radius = 6;
    qreal pad = 8; // before the first item, between items, after the last
    qreal iconBox = 18;
    qreal icon = 15;
    qreal companionIcon = 16;
    Type::Face title = Type::deskBody;
    qreal titleOnWeight = Type::MEDIUM; // a chosen row without a count
    Type::Face badge = Type::deskSmall.at(Type::SEMIBOLD);
    qreal badgeHeight = 16, badgeMin = 18, badgePad = 12;
    Type::Face note = Type::deskSmall;
    Color chosenFill = W::c().deskBlue;
    Color hoverFill = W::c().hover;
    Color chosenInk = W::c().white; // title and icon of the chosen row
    Color ink = W::c().ink;
    Color badgeFill = W::c().danger;
    Color badgeInk = W::c().white;
    Color noteInk = W::c().muted;
};
const SideRowStyle SIDEROW;
} // namespace

MSideRow::MSideRow(SideItem item, std::function<bool()> selected, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), entry(std::move(item)), isSelected(std::move(selected))
{
    setFixedHeight(SIDEROW.height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
}

QSize MSideRow::sizeHint() const
{
    return {SIDEROW.width, SIDEROW.height};
}

// The function is asked again at each paint; MSideNav::repaintRows repaints the row when the
// alerts change.
void MSideRow::setBadge(std::function<qint64()> c)
{
    count = std::move(c);
    update();
}

void MSideRow::setCompanion(const QString &n)
{
    companion = true;
    note = n;
    update();
}

void MSideRow::setNewTab(MRouter *router)
{
    tabs = router;
}

// Returns null for a row that was given no router, such as the alerts and companion rows; the
// caller must check.
QMenu *MSideRow::makeMenu(QWidget *parent)
{
    if (!tabs)
        return nullptr;
    auto *menu = new QMenu(parent);
    const MScreen screen = entry.screen;
    MRouter *router = tabs;
    // The lambda holds its own copies of the router pointer and the screen, so it reads nothing
    // from the row when it runs.
    menu->addAction(I18n::t(QStringLiteral("פתיחה בלשונית חדשה")), this, [router, screen] { router->newTab(screen); });
    return menu;
}

void MSideRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeMenu(this);
    if (!menu)
        return;
    // popup() returns at once, so the menu has to outlive this call and delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QString MSideRow::spokenName() const
{
    // Read without the "nav" context, so a reader hears the screen's name even where the painted
    // title is a shorter form.
    const QString title = companion ? entry.t : I18n::t(entry.t);
    const qint64 n = badge();
    return n > 0 ? title + QStringLiteral(" (") + QString::number(n) + u')' : title;
}

void MSideRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool on = selected();
    const QRectF box(rect());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (on)
        p.fillPath(Kit::rounded(box, SIDEROW.radius), SIDEROW.chosenFill.now());
    else if (hovered())
        p.fillPath(Kit::rounded(box, SIDEROW.radius), SIDEROW.hoverFill.now());

    qreal x = SIDEROW.pad;
    // Works in left-to-right coordinates and mirrors only the result. The icon takes 8 to 26,
    // which leaves x at 34 for the title.
    auto place = [&](qreal wide) {
        const QRectF r = Kit::mirrored(QRectF(x, 0, wide, box.height()), box.width(), rtl);
        x += wide + SIDEROW.pad;
        return r;
    };
    const QRectF iconBox = place(SIDEROW.iconBox);
    if (companion) {
        const qreal side = SIDEROW.companionIcon;
        p.save();
        p.translate(iconBox.center() - QPointF(side / 2, side / 2));
        Logo::drawBixolAppIcon(p, QSizeF(side, side), Theme::shared().dark());
        p.restore();
    } else if (entry.icon) {
        const qreal half = SIDEROW.icon / 2;
        Icon{*entry.icon, SIDEROW.icon, on ? SIDEROW.chosenInk.now() : entry.tint.now(), false}.paint(
            p, iconBox.center() - QPointF(half, half));
    }

    // Tests whether a count function is set, not its value: the alerts row keeps the regular
    // weight even at a count of 0.
    const QFont font = Kit::font(SIDEROW.title.at(on && !count ? SIDEROW.titleOnWeight : SIDEROW.title.weight));
    // A title has a side-column form of its own where the screen's name is too
    // long for the column in some language ("nav" entries); elsewhere the name.
    const QString title = companion ? entry.t : I18n::t(I18n::inContext(u"nav", entry.t));
    qreal trailing = SIDEROW.pad;
    const qint64 n = badge();
    if (n > 0) {
        const QFont badgeFont = Kit::font(SIDEROW.badge);
        const QString digits = QString::number(n);
        // Digits 6 wide give the minimum of 18; digits 20 wide give 32.
        const qreal w = std::max<qreal>(SIDEROW.badgeMin, Kit::textWidth(digits, badgeFont) + SIDEROW.badgePad);
        const qreal h = SIDEROW.badgeHeight;
        const QRectF pill =
            Kit::mirrored(QRectF(box.width() - SIDEROW.pad - w, (box.height() - h) / 2, w, h), box.width(), rtl);
        p.fillPath(Kit::rounded(pill, Kit::CAPSULE), SIDEROW.badgeFill.now());
        p.setPen(SIDEROW.badgeInk.now());
        p.setFont(badgeFont);
        p.drawText(pill, Qt::AlignCenter, digits);
        trailing += w + SIDEROW.pad;
    }
    // In a row 204 wide the title may take 204 - 34 - 8 = 162, or 136 beside a badge 18 wide. A
    // very narrow row makes this negative, hence the clamp below.
    const qreal titleWide = std::min(Kit::textWidth(title, font), box.width() - x - trailing);
    const QRectF titleBox = place(std::max<qreal>(0, titleWide));
    p.setFont(font);
    p.setPen(on ? SIDEROW.chosenInk.now() : SIDEROW.ink.now());
    p.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeading, Kit::elide(title, font, titleBox.width() + 1));
    // The note gets only what the title leaves: after a title 40 wide x is 82, leaving 204 - 82 -
    // 8 = 114.
    if (companion && !note.isEmpty()) {
        const QFont small = Kit::font(SIDEROW.note);
        const QString shown = I18n::t(note);
        const QRectF noteBox =
            place(std::min(Kit::textWidth(shown, small), std::max<qreal>(0, box.width() - x - SIDEROW.pad)));
        p.setFont(small);
        p.setPen(SIDEROW.noteInk.now());
        p.drawText(noteBox, Qt::AlignVCenter | Qt::AlignLeading, Kit::elide(shown, small, noteBox.width() + 1));
    }
}
