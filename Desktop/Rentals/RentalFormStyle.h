/*
 * Gives the rental form and building views one constant set of measures, read through
 * rentalFormStyle(), so that a changed value reaches each view that uses it.
 */
#pragma once

#include "Desktop/Components/TypeScale.h"

#include <QSize>

// The sizes and faces of the rental form and the buildings screens.
struct RentalFormStyle
{
    int pageGap = 16;
    qreal minColumn = 400;
    qreal columnGap = 16;
    qreal cardPad = 22;
    int cardGap = 12;
    int rowGap = 12;
    int payGap = 8;
    int groupGap = 4;
    int saveMax = 420;
    // Also the face of the error line in the sheets that add and edit a unit.
    Type::Face error = Type::caption;
    Type::Face hint{10.54, Type::REGULAR};
    Type::Face payLabel = Type::caption.at(Type::SEMIBOLD);
    Type::Face switchLabel = Type::control.at(Type::REGULAR);

    // Sheets
    qreal sheetWidth = 440;
    // The space above the first field in both unit sheets.
    int sheetTop = 10;
    // Between the fields of the edit sheet; the add sheet uses the tighter addGap.
    int sheetGap = 12;
    int addGap = 10;
    // A lower bound, so a larger font can still make the delete button taller.
    int deleteMinH = 36;
    Type::Face deleteFace = Type::body.at(Type::SEMIBOLD);

    // The new-building form
    int floorHeadGap = 10;
    int floorHeadBelow = 12;
    int unitGap = 10;
    int unitRowGap = 8;
    int kindWidth = 150;
    qreal tile = 28;
    qreal tileRadius = 8;
    qreal tileIcon = 16;
    qreal closeIcon = 13;
    Type::Face floorName{13.6, 700};

    // The building page
    int figGap = 12;
    int figPadH = 16;
    int figPadV = 12;
    int figLabelGap = 2;
    qreal figRadius = 12;
    Type::Face figLabel{10.54, Type::REGULAR};
    Type::Face figValue{17.85, Type::SEMIBOLD};
    int headPadH = 18;
    int headPadV = 12;
    int headH = 38;
    int rowPadH = 18;
    int rowMinH = 50;
    int colGap = 10;
    // The five column widths add up to 716, before the gaps and the side padding.
    int colUnit = 190;
    int colRent = 96;
    int colYear = 210;
    int colMonth = 130;
    int colOpen = 90;
    int unitGapIn = 6;
    qreal rowAmount = 14.9;
    Type::Face floorTitle{13.175, 700};
    Type::Face unitName = Type::control.at(Type::SEMIBOLD);
    Type::Face tenant = Type::control.at(Type::REGULAR);
    Type::Face kindChip{9.775, Type::SEMIBOLD};
    qreal kindPadH = 8;
    qreal kindPadV = 2;
    qreal editBox = 26;
    qreal editIcon = 15;
    int linkGap = 18;
    QSize floorRemove{26, 28}; // a floor's remove button
    QSize unitRemove{30, 40};  // a unit's, as tall as its fields
    int monthCardGap = 10;     // between the monthly card's lines
};

inline const RentalFormStyle &rentalFormStyle()
{
    // Built once, on the first call, so it does not depend on the order in which globals are
    // initialised.
    static const RentalFormStyle style;
    return style;
}
