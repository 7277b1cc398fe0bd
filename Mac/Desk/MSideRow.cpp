/*
 * Paints one sidebar row with icon, title, optional count pill and optional note, and offers a
 * context menu for opening its screen in a new tab. The setters add the optional parts after
 * construction, and painting lays them out from the leading edge with a running position. A
 * companion row draws the app logo in place of its icon and shows its title untranslated.
 */
#include "Mac/Desk/MSideRow.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Shared/Icon.h"
#include "Mac/Theme.h"
#include "Shared/Logo.h"

#include <QContextMenuEvent>
#include <QMenu>

MSideRow::MSideRow(SideItem item, std::function<bool()> selected, std::function<void()> action, QWidget *parent)
    : MHandButton(parent), entry(std::move(item)), isSelected(std::move(selected))
{
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction(std::move(action));
}

// Keeps a function and not a number, so the row holds no copy of the count.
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

// Without a router makeMenu() returns null and the row has no context menu. Only the pointer is
// kept, so the router must outlive the row.
void MSideRow::setNewTab(MRouter *router)
{
    tabs = router;
}

QMenu *MSideRow::makeMenu(QWidget *parent)
{
    if (!tabs)
        return nullptr;
    auto *menu = new QMenu(parent);
    const MScreen screen = entry.screen;
    MRouter *router = tabs;
    menu->addAction(I18n::t(QStringLiteral("פתיחה בלשונית חדשה")), this, [router, screen] { router->newTab(screen); });
    return menu;
}

void MSideRow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeMenu(this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void MSideRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool on = selected();
    const QRectF box(rect());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (on)
        p.fillPath(Kit::rounded(box, 6), W::c().deskBlue.now());
    else if (hovered())
        p.fillPath(Kit::rounded(box, 6), W::c().hover.now());

    qreal x = 8;
    // Hands out the next box from the leading edge and moves x past it plus a gap of 8. The icon
    // takes 8 to 26, so the title starts at 34; mirroring happens here, and x itself always counts
    // left to right.
    auto place = [&](qreal wide) {
        const QRectF r = Kit::mirrored(QRectF(x, 0, wide, box.height()), box.width(), rtl);
        x += wide + 8;
        return r;
    };
    const QRectF iconBox = place(18);
    if (companion) {
        const qreal side = 16;
        p.save();
        p.translate(iconBox.center() - QPointF(side / 2, side / 2));
        Logo::drawBixolAppIcon(p, QSizeF(side, side), Theme::shared().dark());
        p.restore();
    } else if (entry.icon) {
        Icon{*entry.icon, 15, on ? QColor(Qt::white) : entry.tint.now(), false}.paint(
            p, iconBox.center() - QPointF(7.5, 7.5));
    }

    // The heavier weight is for a selected row with no count function set; a row with one stays at
    // 400 even when its count is 0.
    const QFont font = Kit::font(13, on && !count ? 500 : 400);
    const QString title = companion ? entry.t : I18n::t(entry.t);
    qreal trailing = 8;
    const qint64 n = badge();
    if (n > 0) {
        const QFont badgeFont = Kit::font(11, 600);
        const QString digits = QString::number(n);
        // The floor of 18 keeps a single digit from making the pill narrower than its height of
        // 16.
        const qreal w = std::max<qreal>(18, Kit::textWidth(digits, badgeFont) + 12);
        const QRectF pill = Kit::mirrored(QRectF(box.width() - 8 - w, (box.height() - 16) / 2, w, 16), box.width(), rtl);
        p.fillPath(Kit::rounded(pill, 999), W::c().danger.now());
        p.setPen(Qt::white);
        p.setFont(badgeFont);
        p.drawText(pill, Qt::AlignCenter, digits);
        // The title must stop before the pill: with the smallest one, trailing grows from 8 to 34.
        trailing += w + 8;
    }
    const qreal titleWide = std::min(Kit::textWidth(title, font), box.width() - x - trailing);
    // On a very narrow row the remaining room can go below zero, so it is held at 0.
    const QRectF titleBox = place(std::max<qreal>(0, titleWide));
    p.setFont(font);
    p.setPen(on ? QColor(Qt::white) : W::c().ink.now());
    // The extra 1 keeps rounding from eliding a title that just fits.
    p.drawText(titleBox, Qt::AlignVCenter | Qt::AlignLeading, Kit::elide(title, font, titleBox.width() + 1));
    if (companion && !note.isEmpty()) {
        const QFont small = Kit::font(11, 400);
        const QString shown = I18n::t(note);
        const QRectF noteBox = place(std::min(Kit::textWidth(shown, small), std::max<qreal>(0, box.width() - x - 8)));
        p.setFont(small);
        p.setPen(W::c().muted.now());
        p.drawText(noteBox, Qt::AlignVCenter | Qt::AlignLeading, shown);
    }
}
