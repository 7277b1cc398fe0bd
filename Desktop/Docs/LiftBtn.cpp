/*
 * Draws a raised text button whose look and clicks follow two flags, busy and disabled. The flags
 * are checked at the moment of a click, so the setters take effect without replacing the action.
 * The title is painted by the button itself, while the spinner is a child widget that place()
 * positions. For that reason place() and paintEvent() repeat the same centring arithmetic and must
 * be changed together.
 */
#include "Desktop/Docs/LiftBtn.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Docs/DocExtrasStyle.h"
#include "Desktop/Docs/LiftFill.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LiftBtn::LiftBtn(const QString &title, bool small, bool busy, bool disabled, std::optional<qreal> minWidth,
                 std::function<void()> action, QWidget *parent)
    : MHandButton(parent), source(title), isSmall(small), isBusy(busy), isDisabled(disabled), least(minWidth),
      spin(new MSpinner(MSpinner::Size::Mini, this))
{
    Kit::speak(this, title);
    // The wrapper reads the flags through this on each click; an empty action is accepted and does
    // nothing.
    setAction([this, action = std::move(action)] {
        if (!isDisabled && !isBusy && action)
            action();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    LiftFill::lift(this);
    spin->setVisible(isBusy);
    place();
}

void LiftBtn::setBusy(bool busy)
{
    if (busy == isBusy)
        return;
    isBusy = busy;
    spin->setVisible(busy);
    // The flag is set before this point because sizeHint() reads it. place() is called directly as
    // well, since a button held at its least width may get no resize event.
    updateGeometry();
    place();
    update();
}

// Hides QWidget's own setDisabled(), which is not virtual: a call through a QWidget pointer
// reaches Qt's version and leaves isDisabled unchanged.
void LiftBtn::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    isDisabled = disabled;
    update();
}

qreal LiftBtn::opacity() const
{
    return isDisabled ? docExtrasStyle().disabledOpacity : 1.0;
}

QColor LiftBtn::fillColor() const
{
    return Kit::brighten(W::c().raised.now(), hovered() && !isDisabled ? docExtrasStyle().hoverBrighten : 0);
}

QSize LiftBtn::sizeHint() const
{
    const DocExtrasStyle &st = docExtrasStyle();
    const QFont font = Kit::font(isSmall ? st.liftTitleSmall : st.liftTitle, st.liftWeight);
    qreal w = 2 * (isSmall ? st.liftPadSmall : st.liftPad) + Kit::textWidth(I18n::t(source), font);
    if (isBusy)
        w += MSpinner::diameter(MSpinner::Size::Mini) + st.liftGap;
    // The least width is applied after the spinner's share, so a button with room to spare keeps
    // its width when it becomes busy.
    if (least)
        w = std::max(w, *least);
    // Rounded up, so a fractional text width does not lose its last pixel.
    return QSize(int(std::ceil(w)), int(isSmall ? st.liftHeightSmall : st.liftHeight));
}

void LiftBtn::resizeEvent(QResizeEvent *event)
{
    MHandButton::resizeEvent(event);
    place();
}

void LiftBtn::place()
{
    const DocExtrasStyle &st = docExtrasStyle();
    const QFont font = Kit::font(isSmall ? st.liftTitleSmall : st.liftTitle, st.liftWeight);
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    // The spinner's room is counted even while it is hidden, so its place is right as soon as it
    // appears.
    const qreal total = d + st.liftGap + Kit::textWidth(I18n::t(source), font);
    const qreal start = (width() - total) / 2;
    const QRectF logical(start, (height() - d) / 2.0, d, d);
    // The position is worked out from left to right and then mirrored, which puts the spinner to
    // the right of the title in a right-to-left layout.
    spin->setGeometry(Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft).toAlignedRect());
}

void LiftBtn::paintEvent(QPaintEvent *)
{
    const DocExtrasStyle &st = docExtrasStyle();
    QPainter p(this);
    p.setOpacity(opacity());
    LiftFill::paintLift(p, rect(), Kit::CAPSULE, hovered() && !isDisabled ? st.hoverBrighten : 0);
    const QFont font = Kit::font(isSmall ? st.liftTitleSmall : st.liftTitle, st.liftWeight);
    const QString text = I18n::t(source);
    const qreal textW = Kit::textWidth(text, font);
    const int d = MSpinner::diameter(MSpinner::Size::Mini);
    const qreal total = (isBusy ? d + st.liftGap : 0) + textW;
    // With a spinner of 16, a gap of 6, a title of 50 and a width of 120, the pair takes 72 and
    // starts at 24, so the title starts at 46. When not busy the title alone is centred, from 35.
    const qreal start = (width() - total) / 2 + (isBusy ? d + st.liftGap : 0);
    const QRectF logical(start, 0, textW, height());
    p.setFont(font);
    p.setPen(W::c().ink.now());
    p.drawText(Kit::mirrored(logical, width(), layoutDirection() == Qt::RightToLeft), Qt::AlignCenter, text);
}
