/*
 * Holds the table's layout constants in one immutable object; because that object is inline, each
 * source file that includes the header reads the same instance instead of a copy of its own.
 */
#pragma once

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
    qreal titleSize = 11, titleWeight = 600;
    qreal groupNameSize = 11, groupNameWeight = 700;
    qreal groupCountSize = 11, groupCountWeight = 400;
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
};
inline const DeskTableStyle DESKTABLE;
