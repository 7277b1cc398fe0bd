#pragma once

#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Style/Palette.h"

#include <QMargins>

// The client page's sizes, colours and faces.
struct ClientPageStyle
{
    int maxWidth = 1120;
    QMargins page{30, 44, 30, 70};    // leading, top, trailing, bottom
    QMargins header{0, 43, 0, 55};
    int headerGap = 14;
    qreal badge = 56;
    Type::Face name{26.18, Type::HEAVY};
    Type::Face crumb = Type::headline.at(Type::REGULAR);
    qreal cardRadius = 12;
    int tabsPad = 10;
    Type::Face tab = Type::body;
    int tabPad = 18;
    int tabHeight = 64;
    int tabBar = 2;
    int docPad = 22;
    int docGap = 6;
    qreal docIcon = 17;
    Type::Face docText = Type::control.at(Type::HEAVY);
    int switchPad = 20;
    QMargins figures{46, 44, 46, 30};
    int figuresGap = 56;
    Type::Face statBig{26, Type::BOLD};
    Type::Face statSmall = Type::deskTitle.at(Type::SEMIBOLD);
    Type::Face statLabel = Type::caption;
    Type::Face general = Type::callout;
    Type::Face generalValue = Type::callout.at(Type::SEMIBOLD);
    Type::Face info = Type::caption;
    int headRow = 40;
    Type::Face th = Type::caption.at(Type::MEDIUM);
    int thPad = 10;
    Type::Face monthTitle = Type::caption.at(Type::MEDIUM);
    Type::Face monthCount = Type::caption;
    Type::Face got = Type::caption.at(Type::MEDIUM);
    Type::Face gotValue = Type::caption.at(Type::SEMIBOLD);
    int monthGap = 22;
    int monthPad = 21;
    int monthTopFirst = 4;
    int monthTop = 24;
    int monthBottom = 9;
    qreal monthRadius = 26;
    int rowHeight = 44;
    Type::Face cell = Type::body;
    Type::Face amount = Type::control.at(Type::REGULAR);
    Type::Face empty = Type::callout;
    Type::Face onlyDrafts = Type::control.at(Type::REGULAR);
    Type::Face draftsLabel = Type::control.at(Type::REGULAR);
    int pickBarBottom = 22;
    QMargins tabBody{44, 40, 44, 40};
    int notesHeight = 160;
    Color rowsFill = W::c().actBtn;
    Color pickedFill = W::c().clientPicked;
    int actsEndPad = 20;
    int draftsGap = 12;                  // between the waiting drafts of the rent tabs
    int draftsTop = 24;
    int draftsBottom = 36;               // under the drafts when no lease follows
    QMargins loadingPad{44, 44, 44, 44}; // around a tab's loading line
    QMargins notesPad{44, 32, 44, 40};
    int notesGap = 12;
    QMargins overviewPad{44, 36, 44, 42};
    QMargins statementPad{46, 0, 0, 14}; // around the statement button under the figures
    int pillSide = 10;                   // at each side of a row's status pill
    int descriptionMin = 72; // the narrowest a table's description column gets
    int statGap = 8;         // between a figure's lines
    int pairGap = 6;         // between the two balances of a pair
    int generalGap = 2;      // between the general balance's label and its value
    int notesPaneGap = 12;   // between the notes' field and what follows it
    int draftsSwitchGap = 10; // between the drafts switch's words and the switch
    int onlyDraftsGap = 22;  // along the drafts-only line, as in a month's head
    int monthTitleGap = 6;   // between a month's box, title and count
    int statusCol = 77;      // the status pill's column
};

const ClientPageStyle &clientPageStyle();
