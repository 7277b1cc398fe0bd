#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

// The sizes and faces of the lease pane, its rent year box and its sheets.
struct LeaseStyle
{
    // MRentYearBox
    int boxGap = 10;
    int boxHeadGap = 12; // between the box's title and its summary
    Type::Face boxTitle = Type::label.at(Type::SEMIBOLD);
    Type::Face boxSummary{11.39, Type::REGULAR};
    qreal cell = 44;
    qreal cellRadius = 6;
    qreal cellGap = 2;
    qreal dot = 7;
    qreal waitRing = 1.5; // the outline of a month still to come
    int groupGap = 10;
    int singleGap = 6;
    int labelGap = 5;
    qreal labelPx = 9.35;
    qreal legendCell = 10;
    qreal legendRadius = 3;
    int legendGap = 14;
    int legendTextGap = 5;
    Type::Face legend{10.54, Type::REGULAR};

    // The pane
    qreal underlineLift = 2; // a linked name's underline, its top this far above the name's foot
    int padH = 46;
    int chipsTop = 24;
    int chipsGap = 8;
    int boxPad = 44;
    int figTop = 44;
    int figBottom = 30;
    int figGap = 56;
    int figLineGap = 8;
    int figLineH = 34;
    qreal figBig = 26.35;
    qreal figSmall = 14.756;
    Type::Face figTitle = Type::body;
    int yearBottom = 24;
    int actGap = 8;
    int actBottom = 22;
    Type::Face what = Type::small.at(Type::REGULAR);
    Type::Face notice = Type::caption.at(Type::SEMIBOLD);
    int noticePadH = 12;
    int noticePadV = 6;
    int noticeBottom = 16;
    qreal pastRadius = 12;
    int pastPadV = 8;       // inside the past-the-end box
    int pastGap = 10;       // between the past-the-end box and its buttons
    int pastButtonGap = 8;
    int whatGap = 12;       // the least room before the line of what a month holds
    Type::Face addCharge{12.24, Type::SEMIBOLD};

    // The months table
    Type::Face head = Type::compact;
    int headH = 40;
    int colGap = 14;
    int colMonth = 170;
    int colRent = 110;
    int colStatus = 150;
    int colMark = 56;       // a month's mark link
    int rowMinH = 54;
    int rulePad = 20;
    int firstPadV = 18;     // around the first month's line of a lease with no months yet
    int countedPadV = 14;   // around the line of the month counting starts from
    int docGap = 6;         // between a month's documents
    int statusGap = 3;      // between a month's chip and what was received
    int chargesBelow = 8;   // under a month's charge rows
    Type::Face monthName = Type::control;
    qreal rentAmount = 14.9;
    Type::Face docLink{11.39, Type::REGULAR};
    Type::Face received{10.54, Type::REGULAR};
    Type::Face firstLine = Type::body;
    Type::Face counted = Type::compact;

    // The contract block
    int sideTop = 36;
    int sideBottom = 42;
    int cardGap = 16;
    qreal cardPad = 22;
    Type::Face kvLabel = Type::control.at(Type::REGULAR);
    Type::Face kvSub{10.54, Type::REGULAR};
    Type::Face kvValue = Type::control;
    int kvMinH = 34;
    int kvLineGap = 1;      // between a term's label and its second line
    int valueGap = 12;      // the least room between a row's label and its value or switch
    int stepPadV = 4;       // over and under the rent change button
    int fileRemoveGap = 8;  // the least room between a file's name and its remove button
    int attachTop = 6;
    int contractActGap = 10;
    int switchMinH = 40;
    Type::Face note = Type::caption;
    Type::Face fileName = Type::callout;
    int fileMinH = 36;
    qreal fileIcon = 17;
    qreal removeSize = 26;
    qreal removeIcon = 12;

    // The sheets
    qreal sheetWidth = 440;
    int sheetGap = 12;
    int sheetTop = 10;
    int sheetButtonGap = 8; // between a sheet's wide buttons, one under the other
    int datesTop = 8;       // the renewal's dates under the sheet's top
    Type::Face sheetText = Type::body;
    Type::Face sheetError = Type::caption;
    Type::Face hint{10.54, Type::REGULAR};
};

inline const LeaseStyle &leaseStyle()
{
    static const LeaseStyle style;
    return style;
}
