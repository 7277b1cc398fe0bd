/*
 * Holds the measures, type faces and colours of the home screen as default member values, so that
 * its drawing code reads them from one place. LOBBY hands the table out by const reference:
 * callers read it and cannot change it for one another. The groups run roughly down the screen,
 * from the page's spacing through the card parts to the chart and the lower cards. Fixed colours
 * stay the same in light and dark, while dyn carries a value for each.
 */
#pragma once

#include "Mac/Color.h"
#include "Mac/Components/TypeScale.h"

// Sizes, faces and colours of the home screen, one table for its cards, rows and
// chart. Colours that the shared palette names are read from it; the few that
// only the home draws are here.
struct LobbyStyle
{
    // Page rhythm: the space under each block of the column.
    qreal gapNotice = 20;
    qreal gapOffer = 20;
    qreal gapGuideCard = 26;
    qreal gapGuideRow = 20;
    qreal gapSample = 22;
    qreal gapCards = 24;
    qreal gapHead = 14;
    qreal gapTiles = 20;
    qreal cardPadding = 30;
    qreal cardsBetween = 24;

    // Card head.
    qreal headHeight = 41;
    qreal headBelow = 26;
    qreal headSpacing = 10;
    qreal tileSize = 28;
    qreal tileRadius = 7;
    // A ratio, not a length like its neighbours: against a tile of 28 it comes to about 17.4.
    qreal tileIcon = 0.62;
    Type::Face headTitle{18.53, Type::STRONG};
    qreal toggleIcon = 18;
    qreal togglePad = 5;
    // The same green is written out again in underlineColor and barNow; changing one leaves the
    // other two as they are.
    Color toggleTint = Color::fixed(0xFF12A37F);

    // Search field.
    Type::Face searchText{13.09, Type::REGULAR};
    qreal searchHeight = 34;
    qreal searchSide = 2;
    qreal underline = 1.5;
    Color underlineColor = Color::fixed(0xFF12A37F);
    // This and the next are times in milliseconds.
    int revealMs = 500;
    int focusDelayMs = 60;

    // Rows.
    Color rowFill = Color::dyn(0x0F000000, 0x14FFFFFF);
    Type::Face rowName{12.665, Type::REGULAR};
    Type::Face rowDetail{10.71, Type::REGULAR};
    qreal rowNameHeight = 20;
    qreal rowDetailHeight = 17;
    // A name alone, padded above and below, makes 20 + 2 × 9 = 38, just under this minimum; with a
    // detail line it is 55.
    qreal rowMin = 39;
    qreal rowPadV = 9;
    qreal rowPadH = 10;
    qreal rowSpacing = 12;
    qreal rowsSide = 14;
    qreal rowActsEnd = 10; // the hover action bar's inset from a row's trailing edge
    Type::Face empty{11.73, Type::REGULAR};
    qreal emptyPad = 10;
    qreal linkAbove = 30;
    qreal linkSide = 24;
    qreal linkSize = 13.8;
    Type::Face balance{12.155, Type::REGULAR};
    Type::Face balanceLabel{10.71, Type::REGULAR};
    qreal rowAmount = 14.3;

    // Sample chip and line.
    Type::Face chip{10.2, Type::SEMIBOLD};
    qreal chipHeight = 20;
    qreal chipSide = 8;
    // Half of chipHeight, which makes the ends full half circles; the two change together.
    qreal chipRadius = 10;
    Color chipInk = Color::fixed(0xFFF5B301);
    Color chipFill = Color::fixed(0xFF50411A);
    Type::Face sampleLine{12.75, Type::REGULAR};
    Type::Face sampleStrong{12.75, Type::SEMIBOLD};
    Color sampleLink = Color::dyn(0xFF246DC8, 0xFF5A9CF0);
    qreal sampleLeading = 4;
    qreal sampleSide = 4;

    // Overview.
    Type::Face overviewTitle{18.7, Type::HEAVY};
    qreal overviewSide = 30;
    Type::Face tileLabel{11.73, Type::REGULAR};
    Type::Face tileMeta{11.22, Type::REGULAR};
    qreal tileValue = 22;
    qreal tileValueHeight = 33;
    qreal tilePad = 16;
    qreal tileCorner = 12;
    qreal tilesBetween = 14;
    Type::Face pill{11.73, Type::MEDIUM};
    qreal pillHeight = 32;
    qreal pillLeading = 13;
    qreal pillTrailing = 11;
    qreal pillChevron = 12;
    Color pillChevronTint = Color::dyn(0xFF666666, 0xFFB3B3B3);

    // Chart.
    qreal chartHeight = 230;
    qreal chartAbove = 14;
    qreal barWidth = 34;
    qreal barRadius = 2;
    qreal axisWidth = 34;
    qreal axisBelow = 26;
    qreal columnsBetween = 14;
    qreal labelsAbove = 8;
    Type::Face axis{10.625, Type::REGULAR};
    Type::Face bubbleHead{10.625, Type::SEMIBOLD};
    Color barNow = Color::fixed(0xFF12A37F);
    Color bar = Color::fixed(0xFF246DC8);
    // A factor between 0 and 1, not a size.
    qreal dimmed = 0.6;
    qreal bubblePad = 8;
    qreal bubbleRadius = 8;

    // Lower cards.
    qreal ageBar = 14;
    qreal ageBarAbove = 6;
    qreal ageGap = 2;
    qreal legendAbove = 12;
    qreal legendBetween = 22;
    qreal legendSwatch = 9;
    Type::Face legend{11.22, Type::REGULAR};
    Type::Face chargeName{13.09, Type::MEDIUM};
    qreal chargeAmount = 14.9;
    qreal bellBadge = 24;
    qreal bellIcon = 14;
    Type::Face shareName{13.09, Type::REGULAR};
    Type::Face sharePct{10.625, Type::REGULAR};
    qreal hoverRadius = 8;
};

const LobbyStyle &LOBBY();
