#pragma once

#include "Desktop/Components/TypeScale.h"

#include <QList>
#include <optional>
#include <QString>

class Color;
class MField;
class MText;
class QVBoxLayout;
class QWidget;

// The sizes and faces of the tenant cheque and charge views, and the few pieces
// their sheets share: the body column, a key/value row, the error line and the
// column of wide action buttons.
struct ChecksStyle
{
    qreal sheetWidth = 440;
    int bodyTop = 10;
    int gap = 12;
    int actionsGap = 8;
    int footerPad = 18; // the sheet footer's inset on each side
    int kvMinH = 44;
    Type::Face kvTitle = Type::body;
    Type::Face kvValue = Type::body.at(Type::SEMIBOLD);
    Type::Face error = Type::caption;
    Type::Face note = Type::compact;
    int errorTop = 8;
    // MToneChip
    Type::Face chip{10.54, Type::SEMIBOLD};
    qreal chipPadH = 9;
    qreal chipPadV = 3;
    // The cheques pane
    int paneGap = 14;
    int cardPad = 22;
    int listPad = 8;
    int barPad = 18;
    Type::Face empty = Type::body;
    Type::Face figLabel{11.39, Type::REGULAR};
    Type::Face figCount{20.4, Type::SEMIBOLD};
    int figGap = 4;
    int bankTop = 6;
    Type::Face bankLine{11.39, Type::REGULAR};
    int rowGap = 14;
    int rowPadH = 14;
    int lineGap = 2; // between a title and its second line: a cheque row, the receipt bar, the monthly switch
    int rowMinH = 56;
    Type::Face rowTitle = Type::control;
    Type::Face rowSub = Type::compact;
    qreal rowAmount = 14.9;
    int amountCol = 110;
    int chipCol = 130;
    Type::Face more = Type::small;
    int morePadV = 8;
    // The receipt bar
    Type::Face barFirst = Type::control;
    Type::Face barSecond = Type::compact;
    // The charge rows
    int chargePadH = 46;
    int chargeMinH = 36;
    Type::Face chargeName{11.39, Type::REGULAR};
    int chargeChipCol = 150;
    // The add-charge sheet
    int chipsGap = 8;
    Type::Face chipText = Type::compact;
    int choicePadH = 12;
    int choicePadV = 6;
    Type::Face switchTitle = Type::body.at(Type::SEMIBOLD);
    Type::Face switchSub = Type::compact;
    int fileIcon = 17;
    int fileClose = 14;
    Type::Face fileName = Type::body;
    qreal fileRadius = 10;
    int filePadH = 12;
    int filePadV = 8;
    int fileGap = 8;      // between the bill's icon, name and remove button
    int fileClosePad = 6; // around the remove button's cross
    // The photo squares
    int squareGap = 10;
    int squareMinH = 92;
    int squarePadH = 8;
    int squarePadV = 12;    // the tile is drawn this far from the square's top
    int squareStackGap = 8; // between the tile and the label
    qreal squareRadius = 12;
    int tile = 42;
    qreal tileRadius = 12;
    int tileIcon = 24;
    Type::Face squareLabel = Type::small;
    // The minus receipt summary
    int sumMinH = 40;
    Type::Face sumMinus = Type::body.at(Type::BOLD);
    Type::Face lead = Type::body;
    int deleteHeight = 36; // the delete link under a sheet's fields
};

inline const ChecksStyle &checksStyle()
{
    static const ChecksStyle style;
    return style;
}

namespace ChecksKit {

// The body of a sheet: a column with `spacing` between rows and the body's space above.
QWidget *body(QVBoxLayout **column, int spacing);
// The footer: the buttons one under the other.
QWidget *actions(const QList<QWidget *> &buttons);
// A key/value row: the translated title, space, the value as given.
QWidget *kv(const QString &title, QWidget *value);
QWidget *kv(const QString &title, const QString &value);
// The red error line, hidden while empty.
MText *errorLine();
// A cell that lets its row take the clicks.
QWidget *passThrough(QWidget *w);
// A column of a row `width` wide, the content at its leading edge.
QWidget *cell(QWidget *content, int width);
// Two controls side by side, sharing the width.
QWidget *pairOf(QWidget *a, QWidget *b);
// A left-to-right text field with its text.
MField *ltrField(const QString &label, const QString &text = QString());
void showError(MText *line, const std::optional<QString> &text);

} // namespace ChecksKit
