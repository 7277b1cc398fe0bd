/*
 * Draws two small capsules for a mail document: a chip whose text and colours follow the
 * document's state, and a tag with a fixed text behind a drawn exclamation mark. Both take their
 * sizes from one shared style and measure the translated text to find their own width. They also
 * register how their text is spoken, once for each class.
 */
#include "Desktop/Expenses/ExpMailChip.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>

#include <cmath>

const ExpMailChipStyle &EXP_MAIL_CHIP()
{
    static const ExpMailChipStyle style;
    return style;
}

namespace {

int textWidth(const QString &text)
{
    return int(std::ceil(QFontMetricsF(Kit::font(EXP_MAIL_CHIP().text)).horizontalAdvance(I18n::t(text))));
}

void paintCapsule(QPainter &p, const QRectF &box, const QColor &fill)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A radius of half the height makes the ends full half circles: a box 20 high gets a radius of
    // 10.
    const qreal r = box.height() / 2;
    p.drawRoundedRect(box, r, r);
}

} // namespace

const Color &ExpMailChip::ok()
{
    static const Color c = W::c().mailChipOk;
    return c;
}

const Color &ExpMailChip::warn()
{
    static const Color c = W::c().mailChipWarn;
    return c;
}

const Color &ExpMailChip::good()
{
    static const Color c = W::c().mailChipGood;
    return c;
}

ExpMailChip::ExpMailChip(DocState state, bool missing, QWidget *parent) : QWidget(parent), st(state), miss(missing)
{
    // A static is initialised once, so the reader is registered when the first chip is created and
    // not again for later ones. The comma expression only serves to give the call a value to
    // store.
    static const bool spoken = (KitAccess::speakAs("ExpMailChip",
                                                   [](const QWidget *w) { return I18n::t(static_cast<const ExpMailChip *>(w)->text()); }),
                                true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ExpMailChip::set(DocState state, bool missing)
{
    st = state;
    miss = missing;
    // The new text can have another width, so the layout has to ask for the size again; a repaint
    // alone would keep the old box.
    updateGeometry();
    update();
}

// Returns the text before translation. Measuring, painting and speaking each pass it through
// I18n::t. The missing flag counts only in the ready state.
QString ExpMailChip::text() const
{
    return st == DocState::ready && miss ? QStringLiteral("חסר עמוד?") : labelOf(st);
}

std::pair<Color, Color> ExpMailChip::colors() const
{
    static const Color neutral = W::c().tintGreyWash;
    const Palette &c = W::c();
    // The first colour is the fill and the second the text. The states that end in a break share
    // the warning pair after the switch. With no default branch, a compiler can warn about a state
    // that is not listed.
    switch (st) {
    case DocState::ready:
        return miss ? std::pair{warn(), c.warn} : std::pair{ok(), c.link};
    case DocState::saved:
        return {good(), c.ok};
    case DocState::duplicate:
    case DocState::reading:
    case DocState::own:
    case DocState::delivery:
    case DocState::order:
    case DocState::quote:
    case DocState::proforma:
    case DocState::report:
        return {neutral, c.sub};
    case DocState::noTotal:
    case DocState::noSupplier:
    case DocState::noDate:
    case DocState::unread:
    case DocState::several:
    case DocState::old:
        break;
    }
    return {warn(), c.warn};
}

QSize ExpMailChip::sizeHint() const
{
    const ExpMailChipStyle &s = EXP_MAIL_CHIP();
    return QSize(textWidth(text()) + 2 * s.padH, s.height);
}

void ExpMailChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto [fill, ink] = colors();
    paintCapsule(p, QRectF(rect()), fill.now());
    p.setFont(Kit::font(EXP_MAIL_CHIP().text));
    p.setPen(ink.now());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, I18n::t(text()));
}

ExpMailTag::ExpMailTag(const QString &text, QWidget *parent) : QWidget(parent), source(text)
{
    static const bool spoken = (KitAccess::speakAs("ExpMailTag",
                                                   [](const QWidget *w) { return I18n::t(static_cast<const ExpMailTag *>(w)->text()); }),
                                true);
    Q_UNUSED(spoken);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ExpMailTag::sizeHint() const
{
    const ExpMailChipStyle &s = EXP_MAIL_CHIP();
    // The parts add up from the leading to the trailing side in the order paintEvent uses, so a
    // change here must be made there as well.
    return QSize(s.tagLead + int(std::ceil(s.markBox)) + s.tagGap + textWidth(source) + s.tagTrail, s.height);
}

void ExpMailTag::paintEvent(QPaintEvent *)
{
    const ExpMailChipStyle &s = EXP_MAIL_CHIP();
    QPainter p(this);
    paintCapsule(p, QRectF(rect()), ExpMailChip::warn().now());
    const QColor ink = W::c().warn.now();
    // The painter does not mirror by itself, so both sides are worked out by hand. With a width of
    // 100, a lead of 6 and a mark box of 12, the mark starts at 6, or at 82 from right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The mark at the leading side, the text after it.
    const qreal markLeft = rtl ? width() - s.tagLead - s.markBox : s.tagLead;
    const QPointF centre(markLeft + s.markBox / 2, height() / 2.0);
    p.setPen(QPen(ink, s.markLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, s.markRing / 2, s.markRing / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The exclamation mark is a thin rounded bar whose middle lies above the ring's centre, with a
    // dot below the centre.
    const QRectF bar(centre.x() - s.markLine / 2, centre.y() - s.markBarUp - s.markBar / 2, s.markLine, s.markBar);
    p.drawRoundedRect(bar, s.markLine / 2, s.markLine / 2);
    p.drawEllipse(QPointF(centre.x(), centre.y() + s.markDotDown), s.markDot / 2, s.markDot / 2);
    p.setFont(Kit::font(s.text));
    p.setPen(ink);
    // With a lead of 6, a box of 12, a gap of 4 and a trail of 8, the text starts at 22 and a tag
    // 100 wide leaves it 70. From right to left it runs from 8 to 78, which keeps the gap of 4
    // before the mark.
    const int textStart = s.tagLead + int(std::ceil(s.markBox)) + s.tagGap;
    const QRect textBox = rtl ? QRect(s.tagTrail, 0, width() - textStart - s.tagTrail, height())
                              : QRect(textStart, 0, width() - textStart - s.tagTrail, height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine, I18n::t(source));
}
