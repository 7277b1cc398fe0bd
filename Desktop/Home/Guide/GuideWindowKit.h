#pragma once

#include "Desktop/Components/TypeScale.h"

#include <QList>
#include <QMargins>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QLayout;
class QVBoxLayout;
class QWidget;
QT_END_NAMESPACE

// What the guide window's files share: the window's sizes and the small layout
// pieces its steps are built of (the window's own files only; the card and the
// paper keep theirs).
//
//     auto *v = guideColumn(GUIDE_WIN.chipGroupGap);
//     v->addWidget(guideText(title, GUIDE_FACES.stepTitle, W::c().ink));
//     page->addWidget(guideHost(v));

struct GuideWindowStyle
{
    // The window's frame: its head, the step bar, the page and its foot.
    QMargins headPad{26, 14, 26, 0};
    int headGap = 12;       // between the head's parts
    int pageSide = 30;      // the room at each side of the bar, the page and the foot
    int pageV = 20;         // above and below a step's page
    int footAbove = 14;
    int footBelow = 22;
    int footGap = 16;       // between the foot's buttons
    int stepGap = 16;       // between a step's parts
    QMargins sidePad{24, 30, 24, 30}; // the column with the paper
    int sideGap = 12;       // between the paper's caption and the paper
    QMargins sheetTextPad{0, 10, 0, 10}; // the taken-number sheet's text
    int sheetActsGap = 8;   // between the taken-number sheet's buttons

    // The steps' fields and lines.
    int fieldGap = 12;      // between fields side by side
    int chipGroupGap = 8;   // between a chip group's label, its chips and its error
    int answerGap = 8;      // between "the document made:" and its type
    QMargins typeBadgePad{10, 2, 10, 2};
    int fullLineLift = 4;   // the full-program line drawn up towards the answers
    QMargins chequePad{0, 14, 0, 14};
    int chequeGap = 10;     // between the cheque's note and its button
    int chequeAbove = 12;   // between the ways of payment and the cheque's note
    QMargins blockPad{16, 14, 16, 14}; // a boxed block: the tax number, the pending number
    int taxLineGap = 8;     // between the tax field, its tip and its hints
    QMargins tipDark{12, 9, 12, 9};    // the tax tip, boxed in the dark look
    QMargins tipLight{0, 9, 0, 9};     // and open in the light one
    int numErrGap = 8;      // between the next number's field and its error
    int laterAbove = 18;    // above "don't know the number now?"
    int termsGap = 12;      // between the terms' switch and its line
    int termsErrGap = 10;   // between the terms and "they must be accepted"
    int importLift = 10;    // the import line drawn up towards the step above
    int pillGap = 8;        // between a heading or a link and its pill
    QMargins allocPillPad{8, 1, 8, 1};
    QMargins importPillPad{9, 1, 9, 1};

    // The summary's boxed rows (and the done page's allocation row).
    QMargins rowPad{16, 13, 16, 13};
    int rowLineGap = 6;     // between a row's lines
    int lineGap = 10;       // between a line's label and its value

    // The allocation number's box and the tax authority's page.
    QMargins allocPad{16, 16, 16, 16};
    int allocGap = 12;      // between the box's head, notes and links
    int allocLinkPad = 4;   // above and below each of the box's links
    int itaGap = 16;        // between the page's badge, title, texts and steps
    int itaStepsGap = 12;   // between the steps
    int itaStepGap = 12;    // between a step's number and its text
    int itaStepDrop = 3;    // a step's text lowered to sit level with its number
    QMargins itaHeadPad{14, 14, 14, 14}; // the sign-in panel's head

    // The done page.
    int doneGap = 16;       // between the page's parts
    int doneAbove = 24;     // the page's own room above the check mark
    int doneTitleAbove = 6; // between the check mark and the title
    QMargins docCardPad{16, 12, 16, 12};
    int docCardGap = 10;    // between the card's pill, number and amount
    QMargins typePillPad{8, 2, 8, 2};
    int pendingGap = 8;     // between the pending box's heading and its steps
    int pendingStepsGap = 4; // between the pending steps
    int pendingNumGap = 6;  // between a pending step's number and its text
    int doneActsGap = 8;    // between the done page's buttons
    int storesAbove = 4;    // above the app stores' badges

    // The steps' own marks and widths.
    QSize infoMark{32, 28};   // the tax number's "i" beside its field
    QRectF infoRing{8, 4, 20, 20}; // the "i"'s ring in that mark, from its leading side
    qreal tipRadius = 12;     // the tax tip's box in the dark look
    qreal twoRadius = 14;     // a button of the done page's row of two
    QMarginsF twoRoom{1, 1, 1, 2}; // around it in its box, more below where its shadow falls
    qreal twoShadowBlur = 4;
    qreal twoTextSide = 8;    // its words in from its sides
    QRectF doneCheckIcon{19, 19, 38, 38}; // the check inside the done page's mark
    qreal itaBadgeRadius = 18;
    QRectF itaShield{16, 16, 32, 32};     // the shield inside the tax authority's badge
    int itaPanelWidth = 460;  // the sign-in panel at its widest
    int itaPanelRoom = 24;    // the window's room around that panel, across and down
    qreal itaPanelRadius = 16;
    int amountWidth = 280;    // the document's amount field at its widest
    int doneTextWidth = 310;  // the done page's lines at their widest
    int twoRowHeight = 48;    // a done page's row of two buttons, at its lowest
    int twoRowWidth = 160;    // a button of that row before the row gives it its width
    QSize doneCheck{76, 76};  // the done page's check mark
    int pillHeight = 21;      // the done page's type pill
    QSize itaBadge{64, 64};   // the tax authority's badge
    QSize itaStepNum{26, 26}; // a tax authority step's number

    // The window's own controls.
    QSize closeSize{38, 38};  // the head's close button
    QRectF closeIcon{10, 10, 18, 18}; // its cross inside it
    qreal cardRadius = 22;    // the window's card over the backdrop
    qreal cardShadowBlur = 30;
    QPointF cardShadowDrop{0, 24};
    int headHeight = 52;
    int counterMin = 60;      // the head's step counter, at its narrowest
    int barHeight = 8;        // the step bar
    qreal barGap = 6;         // between the bar's segments
    qreal barTop = 4;         // the segments under the bar's top
    qreal barSegment = 4;     // a segment's height
    qreal barRadius = 2;
    int sideWidth = 360;      // the column with the paper
    qreal doneTotal = 15.4;  // the done step's total (nominal)
    qreal takenSheet = 440; // the sheet that says the number is taken
    qreal paperBase = 11.5;  // the sample paper's unit
};
inline const GuideWindowStyle GUIDE_WIN{};

// A widget holding the layout.
QWidget *guideHost(QLayout *layout);
// A vertical layout without margins and with this spacing.
QVBoxLayout *guideColumn(int spacing);
// A chip group: its label, the chips in a wrapping row, its error.
QWidget *guideChipGroup(const QString &label, const std::optional<QString> &err, const QList<QWidget *> &chips);
