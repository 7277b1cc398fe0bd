#pragma once

#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QList>
#include <QMargins>
#include <QSize>

// Sizes, faces and colours of the document settings page: its tabs, cards,
// swatches, logo box, slogan ideas and text fields. The page's own table, read
// through the one instance its view holds.
struct DocSettingsStyle
{
    Type::Face tab = Type::body;
    int tabPad = 16;
    int tabH = 50;
    int tabSlack = 2;     // a tab's width beyond its title and padding
    int iconButtonPad = 4; // a plain icon button's room at each side of its icon
    qreal tabBar = 2;
    Color tabOn = W::c().accent;
    Color tabOff = W::c().sub;
    int stripGap = 18;
    qreal cardPad = 30;
    int columnW = 392;
    int columnGap = 34;
    int cardGap = 24;
    qreal swatch = 30;
    qreal ring = 2.5;
    qreal ringOut = 4;
    int swatchGap = 10;         // between the swatches as seen, rings apart
    Color ringInk = W::c().ink;
    QSize logoBox{158, 126};
    qreal logoRadius = 6;
    qreal logoPad = 12;
    qreal uploadIcon = 24;      // the empty logo box's upload icon, over its words
    qreal uploadGap = 6;        // between that icon and its words
    Color logoFill = W::c().wash;
    Color logoLine = W::c().stroke;
    QList<qreal> logoDashes{4, 4}; // the empty logo box's dashed outline, in line widths
    Type::Face small = Type::caption;
    Type::Face label = Type::control.at(Type::REGULAR);
    Type::Face count = Type::fine;
    Type::Face logoNote{11.39, Type::REGULAR}; // the note of the logo's removal
    qreal areaH = 110;
    int previewH = 500;
    Color ok{W::c().check};

    // A card's contents under its head: a head with a line under it, and one without.
    int headBelow = 8;
    int plainHeadBelow = 6;
    int placeholderGap = 14;    // between the placeholder's text and its button

    // The preview column: its title, the note under it, the pages.
    int previewNoteAbove = 4;
    int previewNoteBelow = 10;
    int previewHeadBelow = 14;  // under the title when there is no note

    // The logo card.
    int logoOwnAbove = 12;      // above "your logo" and its trash
    int logoCleanAbove = 14;    // above the clean-background switch
    QMargins logoNotePad{4, 10, 4, 0}; // the removal sheet's note
    int logoButtonGap = 9;      // between the removal sheet's buttons

    // The description card and its slogan ideas.
    int sloganGap = 16;         // between the Hebrew and the English field
    int ideasNoteAbove = 16;    // above "to get ideas: the line of business"
    int ideasWaitAbove = 20;    // above the spinner while ideas are made
    int ideasWaitBelow = 4;
    int waitGap = 8;            // between the spinner and its text
    int ideasAbove = 18;        // above the ideas' heading
    int ideasHeadBelow = 5;
    int ideasMoreAbove = 14;    // above the more-ideas button
    int ideasErrAbove = 8;
    QMargins ideaPad{0, 10, 0, 10};
    int ideaGap = 10;           // between an idea's texts and its mark
    int ideaLineGap = 2;        // between the Hebrew text and the English one
    int ideaTrail = 20;         // the trailing room kept for the chosen mark
    qreal ideaMark = 20;        // the chosen idea's mark, a disc at the trailing side
    qreal ideaCheck = 13;       // the check on that disc

    // The texts and fixed-content cards.
    QMargins textLabelPad{0, 14, 0, 5}; // a text field's label
    int counterAbove = 5;       // above a text's character count
    int presetsAbove = 22;      // between the document kind and the ready wordings
    int copiesNoteAbove = 6;
    int switchGap = 12;         // between a switch's text and the switch
    int bankSwitchAbove = 11;   // between the copies' note and the bank switch
    int bankAbove = 19;         // between the bank switch and the bank's fields
    int saveNoteBelow = 9;      // under "changes are saved by themselves"

    // A swatch's widget holds its ring: the ring's room at both sides of the colour.
    int ringRoom() const { return int(2 * (ringOut + ring)); }
    qreal trashIcon = 18;  // the logo's bin
    qreal logoSheet = 440; // the width of the sheet that asks before the logo goes
};

