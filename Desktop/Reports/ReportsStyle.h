#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

// The sizes, faces and colours of the reports area: the report window and its
// kit, the hub, the sheet's bodies and the income-by-name box. Sizes are points;
// faces are the scaled pixel sizes with a weight.
struct ReportsStyle
{
    // The grey of report sheets and grey report windows.
    Color grey = W::c().reportGrey;

    // ReportWindow
    qreal windowRadius = 16;
    int windowTitleTop = 12;
    int windowTitleLead = 18;
    int windowTitleBottom = 8;
    int windowTitleTrail = 14;
    int windowTitleGap = 2;
    int windowClose = 30;
    qreal windowCloseIcon = 20;
    int windowBodyTop = 4;
    int windowBodySide = 18;
    int windowBodyBottom = 18;
    int windowActionsTop = 14;
    int windowActionsSide = 18;
    int windowActionsBottom = 18;
    int windowActionsGap = 9;
    qreal roomWithActions = 206;
    qreal roomWithout = 92;
    qreal minBody = 160;
    qreal maxBody = 620;
    Type::Face windowTitle = Type::title;

    // ReportInfo
    Type::Face info = Type::callout;
    Color infoFill = W::c().infoFill;
    qreal infoRadiusLight = 14;
    qreal infoRadiusDark = 10;
    int infoPadV = 11;
    int infoPadH = 14;
    int infoAbove = 10;
    int infoBelow = 4;
    int infoLineGap = 4;

    // ReportSum
    int sumAbove = 14;
    Type::Face sumHead = Type::footnote.at(Type::MEDIUM);
    Type::Face sumLabel = Type::callout;
    Type::Face sumSmall{10.54, Type::REGULAR};
    qreal sumAmount = 14.3;
    int sumHeadTop = 10;
    int sumHeadBottom = 4;
    int sumPadV = 6;
    int sumPadH = 4;
    int sumGap = 12;

    // ReportSeg
    int segAbove = 12;
    int segGap = 6;
    Type::Face segLabel = Type::footnote;
    Type::Face segOption = Type::caption;
    int segInset = 3;
    int segOptionGap = 3;
    int segInsetBelow = 5; // the track's inset under its options, 2 more than at its other sides
    qreal segRadius = 11;
    qreal segOptionRadius = 8;
    int segPadV = 8;
    int segPadH = 6;
    Color segTrack = W::c().raised;
    Color segHover = W::c().segHover;

    // ReportTick, ReportCheck
    int tick = 17;
    qreal tickRadius = 4;
    qreal tickIcon = 13;
    qreal tickLine = 1.5;
    int checkGap = 9;
    int checkSlack = 2;       // a check's box beyond its tick and title, across and down
    Type::Face checkTitle = Type::control.at(Type::REGULAR);

    // ReportNote, ReportWarn, ReportPack
    int noteAbove = 10;
    int noteGap = 2;
    Type::Face note = Type::caption;
    Color warnFill = W::c().reportWarn;
    qreal warnRadius = 10;
    int warnPadV = 11;
    int warnPadH = 14;
    int warnAbove = 10;
    int warnLineGap = 5;
    int warnTitleGap = 1; // between a warning's title and its text
    Type::Face warnLink = Type::body.at(Type::SEMIBOLD);
    Color packFill = W::c().packFill;
    qreal packRadius = 12;
    int packPadV = 11;
    int packPadH = 14;
    int packAbove = 12;
    int packGap = 12;
    int packLines = 2; // between the package's title and its sub-line
    Type::Face packTitle = Type::control.at(Type::SEMIBOLD);
    Type::Face packSub{10.88, Type::REGULAR};

