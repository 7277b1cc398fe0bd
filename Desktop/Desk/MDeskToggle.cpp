/*
 * Draws a checkable button as a check square and a title on a rounded fill, and reports changes of
 * its value. The value lives in QAbstractButton's checked state, which both a click and setOn
 * change; the base's toggled signal is passed on as onChanged, and the colours and symbol are read
 * from that state while painting.
 */
#include "Desktop/Desk/MDeskToggle.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QtMath>

namespace {
struct ToggleStyle
{
    int height = 24;
    qreal pad = 9;
    qreal gap = 5;
    qreal symbol = 11;
    qreal radius = 6;
    Type::Face text = Type::deskControl;
};
const ToggleStyle TOGGLE;
} // namespace

MDeskToggle::MDeskToggle(const QString &title, bool on, QWidget *parent)
    : QAbstractButton(parent), source(title)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Kit::speak(this, title);
    setCheckable(true);
    // Set before the connection below, so the starting value is not reported as a change.
    setChecked(on);
    // A click flips the checked state (and tells a reader); so does setOn.
    connect(this, &QAbstractButton::toggled, this, &MDeskToggle::onChanged);
}

void MDeskToggle::setOn(bool on)
{
    // Qt emits toggled only when the state really changes, so setting the same value again reports
    // nothing.
    setChecked(on);
}

QColor MDeskToggle::fillColor() const
{
    return isOn() ? W::c().deskFillOn : W::c().deskFill;
}

QColor MDeskToggle::tickColor() const
{
    return isOn() ? W::c().deskBlue : W::c().muted;
}

QSize MDeskToggle::sizeHint() const
{
    // Measured on the translated title: at 40.2 wide, 18 + 11 + 5 + 40.2 = 74.2, rounded up to 75.
    const qreal tw = Kit::textWidth(I18n::t(source), Kit::font(TOGGLE.text));
    return QSize(qCeil(2 * TOGGLE.pad + TOGGLE.symbol + TOGGLE.gap + tw), TOGGLE.height);
}

QSize MDeskToggle::minimumSizeHint() const
{
    return sizeHint();
}

void MDeskToggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.fillPath(Kit::rounded(QRectF(rect()), TOGGLE.radius), fillColor());
    const QRectF sym = Kit::mirrored(QRectF(TOGGLE.pad, 0, TOGGLE.symbol, height()), width(), rtl);
    Kit::paintSymbol(p, isOn() ? Kit::Symbol::CheckSquareFill : Kit::Symbol::Square, sym, TOGGLE.symbol,
                     tickColor(), false, rtl);
    const qreal x = TOGGLE.pad + TOGGLE.symbol + TOGGLE.gap;
    const QRectF text = Kit::mirrored(QRectF(x, 0, width() - x - TOGGLE.pad, height()), width(), rtl);
    p.setFont(Kit::font(TOGGLE.text));
    p.setPen(QColor(W::c().ink));
    p.drawText(text, Qt::AlignCenter, I18n::t(source));
}
