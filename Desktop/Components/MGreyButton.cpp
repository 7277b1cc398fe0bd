/*
 * Paints a capsule button whose optional spinner, optional icon and title are centred as one
 * group. sizeHint() works out the group's natural width; resizeEvent() starts from it to place the
 * spinner, a child widget, and paintEvent() to place the icon and title, so all of them must count
 * the same widths. The setters store their state and go through refresh(), which renews the size,
 * the spinner's place and the picture together. RaisedLift supplies the shadows and the box that
 * leaves room for them.
 */
#include "Desktop/Components/MGreyButton.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icon.h"

#include <QPainter>

#include <cmath>

namespace {

struct GreyButtonStyle
{
    qreal greyHeight = 36;
    qreal greyHeightSmall = 30;
    qreal greyInset = 16;
    qreal greyInsetSmall = 13;
    qreal greyGap = 6;
    qreal iconSize = 17;
    qreal iconSizeSmall = 15;
    Type::Face title = Type::small;
    Type::Face titleSmall = Type::compact.at(Type::SEMIBOLD);
    Color fill = W::c().raised;
    qreal hoverLift = 0.04;
    qreal disabledOpacity = 0.45;
    // The raised look (RaisedLift).
    Kit::Shadow liftNear{W::c().shadowNear, 1, QPointF(0, 1)};
    Kit::Shadow liftFar{W::c().shadowFar, 3, QPointF(0, 2)};
};

// Built on the first call and not during static initialisation, as its members take values from
// the palette and the type scale defined elsewhere.
const GreyButtonStyle &greyStyle()
{
    static const GreyButtonStyle s;
    return s;
}

} // namespace

QRectF RaisedLift::box(const QRect &rect)
{
    // Leaves one unit at each side and the far shadow's offset of 2 below: a 100 by 36 button gets
    // a box of 98 by 34.
    return QRectF(rect).adjusted(1, 0, -1, -greyStyle().liftFar.offset.y());
}

void RaisedLift::paint(QPainter &p, const QRectF &box, qreal radius)
{
    Kit::paintShadow(p, box, radius, greyStyle().liftNear);
    Kit::paintShadow(p, box, radius, greyStyle().liftFar);
}

MGreyButton::MGreyButton(const QString &title, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), source(title), spin(new MSpinner(MSpinner::Size::Mini, this))
{
    // Tab reaches it as every control, and a reader hears its title.
    setFocusPolicy(Qt::TabFocus);
    Kit::speak(this, title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PointingHand::apply(this);
    spin->hide();
    if (action) {
        connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
            // Both flags are read at the time of the click. A busy button stays enabled and still
            // emits clicked, so this test is what holds the action back.
            if (!isBusy && !isDisabled)
                action();
        });
    }
}

void MGreyButton::setIcon(std::optional<IconDef> icon)
{
    glyph = std::move(icon);
    refresh();
}

void MGreyButton::setBusy(bool busy)
{
    isBusy = busy;
    spin->setVisible(busy);
    refresh();
}

void MGreyButton::setDisabled(bool disabled)
{
    // Painting and the click test read this flag, so the state is to be changed through here and
    // not by setEnabled() alone.
    isDisabled = disabled;
    // Out of Tab's way and unavailable to a reader, as it is to the pointer.
    QWidget::setEnabled(!disabled);
    PointingHand::apply(this, !disabled);
    refresh();
}

