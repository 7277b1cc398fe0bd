#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QPointF>

// Sizes and the few fixed colours of the document page's action pieces: the
// raised buttons, the sheet footer buttons, the chip, the tick box, the status
// note and the totals card.
struct DocExtrasStyle
{
    // Raised background (light: white with two shadows; dark: the raised surface).
    Kit::Shadow liftNear{W::c().shadowNear, 1, QPointF(0, 1)};
    Kit::Shadow liftFar{W::c().shadowFar, 3, QPointF(0, 2)};
    qreal hoverBrighten = 0.05;
    qreal hoverBrightenFilled = 0.03;
    qreal disabledOpacity = 0.45;

    // DocActBtn
    qreal actHeight = 44, actPad = 14, actGap = 8, actIcon = 20, actTitle = Type::small.px, actTitleWeight = 600;
    qreal actShrink = 0.8;

    // LiftBtn
    qreal liftGap = 6, liftTitle = Type::small.px, liftTitleSmall = 11.05, liftWeight = 600;
    qreal liftPad = 16, liftPadSmall = 13, liftHeight = 36, liftHeightSmall = 30;

    // DiFootBtn
    qreal footHeight = 48, footGap = 8, footTitle = Type::small.px, footWeight = 600;
    Color footRed = W::c().redFill;

    // DiChip
    qreal chipText = 10.625, chipPadV = 3, chipPadH = 10;
    Color chipWash = W::c().docChipWash;

    // MTickMark
    qreal tickBox = 20, tickIcon = 14, tickRadius = 5, tickLine = 1.5;

    // DocNoteBox
    qreal notePadV = 13, notePadH = 15, noteRadius = 14, noteGap = 4, noteButtonsGap = 8;
    qreal noteHead = 13.09, noteHeadWeight = 700, noteBody = 11.475;
    Color approvedWash = W::c().approvedWash;
    Color declinedWash = W::c().declinedWash;
    Color waitingWash = W::c().waitingWash;

    // DocTotalsCard
    qreal totalsPadV = 6, totalsPadH = 16, totalsRadius = 14, totalsGap = 12;
    qreal plainRowText = 11.39, plainRowHeight = 36;
    qreal bigSize = 17, bigWeight = 650, bigHeight = 44;
    qreal ilsSize = 13.4, ilsHeight = 30;
    qreal rowSize = 14.5, rowHeight = 38;
    qreal boldWeight = 650, dueWeight = 600, plainWeight = 400;
};

inline const DocExtrasStyle &docExtrasStyle()
{
    static const DocExtrasStyle style;
    return style;
}
