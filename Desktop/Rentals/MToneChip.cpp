/*
 * Draws a few words on a filled capsule whose two colours follow from the tone. The constructor
 * and later changes both go through set(), which stores the pair and asks for a new layout and a
 * repaint. Measuring and painting then use the same stored words and the same face, so the size
 * fits what is drawn.
 */
#include "Desktop/Rentals/MToneChip.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"

#include <QFontMetricsF>
#include <QPainter>

MToneChip::MToneChip(const QString &text, const QString &tone, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set(text, tone);
}

void MToneChip::set(const QString &text, const QString &tone)
{
    // An unchanged pair costs no layout and no repaint.
    if (text == words && tone == look)
        return;
    words = text;
    look = tone;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QColor MToneChip::inkColor() const
{
    const Palette &c = W::c();
    if (look == u"ok")
        return c.rentGreenInk.now();
    if (look == u"warn")
        return c.rentAmberInk.now();
    if (look == u"crit")
        return c.rentRedInk.now();
    return c.sub.now();
}

QColor MToneChip::fillColor() const
{
    const Palette &c = W::c();
    if (look == u"ok")
        return c.rentGreenFill.now();
    if (look == u"warn")
        return c.rentAmberFill.now();
    if (look == u"crit")
        return c.rentRedFill.now();
    return c.soft.now();
}

QSize MToneChip::sizeHint() const
{
    const ChecksStyle &st = checksStyle();
    const QFontMetricsF fm(Kit::font(st.chip));
    // Rounded up so that a fraction of a pixel is not cut off: a needed width of 58.2 gives 59.
    return QSize(qCeil(fm.horizontalAdvance(words) + 2 * st.chipPadH), qCeil(fm.height() + 2 * st.chipPadV));
}

void MToneChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const QRectF box(rect());
    // Half the height as the radius makes both ends half circles at any font size.
    p.fillPath(Kit::rounded(box, box.height() / 2), fillColor());
    p.setFont(Kit::font(checksStyle().chip));
    p.setPen(inkColor());
    p.drawText(box, Qt::AlignCenter, words);
}
