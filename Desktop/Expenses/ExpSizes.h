#pragma once

#include <QMargins>

// Layout sizes the expense views share, so that their sheets and the expense
// window's folding sections (the items, the more details) keep one rhythm. A size
// one view alone uses stays in that view's style struct.
//
//     body->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
//     outer->setSpacing(ExpSizes::sectionTitleGap);
//     box->setContentsMargins(dark ? ExpSizes::sectionCardDark : ExpSizes::sectionCardLight);
namespace ExpSizes {

// Between a sheet's title and the first line of its body.
inline constexpr int sheetTop = 14;

// Between a section's muted title and its card.
inline constexpr int sectionTitleGap = 6;

// A section title's indent from the card's leading edge.
inline constexpr int sectionTitleInset = 4;

// The room inside a section's card: all round when the dark look boxes it, above
// and below alone when the light look leaves it open under a rule.
inline constexpr QMargins sectionCardDark{16, 16, 16, 16};
inline constexpr QMargins sectionCardLight{0, 16, 0, 4};

} // namespace ExpSizes
