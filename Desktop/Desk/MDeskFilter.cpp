/*
 * A flat button that shows a filter's caption and opens a menu of choices below itself. A click
 * goes to openMenu(), which has the page's callback fill a fresh menu; setText() then shows the
 * outcome, with the on flag choosing fill, ink and weight. Beside the caption it keeps a spoken
 * name, from which the value told to assistive technology is worked out.
 */
#include "Desktop/Desk/MDeskFilter.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QMenu>
#include <QPainter>
#include <QtMath>

namespace {
struct FilterStyle
{
    int height = 24;
    qreal pad = 9;
    qreal gap = 5;
    qreal chevron = 8;
    qreal radius = 6;
    qreal textSize = Type::deskControl.px, onWeight = Type::SEMIBOLD, offWeight = Type::REGULAR;
};
const FilterStyle FILTER;
} // namespace

MDeskFilter::MDeskFilter(const QString &text, bool on, std::function<void(QMenu *)> build, QWidget *parent)
    : QAbstractButton(parent), source(text), isOn(on), items(std::move(build))
{
    static const bool spoken = (KitAccess::speakAsChoice("MDeskFilter",
                                                         [](const QWidget *w) {
                                                             return static_cast<const MDeskFilter *>(w)->spokenValue();
                                                         }),
                                true);
    Q_UNUSED(spoken);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Kit::speak(this, text);
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

void MDeskFilter::setText(const QString &text, bool on)
{
    // Taken before the fields change, so that the end of this method can tell whether the value
    // really differs.
    const QString before = spokenValue();
    source = text;
    isOn = on;
    // Until setSpokenName() gives a name of its own, the caption serves as the name and has to
    // follow it.
    if (spoken.isEmpty())
        Kit::speak(this, text);
    // Turning on changes the font weight as well as the text, so the width may change even when
    // the caption does not.
    updateGeometry();
    update();
    if (spokenValue() != before)
        KitAccess::announceValue(this, spokenValue());
}

QString MDeskFilter::spokenValue() const
{
    // A filter not set whose caption is its name takes all.
    return I18n::t(!isOn && source == spoken ? QStringLiteral("הכול") : source);
}

void MDeskFilter::setSpokenName(const QString &name)
{
    spoken = name;
    Kit::speak(this, name);
}

QColor MDeskFilter::fillColor() const
{
    return isOn ? W::c().deskFillOn : W::c().deskFill;
}

QColor MDeskFilter::inkColor() const
{
    return isOn ? W::c().accent : W::c().ink;
}

qreal MDeskFilter::weight() const
{
    return isOn ? FILTER.onWeight : FILTER.offWeight;
}

QMenu *MDeskFilter::openMenu()
{
    // A menu still open from before is closed first, so the filter shows one at a time.
    if (open)
        open->close();
    auto *menu = new QMenu(this);
    // The menu deletes itself when closed, so the returned pointer must not be kept beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(layoutDirection());
    // Filled before popup(), which needs the items to work out the menu's size.
    if (items)
        items(menu);
    open = menu;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    menu->popup(mapToGlobal(rtl ? rect().bottomRight() : rect().bottomLeft()));
    return menu;
}

QSize MDeskFilter::sizeHint() const
{
    const qreal tw = Kit::textWidth(I18n::t(source), Kit::font(FILTER.textSize, weight()));
    // A caption 40 wide gives 2 × 9 + 40 + 5 + 8 = 71. paintEvent() uses the same figures, so the
    // two must change together.
    return QSize(qCeil(2 * FILTER.pad + tw + FILTER.gap + FILTER.chevron), FILTER.height);
}

QSize MDeskFilter::minimumSizeHint() const
{
    return sizeHint();
}

void MDeskFilter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.fillPath(Kit::rounded(QRectF(rect()), FILTER.radius), fillColor());
    const QFont f = Kit::font(FILTER.textSize, weight());
    const QString text = I18n::t(source);
    const qreal tw = Kit::textWidth(text, f);
    p.setFont(f);
    p.setPen(inkColor());
    p.drawText(Kit::mirrored(QRectF(FILTER.pad, 0, tw + 1, height()), width(), rtl), Qt::AlignCenter, text);
    // Laid out as for left to right, then mirrored: after a caption 40 wide the chevron starts at
    // 9 + 40 + 5 = 54 and ends at 62, leaving the padding of 9 in a width of 71.
    const QRectF chevron =
        Kit::mirrored(QRectF(FILTER.pad + tw + FILTER.gap, 0, FILTER.chevron, height()), width(), rtl);
    Kit::paintSymbol(p, Kit::Symbol::ChevronDown, chevron, FILTER.chevron, W::c().muted, true, rtl);
}
