#include "Desktop/Auth/MSignInLink.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

MSignInLink::MSignInLink(const QString &text, qreal pixelSize, qreal fontWeight, const Color &color,
                         QWidget *parent)
    : MHandButton(parent), source(text), px(pixelSize), weight(fontWeight), ink(color)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    Kit::speak(this, text);
}

void MSignInLink::setText(const QString &text)
{
    if (text == source)
        return;
    source = text;
    Kit::speak(this, text);
    updateGeometry();
    update();
}

void MSignInLink::setTrailingIcon(const IconDef &def, qreal side, qreal gap)
{
    icon = &def;
    iconSide = side;
    iconGap = gap;
    updateGeometry();
    update();
}

QFont MSignInLink::textFont() const
{
    return Kit::font(px, weight);
}

QSize MSignInLink::sizeHint() const
{
    const QFontMetricsF fm(textFont());
    qreal w = fm.horizontalAdvance(I18n::t(source));
    qreal h = fm.height();
    if (icon) {
        w += iconGap + iconSide;
        h = qMax(h, iconSide);
    }
    return QSize(qCeil(w) + KitSizes::textSlack, qCeil(h));
}

QSize MSignInLink::minimumSizeHint() const
{
    return sizeHint();
}

void MSignInLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QString shown = I18n::t(source);
    const QFont f = textFont();
    const qreal textW = QFontMetricsF(f).horizontalAdvance(shown);
    const QRectF textBox(0, 0, qMin(textW + 1, qreal(width())), height());
    p.setFont(f);
    p.setPen(ink.now());
    p.drawText(Kit::mirrored(textBox, width(), rtl), Qt::AlignCenter, shown);
    if (icon) {
        const QRectF iconBox(textBox.right() + iconGap, (height() - iconSide) / 2, iconSide, iconSide);
        Kit::paintIcon(p, *icon, Kit::mirrored(iconBox, width(), rtl), ink.now(), false);
    }
}