void MGreyButton::setWide(bool wide)
{
    isWide = wide;
    setSizePolicy(wide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void MGreyButton::setSmall(bool small)
{
    isSmall = small;
    refresh();
}

void MGreyButton::refresh()
{
    updateGeometry();
    // A new title width, icon or busy state can shift the group while the widget keeps its size,
    // and then no resize event would come. The null event asks for the spinner's placement alone.
    resizeEvent(nullptr);
    update();
}

QFont MGreyButton::face() const
{
    return Kit::font(isSmall ? greyStyle().titleSmall : greyStyle().title);
}

// The room before the title: an icon alone takes 17 + 6 = 23, or 15 + 6 = 21 when small, and with
// neither spinner nor icon it is 0.
qreal MGreyButton::lead() const
{
    const GreyButtonStyle &st = greyStyle();
    qreal w = 0;
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Mini) + st.greyGap;
    if (glyph)
        w += (isSmall ? st.iconSizeSmall : st.iconSize) + st.greyGap;
    return w;
}

QSize MGreyButton::sizeHint() const
{
    const GreyButtonStyle &st = greyStyle();
    const qreal inset = isSmall ? st.greyInsetSmall : st.greyInset;
    const qreal text = Kit::textWidth(I18n::t(source), face());
    // Rounded up so the title is not cut: 32 for the insets, 23 for an icon and 50.2 of text make
    // 106.
    return QSize(int(std::ceil(inset * 2 + lead() + text)), int(isSmall ? st.greyHeightSmall : st.greyHeight));
}

QSize MGreyButton::minimumSizeHint() const
{
    return sizeHint();
}

void MGreyButton::resizeEvent(QResizeEvent *event)
{
    if (event)
        QAbstractButton::resizeEvent(event);
    const QSize natural = sizeHint();
    const qreal inset = isSmall ? greyStyle().greyInsetSmall : greyStyle().greyInset;
    // Spare width is shared between both sides: a button 140 wide with a natural width of 106
    // starts its content at 17 + 16 = 33.
    const qreal start = (width() - natural.width()) / 2.0 + inset;
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    const QRectF logical(start, (height() - d) / 2.0, d, d);
    spin->setGeometry(Kit::mirrored(logical, width(), Kit::rtlLang()).toRect());
}

void MGreyButton::enterEvent(QEnterEvent *event)
{
    hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MGreyButton::leaveEvent(QEvent *event)
{
    hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MGreyButton::paintEvent(QPaintEvent *)
{
    const GreyButtonStyle &st = greyStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The opacity holds for everything painted below, shadows and title included, but not for the
    // spinner, which paints itself.
    if (isDisabled)
        p.setOpacity(st.disabledOpacity);
    const QRectF box = RaisedLift::box(rect());
    // The shadows come before the fill, which then covers their inner part; the dark theme goes
    // without them.
    if (!Theme::shared().dark())
        RaisedLift::paint(p, box, Kit::CAPSULE);
    QColor fill = st.fill.now();
    // A button disabled under the pointer may still have hover set, so both are tested.
    if (hover && !isDisabled)
        fill = Kit::brighten(fill, st.hoverLift);
    p.fillPath(Kit::rounded(box, Kit::CAPSULE), fill);

    const bool rtl = Kit::rtlLang();
    const QColor ink = W::c().ink.now();
    const qreal inset = isSmall ? st.greyInsetSmall : st.greyInset;
    // The same start as in resizeEvent(); x then moves past each part that lead() counts, in the
    // same order.
    qreal x = (width() - sizeHint().width()) / 2.0 + inset;
    if (isBusy)
        x += MSpinner::diameter(MSpinner::Size::Mini) + st.greyGap;
    if (glyph) {
        const qreal s = isSmall ? st.iconSizeSmall : st.iconSize;
        const QRectF r = Kit::mirrored(QRectF(x, (box.height() - s) / 2.0, s, s), width(), rtl);
        Icon{*glyph, s, W::c().sub.now()}.paint(p, r.topLeft());
        x += s + st.greyGap;
    }
    const QString text = I18n::t(source);
    const qreal tw = Kit::textWidth(text, face());
    p.setFont(face());
    p.setPen(ink);
    // By now x stands past the inset and lead(), where sizeHint() left room for the title.
    p.drawText(Kit::mirrored(QRectF(x, 0, tw + 1, box.height()), width(), rtl), Qt::AlignCenter, text);
}
