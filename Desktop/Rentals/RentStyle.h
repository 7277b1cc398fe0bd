#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

// The sizes, faces and colours of the rent calendar's small views: the year strip
// of a lease row and the month status chip.
struct RentStyle
{
    // MRentYear
    qreal cell = 14;
    qreal cellRadius = 4;
    qreal cellGap = 1;  // between the months of one payment
    qreal groupGap = 3; // between payments
    qreal waitBorder = 1.5;

    // MRentChip
    Type::Face chip{10.54, Type::SEMIBOLD};
    qreal chipPadH = 9;
    qreal chipPadV = 3;

    // MRentals
    int pageGap = 16;
    int actsGap = 10;  // between the page's new-tenant and new-building buttons
    int figGap = 12;
    int figPadH = 16;
    int figPadV = 12;
    int figLabelGap = 2;
    qreal figRadius = 12;
    Type::Face figLabel{10.54, Type::REGULAR};
    qreal figAmount = 21;
    qreal figWeight = Type::SEMIBOLD;
    int headH = 38;
    int rowPadH = 18;
    int rowPadV = 8;
    int rowMinH = 50;
    int colGap = 10;
    int colTenant = 170;
    int colRent = 96;
    int colYear = 210;
    int colMonth = 152; // the widest month state in any language, "Оплачено с опозданием"
    int colOpen = 90;
    Type::Face head{10.625, Type::REGULAR};
    Type::Face rowName = Type::control.at(Type::SEMIBOLD);
    Type::Face rowSub = Type::control;
    Type::Face ended{10.54, Type::REGULAR};
    Type::Face empty = Type::caption;
    int emptyGap = 12; // between the empty table's line and its reset button
    qreal rowAmount = 14.9;
    qreal endedOpacity = 0.6;

    // The rentals filter bar: pills with a drop-down menu, the sort pill, the reset.
    int barGap = 8;
    Type::Face pillOn = Type::compact.at(Type::SEMIBOLD);
    Type::Face pillOff = Type::compact.at(Type::MEDIUM);
    qreal pillPadH = 12;
    qreal pillGap = 6;
    int pillH = 32;
    qreal pillChevron = 13;
    qreal resetPadH = 8;

    // The rentals table's painted heads and cells.
    Type::Face headOn{10.625, Type::SEMIBOLD};
    Type::Face headOff{10.625, Type::MEDIUM};
    Type::Face headPlain = Type::footnote;
    Type::Face draftDone = Type::small;
    qreal bldIcon = 16;
    qreal bldIconGap = 6;
    qreal divider = 1;

    // The building line of a page narrowed to one building.
    qreal bldLineGap = 8;
    int bldLinePadV = 10;
    Type::Face bldLineLink{11.475, Type::SEMIBOLD};
};

inline const RentStyle &rentStyle()
{
    static const RentStyle style;
    return style;
}