    // Fields
    int fieldAbove = 7;
    int textFieldWidth = 200; // a report's text field before its row gives it its width
    int monthFieldWidth = 180; // and its month field
    qreal hintPx = Type::body.px;
    int loweredInset = 10;
    int labelMs = 180;
    Type::Face loweredLabel = Type::body;
    qreal monthChevron = 17;
    int gridWidth = 260;
    int gridPad = 12;
    int gridGap = 10;
    int gridCellGap = 6;
    int gridCellH = 30;
    qreal gridCellRadius = 7;
    qreal gridChevron = 18;
    int yearArrowRoom = 8;    // a year arrow's square beyond its chevron
    Type::Face gridYear = Type::body.at(Type::SEMIBOLD);
    Type::Face gridMonth = Type::caption;
    int periodAbove = 10;
    int periodMenuGap = 12;
    int periodFieldGap = 12;

    // ReportGoBtn, MLinkWord
    int goHeight = 36;
    int goSide = 16;
    int goSlack = 2;          // the button's width beyond its content and sides
    int goGap = 6;
    Type::Face goTitle = Type::small;
    Type::Face goRange = Type::small.at(Type::REGULAR);
    qreal goHoverLift = 0.03;

    // The hub
    int hubTabsBelow = 12;
    int hubGroupGap = 16;
    int groupSide = 16;
    qreal groupRadius = 14;
    int groupHeadTop = 14;
    int groupHeadBottom = 12;
    int groupHeadGap = 12;
    int tile = 40;
    qreal tileRadius = 12;
    qreal tileIcon = 22;
    int rowGap = 14;
    int rowPadV = 13;
    int rowTitleH = 25;
    int rowSubH = 20;
    int rowWhoH = 20;
    int rowSubAbove = 1;
    int rowWhoAbove = 3;
    qreal rowChevron = 16;
    int badgeGap = 6;
    int badgeSide = 8;
    int badgeH = 20;
    qreal badgeRadius = 10;
    Type::Face groupTitle = Type::headline.at(Type::BOLD);
    Type::Face rowTitle = Type::headline.at(Type::SEMIBOLD);
    Type::Face rowSub{11.475, Type::REGULAR};
    Type::Face rowWho = Type::compact;
    Type::Face badge{10.2, Type::SEMIBOLD};
    Color rowIconGreen = W::c().check;
    Color rowHoverGreen = W::c().green;
    Color rowTile = W::c().rowTile;
    Color badgeFill = W::c().badgeFill;
    Color accountingWash = W::c().washMint;
    Color authoritiesWash = W::c().tintBlueWash;
    Color accountingInk = W::c().check;
    Color authoritiesInk = W::c().tileBlue;

    // The sheet
    int sheetWidth = 520;
    int sectionGap = 12;
    int headingBelow = 5;  // between a section's heading and its options
    int wordsTop = 6;      // over the income types' select-all words
    int wordsGap = 14;     // between those words
    int paragraphPadV = 14; // over and under a sheet's lone paragraph
    Type::Face heading = Type::caption;
    qreal linkWord = 13.8;
    Color brandGreen = W::c().check;
    Type::Face paragraph = Type::body;
    Type::Face assetsNote{10.88, Type::REGULAR};
    int assetsAbove = 8;
    int gridColumnGap = 12;

    // The income-by-name box
    int namesBelow = 14;
    int namesSide = 16;
    int namesRowPad = 12;
    int namesRowGap = 6;
    int namesGap = 12;
    int barHeight = 6;
    qreal barRadius = 3;
    Type::Face namesName = Type::body;
    qreal namesAmount = 15.4;
    Type::Face namesTotal = Type::label;
    qreal namesTotalAmount = 15;
    int namesTotalGap = 14;
    int namesLineIndent = 52;
    Type::Face namesNote{10.625, Type::REGULAR};
    int namesNoteAbove = 6;
    int namesNoteBelow = 12;
    Color bars[4] = {W::c().check, W::c().barTeal, W::c().barOrange, W::c().barPurple};
    int gridCellMinW = 10; // a month grid's cell, so that twelve share a narrow row
    int actionAbove = 10; // over the lock and the Drive buttons
};
const ReportsStyle &reportsStyle();
