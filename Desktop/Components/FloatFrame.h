#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"

#include <QRectF>
#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

// The floating-label frame shared by the editor's form controls (text field,
// menu, date field, title combo): a 42-high rounded outline with the label laid on
// its top border line, hiding the part of the line behind it. The frame's box
// starts labelRise below the control's top, so the raised label stays inside the
// widget.
namespace FloatFrame {

struct Style
{
    int height = 42;        // the box
    int padH = 10;          // content padding, both sides
    int labelRise = 8;      // the label's shift up over the top border
    int labelInset = 6;     // its shift in from the leading corner
    int labelPad = 3;       // the surface colour around its text
    qreal radius = 7;
    qreal line = 1;
    qreal focusLine = 2;
    qreal labelPx = 10.2;   // the raised label
    Type::Face value = Type::body;
    qreal chevron = 17;
    qreal chevronGap = 4;   // between the value's text and the chevron
    int width = 160;        // a field before its row gives it its width
};
const Style &style();

// The box of a control of the given width: below the label's rise, full width.
QRectF box(qreal width);
// Strokes the outline (2 wide in the focus colour while focused, in the error
// colour while bad).
void paintOutline(QPainter &p, const QRectF &box, bool focused, bool bad = false);
// The washed fill of a field the user may not change, inside its outline.
void paintWash(QPainter &p, const QRectF &box);
// Draws the translated label on the top border, over bg, at the leading corner.
void paintLabel(QPainter &p, const QRectF &box, const QString &label, const Color &bg, bool rtl);

} // namespace FloatFrame
