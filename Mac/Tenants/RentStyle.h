#pragma once

#include "Mac/Color.h"
#include "Mac/Components/TypeScale.h"
#include "Mac/Palette.h"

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
};

inline const RentStyle &rentStyle()
{
    static const RentStyle style;
    return style;
}
