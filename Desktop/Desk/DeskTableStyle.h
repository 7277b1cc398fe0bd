#pragma once

#include "Desktop/Components/TypeScale.h"

#include <QtGlobal>

// Sizes of the desk table, shared by the body and its header.
struct DeskTableStyle
{
    int headerHeight = 26;
    int rowHeight = 28;
    int groupHeight = 26;
    qreal cellPad = 10;
    qreal headerGap = 4;
    qreal groupGap = 6;
    Type::Face title = Type::deskSmall.at(Type::SEMIBOLD);
    Type::Face groupName = Type::deskSmall.at(Type::BOLD);
    Type::Face groupCount = Type::deskSmall;
    qreal chevronSize = 8;
    qreal handleArea = 7;
    qreal handleLine = 1;
    qreal handleLineHeight = 14;
    qreal handleShift = 3;
    qreal dragMin = 44;
    qreal dragMax = 520;
    int dragThreshold = 1;
    int footerPad = 14;
    qreal shrinkRatio = 0.75;
    qreal shrinkFloor = 60;
    // What a flexible column keeps of a narrow table before fixed ones stop giving way.
    qreal flexFloor = 140;
};
inline const DeskTableStyle DESKTABLE;
