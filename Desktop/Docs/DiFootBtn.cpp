/*
 * Paints a capsule button whose title shares the middle with a spinner while work is running. The
 * title is painted, but the spinner is a child widget, so place() and paintEvent() each work out
 * the same centred row and must use the same font, gap and spinner size. The busy and disabled
 * flags steer the click guard, the hover brightening and the look.
 */
#include "Desktop/Docs/DiFootBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Docs/DocExtrasStyle.h"
#include "Desktop/Docs/LiftFill.h"

#include <QPainter>

#include <cmath>

DiFootBtn::DiFootBtn(const QString &title, Kind kind, bool busy, bool disabled, std::function<void()> action,
                     QWidget *parent)
    : MHandButton(parent), source(title), look(kind), isBusy(busy), isDisabled(disabled),
      spin(new MSpinner(MSpinner::Size::Mini, this))
{
    Kit::speak(this, title);
    // The flags are read at the click, not when the button is built, so setBusy() and
    // setDisabled() take effect without setting a new action.
    setAction([this, action = std::move(action)] {
        if (!isDisabled && !isBusy && action)
            action();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (look == Kind::grey)
        LiftFill::lift(this);
    spin->setColor(look == Kind::grey ? W::c().ink : W::c().white);
    spin->setVisible(isBusy);
    place();
}

void DiFootBtn::setBusy(bool busy)
{
    if (busy == isBusy)
        return;
    isBusy = busy;
    spin->setVisible(busy);
    place();
    update();
}

// Hides QWidget::setDisabled(), which is not virtual: a call through a QWidget pointer changes
// Qt's enabled state and leaves this flag alone.
void DiFootBtn::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    isDisabled = disabled;
    update();
}

qreal DiFootBtn::brightening() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    if (!hovered() || isDisabled || isBusy)
        return 0;
    return look == Kind::grey ? st.hoverBrighten : st.hoverBrightenFilled;
}

QColor DiFootBtn::labelColor() const
{
    return look == Kind::grey ? W::c().ink.now() : W::c().white.now();
}

QColor DiFootBtn::fillColor() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    QColor c = look == Kind::blue ? W::c().blue.now() : look == Kind::red ? st.footRed.now() : W::c().raised.now();
    return Kit::brighten(c, brightening());
}

qreal DiFootBtn::opacity() const
{
    return isDisabled ? docExtrasStyle().disabledOpacity : 1.0;
}

QSize DiFootBtn::sizeHint() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    const qreal text = Kit::textWidth(I18n::t(source), Kit::font(st.footTitle, st.footWeight));
    // Half the height is added on each side for the round ends: a text 80 wide asks for 80 + 48 =
    // 128.
    return QSize(int(std::ceil(text + 2 * st.footHeight / 2)), int(st.footHeight));
}

void DiFootBtn::resizeEvent(QResizeEvent *event)
{
    MHandButton::resizeEvent(event);
    place();
}

// Places the spinner as if the button were busy, whatever the flag says, since it is visible only
// then. No layout manages it, so each resize has to come through here.
void DiFootBtn::place()
{
    const DocExtrasStyle &st = docExtrasStyle();
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    const qreal text = Kit::textWidth(I18n::t(source), Kit::font(st.footTitle, st.footWeight));
    const qreal start = (width() - (d + st.footGap + text)) / 2;
    const QRectF logical(start, (height() - d) / 2.0, d, d);
    spin->setGeometry(Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft).toAlignedRect());
}

void DiFootBtn::paintEvent(QPaintEvent *)
{
    const DocExtrasStyle &st = docExtrasStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(opacity());
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawPath(Kit::rounded(rect(), Kit::CAPSULE));
    const QFont font = Kit::font(st.footTitle, st.footWeight);
    const QString text = I18n::t(source);
    const qreal textW = Kit::textWidth(text, font);
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    const qreal lead = isBusy ? d + st.footGap : 0;
    // Centres spinner, gap and title as one row, then steps past the spinner. At width 300 with a
    // title of 80, a spinner of 16 and a gap of 8, the row starts at 98 and the title at 122; when
    // idle, lead is 0 and the title starts at 110.
    const qreal start = (width() - (lead + textW)) / 2 + lead;
    p.setFont(font);
    p.setPen(labelColor());
    p.drawText(Kit::mirrored(QRectF(start, 0, textW, height()), width(), layoutDirection() == Qt::RightToLeft),
               Qt::AlignCenter, text);
}
