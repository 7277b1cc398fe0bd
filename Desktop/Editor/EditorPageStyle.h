#pragma once

#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/RubikFont.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

// Sizes of the editor page, its action bar and its sheets.
struct EditorPageStyle
{
    int cardGap = 16;
    int fieldGap = 10;
    int rowGap = 6;
    Type::Face row = Type::body;
    Type::Face totals = Type::body.at(Type::SEMIBOLD);
    Type::Face barMessage = Type::callout;
    Type::Face saveError = Type::caption;
    qreal headerPad = 24;
    int headerRowGap = 14;
    Type::Face headerLabel{RubikFont::pageSize(20.4), Type::REGULAR};
    Type::Face headerValue{RubikFont::pageSize(20.4), Type::HEAVY};
    qreal headerLink = 15.4;
    Type::Face brandCaption{RubikFont::pageSize(15.4) * 1.2, Type::REGULAR}; // a fifth over the header's links

    // The details card.
    int dateWidth = 156;
    int termsWidth = 122;
    int minNoteTop = 6;
    Type::Face minNote{9.69, Type::REGULAR};
    int earlierTop = 20;
    int earlierGap = 18;
    int earlierCheckTop = 8;
    int earlierCheckGap = 8;
    qreal earlierCheckIcon = 18;
    Type::Face earlierText = Type::control.at(Type::REGULAR);
    Type::Face earlierDone = Type::callout;

    // The action bar.
    int barPadH = 24;
    int barPadV = 16;
    int barGap = 8;
    int offerGap = 22;
    int buttonGap = 10;
    int totalGap = 12;
    int barMaxWidth = 1120;
    Type::Face totalLabel = Type::control.at(Type::REGULAR);
    qreal totalAmount = 18.7;
    qreal totalWeight = Type::HEAVY;

    // The sheets.
    qreal sheetWidth = 440;
    qreal previewWidth = 560;
    qreal summaryWidth = 520;
    int sheetPadTop = 12;
    int sheetActionGap = 9;
    int listGap = 2;
    int clientGap = 8;
    int rowPad = 10;
    int clientRowPad = 8;
    qreal rowRadius = 8;
    int avatarSize = 30;
    int clientLimit = 12;
    Type::Face sheetText = Type::body;
    Type::Face typeName = Type::body.at(Type::MEDIUM);
    Type::Face currentNote = Type::footnote;

    // The issue summary.
    int sumRowPad = 8;
    int sumRowGap = 14;
    Type::Face sumRow = Type::callout;
    qreal sumBoldWeight = Type::HEAVY;
    Type::Face sumNote = Type::caption;
    Type::Face sumNoticeHead = Type::callout.at(Type::SEMIBOLD);
    int noticePad = 12;
    int noticeGap = 3;
    qreal noticeRadius = 12;
    int noticeTop = 10;
    int switchTop = 14;
    int switchLines = 2; // between a switch's label and its note
    int errorTop = 10;
    int warnTop = 12;
    int confirmTop = 6;  // over the confirm sheet's summary rows
};
inline constexpr EditorPageStyle EDITOR_PAGE;

// Takes every row out of the list and disposes of its widget.
void clearEditorRows(QVBoxLayout *list);
