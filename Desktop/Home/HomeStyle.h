#pragma once

#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QPointF>

// Sizes, faces and colours of the home screen, one table for its cards, rows and
// chart. Colours that the shared palette names are read from it; the few that
// only the home draws are here.
struct HomeStyle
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
    Type::Face headTitle{18.53, Type::STRONG};
    qreal toggleIcon = 18;
    qreal togglePad = 5;
    int toggleSlack = 1;  // the toggle's width beyond its square
    Color toggleTint = W::c().check;

    // Search field.
    Type::Face searchText = Type::body;
    qreal searchHeight = 34;
    qreal searchSide = 2;
    qreal underline = 1.5;
    Color underlineColor = W::c().check;
    int revealMs = 500;
    int focusDelayMs = 60;

    // Rows.
    Color rowFill = W::c().wash;
    Type::Face rowName = Type::control.at(Type::REGULAR);
    Type::Face rowDetail = Type::tiny;
    qreal rowNameHeight = 20;
    qreal rowDetailHeight = 17;
    qreal rowMin = 39;
    qreal rowPadV = 9;
    qreal rowPadH = 10;
    qreal rowSpacing = 12;
    qreal rowLines = 2; // between a row's name and its detail
    qreal rowsSide = 14;
    qreal rowActsEnd = 10; // the hover action bar's inset from a row's trailing edge
    Type::Face empty = Type::caption;
    qreal emptyPad = 10;
    qreal linkAbove = 30;
    qreal linkSide = 24;
    qreal linkSize = 13.8;
    Type::Face balance = Type::callout;
    Type::Face balanceLabel = Type::tiny;
    qreal rowAmount = 14.3;

    // Sample chip and line.
    Type::Face chip{10.2, Type::SEMIBOLD};
    qreal chipHeight = 20;
    qreal chipSide = 8;
    qreal chipRadius = 10;
    Color chipInk = W::c().homeSampleInk;
    Color chipFill = W::c().homeSampleFill;
    Type::Face sampleLine = Type::label;
    Type::Face sampleStrong = Type::label.at(Type::SEMIBOLD);
    Color sampleLink = W::c().accent;
    qreal sampleLeading = 4;
    qreal sampleSide = 4;

    // Overview.
    Type::Face overviewTitle{18.7, Type::HEAVY};
    qreal overviewSide = 30;
    Type::Face tileLabel = Type::caption;
    Type::Face tileMeta = Type::footnote;
    qreal tileValue = 22;
    qreal tileValueHeight = 33;
    qreal tileLineGap = 2;   // under the tile's label and under its meta line
    qreal tileValueGap = 6;  // above its value, beyond the line gap
    qreal tilePad = 16;
    qreal tileCorner = 12;
    qreal tilesBetween = 14;
    Type::Face pill = Type::caption.at(Type::MEDIUM);
    qreal pillHeight = 32;
    qreal pillLeading = 13;
    qreal pillTrailing = 11;
    qreal pillChevron = 12;
    qreal pillChevronGap = 7; // between the pill's text and its chevron
    Color pillChevronTint = W::c().icon;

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
    Color barNow = W::c().check;
    Color bar = W::c().blue;
    qreal dimmed = 0.6;
    qreal bubblePad = 8;
    qreal bubbleRadius = 8;
    qreal bubbleLines = 2;          // between the bubble's month and amount
    qreal bubbleShadowBlur = 6;
    QPointF bubbleShadowDrop{0, 2};

    // Lower cards.
    qreal ageBar = 14;
    qreal ageBarAbove = 6;
    qreal ageGap = 2;
    qreal ageLeast = 2;     // a segment's least width, so that a small share still shows
    qreal legendAbove = 12;
    qreal legendBetween = 22;
    qreal legendSwatch = 9;
    qreal legendRadius = 2;
    Type::Face legend = Type::footnote;
    Type::Face chargeName = Type::body.at(Type::MEDIUM);
    qreal chargeAmount = 14.9;
    qreal bellBadge = 24;
    qreal bellIcon = 14;
    Type::Face shareName = Type::body;
    Type::Face sharePct{10.625, Type::REGULAR};
    qreal hoverRadius = 8;
    int lowerHeadBelow = 10; // under a lower card's head, over its rows
    int lowerEmptyAbove = 8; // over the ageing card's empty line
    int lowerRowPad = 10;    // around a charge's or a share's row, and between its parts
    int lowerLinkAbove = 18; // over the charges' link
    int tileMinWidth = 120; // a figure tile, so that a row of them keeps its labels
    int docValueGap = 10;     // between a document row's amount and its pill
    int overviewHeadGap = 10; // between the overview's tile and its title
    int legendItemGap = 6;    // between an ageing legend's swatch and its words
    int chargeLeadLines = 8;  // between a charge's name and its bell
    int chargeTrailLines = 6; // between a charge's amount and its pill
    int shareTrailLines = 2;  // under a share's percentage
};

const HomeStyle &LOBBY();
