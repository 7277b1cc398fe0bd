/*
 * Paints a sidebar section's heading, with a chevron that appears only under the pointer, and runs
 * the given toggle when clicked. The collapsed state is taken at construction and only picks the
 * chevron.
 */
#include "Mac/Desk/MSideSectionHead.h"

#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Palette.h"

#include <QFontMetricsF>

#include <cmath>

MSideSectionHead::MSideSectionHead(const QString &title, bool collapsed, std::function<void()> toggle,
                                   QWidget *parent)
    : MHandButton(parent), source(title), closed(collapsed)
{
    setAction(std::move(toggle));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize MSideSectionHead::sizeHint() const
{
    const QFontMetricsF fm(Kit::font(11, 600));
    // The 12 above and 3 below the text are the same 15 that paintEvent() takes off the height.
    return {204, int(std::ceil(12 + fm.height() + 3))};
}

void MSideSectionHead::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF line(8, 12, width() - 16, height() - 15);
    p.setFont(Kit::font(11, 600));
    p.setPen(W::c().muted.now());
    p.drawText(line, Qt::AlignVCenter | Qt::AlignLeading, I18n::t(source));
    if (hovered()) {
        // The chevron sits 8 in from the line's trailing end; mirroring moves it to the left in
        // right-to-left layout.
        const QRectF box = Kit::mirrored(QRectF(line.right() - 12 - 8, line.top(), 12, line.height()), width(), rtl);
        Kit::paintSymbol(p, closed ? Kit::Symbol::ChevronBack : Kit::Symbol::ChevronDown, box, 9,
                         W::c().muted.now(), true, rtl);
    }
}
