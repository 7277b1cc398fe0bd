/*
 * Draws a section header and hands the toggle callback to the base button. The title is kept
 * untranslated and looked up at each paint and each spoken name, so both follow the language in
 * force. The collapsed state is set at construction and not changed here, so the chevron turns
 * only when a header is built with the other value.
 */
#include "Desktop/Window/MSideSectionHead.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
struct SectionHeadStyle
{
    int width = 204;
    qreal top = 12; // above the title
    qreal bottom = 3; // below it
    qreal side = 8;
    qreal chevronBox = 12;
    qreal chevron = 9;
    Type::Face title = Type::deskSmall.at(Type::SEMIBOLD);
    Color ink = W::c().muted;
};
const SectionHeadStyle SECTIONHEAD;
} // namespace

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
    const QFontMetricsF fm(Kit::font(SECTIONHEAD.title));
    // Rounded up so that a fractional font height is not cut: 14.5 gives ceil(12 + 14.5 + 3) = 30.
    return {SECTIONHEAD.width, int(std::ceil(SECTIONHEAD.top + fm.height() + SECTIONHEAD.bottom))};
}

void MSideSectionHead::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const SectionHeadStyle &st = SECTIONHEAD;
    const QRectF line(st.side, st.top, width() - 2 * st.side, height() - st.top - st.bottom);
    p.setFont(Kit::font(st.title));
    p.setPen(st.ink.now());
    p.drawText(line, Qt::AlignVCenter | Qt::AlignLeading, I18n::t(source));
    if (hovered()) {
        // At a width of 204 the line runs from 8 to 196 and this box from 176 to 188, before
        // mirroring.
        const QRectF box = Kit::mirrored(
            QRectF(line.right() - st.chevronBox - st.side, line.top(), st.chevronBox, line.height()), width(), rtl);
        Kit::paintSymbol(p, closed ? Kit::Symbol::ChevronBack : Kit::Symbol::ChevronDown, box, st.chevron,
                         st.ink.now(), true, rtl);
    }
}

QString MSideSectionHead::spokenName() const
{
    return I18n::t(source);
}
