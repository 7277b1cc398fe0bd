#pragma once

#include "Desktop/Components/TypeScale.h"

// The sizes of the page of one case, shared by its frame, its tabs and its sheets.
struct CaseStyle
{
    int gap = 16;
    int avatar = 40;
    int headGap = 12;   // between the avatar and the client's names
    int nameLines = 1;  // between the client's name and the case's line
    int actionGap = 8;  // between the buttons of a row of the case's (under its head, in its tabs)
    Type::Face avatarText{13.6, Type::SEMIBOLD};
    Type::Face client{14.45, Type::HEAVY};
    Type::Face sub = Type::footnote;
    Type::Face banner = Type::caption.at(Type::SEMIBOLD);
    int bannerPadX = 12;
    int bannerPadY = 6;
    Type::Face draft = Type::callout.at(Type::SEMIBOLD);
    qreal draftAmount = 14.9;
    int draftPadX = 16;
    int draftPadY = 10;
    qreal draftRadius = 10;
    int tabsGap = 22;
    int tabGap = 7;
    qreal tabBar = 2.5;
    Type::Face tabOn = Type::body.at(Type::SEMIBOLD);
    Type::Face tabOff = Type::body;
    Type::Face head = Type::caption.at(Type::SEMIBOLD);
    int headPad = 4;
    qreal emptyPad = 18;
    Type::Face empty = Type::caption;
    Type::Face small = Type::caption;
    qreal bankPad = 18;
    int trackGap = 8;
    int figGap = 12;
    qreal detailsPad = 22;
    int warnPad = 12;
    qreal warnRadius = 10;
    int warnLines = 3;  // between a warning's lines
    Type::Face detailsTitle = Type::headline;
    Type::Face detailsLine = Type::callout;
    int purposeHeight = 40;
    int purposeSide = 18;
    qreal purposeAmount = 13.8;
    Type::Face confirmText = Type::body;
    qreal confirmWidth = 440;
    int confirmPadY = 10; // above and below a confirmation's text
    int confirmGap = 9;   // between its two stacked buttons
};

const CaseStyle &caseStyle();
