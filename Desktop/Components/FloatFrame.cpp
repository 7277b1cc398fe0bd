/*
 * Paints the frame of a form control in pieces that share one Style and one box. The outline and
 * the wash take the same inset, so they line up. The label goes on after the outline, since its
 * background has to cover the border behind it. Pen, brush and font stay changed on the caller's
 * painter.
 */
#include "Desktop/Components/FloatFrame.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace FloatFrame {

const Style &style()
{
    static const Style st;
    return st;
}

QRectF box(qreal width)
{
    // A width of 160 gives (0, 8, 160, 42), so the control needs a height of 50.
    return QRectF(0, style().labelRise, width, style().height);
}

void paintOutline(QPainter &p, const QRectF &box, bool focused, bool bad)
{
    const Style &st = style();
    Kit::HighQuality hq(p);
    // The widest line is kept inside the widget.
    const qreal inset = st.focusLine / 2;
    // An error outranks the focus.
    const QColor ink = bad ? W::c().danger.now() : focused ? W::c().blue.now() : W::c().stroke.now();
    QPen pen(ink, focused || bad ? st.focusLine : st.line);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(Kit::rounded(box.adjusted(inset, inset, -inset, -inset), st.radius));
}

void paintWash(QPainter &p, const QRectF &box)
{
    const Style &st = style();
    Kit::HighQuality hq(p);
    const qreal inset = st.focusLine / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().wash.now());
    p.drawPath(Kit::rounded(box.adjusted(inset, inset, -inset, -inset), st.radius));
}

void paintLabel(QPainter &p, const QRectF &box, const QString &label, const Color &bg, bool rtl)
{
    const Style &st = style();
    const QString text = I18n::t(label);
    if (text.isEmpty())
        return;
    const QFont font = Kit::font(st.labelPx, Type::REGULAR);
    const QFontMetricsF fm(font);
    const qreal w = fm.horizontalAdvance(text) + 2 * st.labelPad;
    const qreal h = fm.height();
    // Top-leading corner of the box, moved in and up.
    const QRectF logical(st.labelInset, box.top() - st.labelRise, w, h);
    // A text 30 wide makes a label 36 wide; in a box of 160 it starts at 6, or at 118 when
    // mirrored.
    const QRectF r = Kit::mirrored(logical, box.width(), rtl);
    p.fillRect(r, bg.now());
    p.setFont(font);
    p.setPen(W::c().sub.now());
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace FloatFrame
