#pragma once

#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

// Sizes of the document page, its side panel, its PDF pane and its send sheet.
// Text sizes are the drawn pixel sizes of Rubik.
struct DocPageStyle
{
    // Page
    qreal columnMax = 1120, padTop = 32, padSide = 30, padBottom = 70, headerGap = 73;
    qreal backLinkSize = 14.9; // drawn at 12.665
    qreal columnsGap = 34;

    // Side panel
    qreal panelWidth = 340, panelGap = 12;
    qreal cardPad = 16, cardRadius = 12, noteCardPad = 14;
    qreal headGap = 10, typeSize = 22.1, typeWeight = 650, typeShrink = 0.7, ruleWidth = 1, ruleHeight = 22;
    qreal amountSize = 26, amountWeight = 650;
    qreal avatar = 30, avatarLetter = Type::compact.px, clientName = Type::body.px;
    qreal clientSlack = 2; // the client's box beyond its avatar, gap and name
    Color avatarTop = W::c().docAvatarTop;
    Color avatarBottom = W::c().docAvatarBottom;
    qreal noteTitle = 12.665, noteText = 11.73, noteGap = 4, noteButtonGap = 6, noteButtonsGap = 8;
    qreal sendHeight = 48, sendIcon = 20, sendText = Type::body.px, sendGap = 10;
    qreal gridGap = 10;
    qreal sectionTitle = 15.895, sectionWeight = 650, sectionGap = 14;
    qreal shipHead = 13.09, shipText = 12.665, shipLink = 13.8, shipGap = 12;
    Color donationBlue = W::c().accent;

    // Lines card
    qreal linesRadius = 14, linesPadSide = 16, linesHeadTop = 12, linesHeadBottom = 10;
    qreal linesTitle = 12.75, linesCaption = 11.05, linesRowPad = 12, linesRowGap = 4, linesDesc = 13.6;
    qreal linesDetailNominal = 13.5, linesDetail = RubikFont::pageSize(linesDetailNominal), linesAmount = 16, linesAmountWeight = 500, linesButtonPad = 14;
    qreal linesHeadLines = 2, linesTitleGap = 4; // the head's lines; the title and its count
    qreal linesTopGap = 12, linesTextLines = 3, linesDetailGap = 4; // a row: its texts and amount, its lines, its details
    qreal linesButtonGap = 12; // between the add button's mark and words

    // PDF pane
    qreal paneGap = 12, caption = 13.09, captionWeight = 500, errorHeight = 300;
    qreal logoHeight = 34, logoStrip = 30, loadingGap = 10, loadingText = 12.155;

    // Send sheet
    qreal sheetWidth = 440, sheetGap = 14, switchGap = 10, switchLabel = 12.665;
    QSize linesChevron{20, 20}; // the room of the delivery notes' button's chevron
};

inline const DocPageStyle &docPageStyle()
{
    static const DocPageStyle style;
    return style;
}
