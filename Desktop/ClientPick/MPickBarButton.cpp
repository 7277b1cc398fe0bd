/*
 * Draws a capsule button whose look is fixed at construction by its Kind. The colour and opacity
 * getters turn the kind and the disabled flag into what paintEvent uses. sizeHint measures the
 * same translated title in the same font that paintEvent draws, so the two must change together.
 */
#include "Desktop/ClientPick/MPickBarButton.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace {
struct PickBarButtonStyle
{
    Type::Face text = Type::control;
    qreal padH = 16, padV = 8;
    Color goFill = W::c().blue;
    Color plainFill = W::c().pickPlain;
    Color goInk = W::c().white;
    Color lightInk = W::c().pickInk;
    qreal quietOpacity = 0.8;
    qreal disabledOpacity = 0.45;
};
const PickBarButtonStyle &PICKBTN()
{
    static const PickBarButtonStyle style;
    return style;
}
} // namespace

MPickBarButton::MPickBarButton(const QString &title, Kind kind, QWidget *parent)
    : MHandButton(parent), source(title), look(kind)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Kit::speak(this, title);
}

void MPickBarButton::setDisabled(bool disabled)
{
    if (disabled == isDisabled)
        return;
    // opacity() reads this flag, not Qt's enabled state, so both are set here together to keep the
    // dimming in step with the clicks.
    isDisabled = disabled;
    setEnabled(!disabled);
    update();
}

qreal MPickBarButton::opacity() const
{
    qreal o = look == Kind::quiet ? PICKBTN().quietOpacity : 1.0;
    // The factors multiply: a disabled quiet button is drawn at 0.8 × 0.45 = 0.36, a disabled go
    // button at 0.45.
    if (isDisabled)
        o *= PICKBTN().disabledOpacity;
    return o;
}

QColor MPickBarButton::textColor() const
{
    return look == Kind::go ? PICKBTN().goInk.now() : PICKBTN().lightInk.now();
}

QColor MPickBarButton::fillColor() const
{
    switch (look) {
    case Kind::go:
        return PICKBTN().goFill;
    case Kind::plain:
        return PICKBTN().plainFill;
    case Kind::quiet:
        break;
    }
    // Quiet ends here; the zero alpha makes paintEvent skip the capsule.
    return Qt::transparent;
}

QSize MPickBarButton::sizeHint() const
{
    const QFontMetricsF fm(Kit::font(PICKBTN().text));
    // Rounded up so a fraction of a pixel isn't cut off: a title 40.3 wide gives 40.3 + 32 = 72.3,
    // so 73.
    return QSize(qCeil(fm.horizontalAdvance(I18n::t(source)) + 2 * PICKBTN().padH),
                 qCeil(fm.height() + 2 * PICKBTN().padV));
}

QSize MPickBarButton::minimumSizeHint() const
{
    return sizeHint();
}

void MPickBarButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(opacity());
    const QColor fill = fillColor();
    if (fill.alpha() > 0)
        p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), fill);
    p.setFont(Kit::font(PICKBTN().text));
    p.setPen(textColor());
    p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(source));
}
