#pragma once

#include "Desktop/Style/Color.h"

#include <QList>
#include <QString>

class MText;
class QBoxLayout;
class QVBoxLayout;
class QWidget;

// What the document sheets build their bodies and footers from.
namespace DocSheetKit {

// The room inside a sheet of the given width: the body's and the footer's width.
int innerWidth(qreal sheetWidth);

// The column a sheet's body is built in, as wide as the room inside a sheet of
// that width, without spacing: its layout is `box`. Its size hint counts wrapped
// texts at that width, so the sheet gives it all the height it needs.
QWidget *body(qreal sheetWidth, QVBoxLayout **box);

// A text of the body: Rubik at px and weight in the colour; maxLines 1 cuts one
// line, 0 wraps onto as many lines as it needs. Translated when painted unless
// verbatim (a text already translated and filled, or a record's own text).
MText *text(const QString &source, qreal px, qreal weight, const Color &color, int maxLines = 1,
            bool verbatim = false, QWidget *parent = nullptr);

// The footer of the receipt and delivery-note sheets: the buttons one under the
// other, 8 apart, as wide as the footer of a sheet that wide.
QWidget *footColumn(const QList<QWidget *> &buttons, qreal sheetWidth);

// Adds a widget to a column with `above` points over it (the column has no spacing).
void addBelow(QBoxLayout *column, QWidget *widget, int above);

} // namespace DocSheetKit
