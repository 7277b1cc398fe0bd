#pragma once

// Layout sizes that mean one thing across the views, so that a change of the
// house's rhythm is made once. A size that one view alone uses stays a field of
// that view's style struct.
//
//     auto *card = new MCard(KitSizes::cardPad);
//     col->setContentsMargins(KitSizes::cardPad, KitSizes::cardPad, KitSizes::cardPad, KitSizes::cardPad);
namespace KitSizes {

// The room inside a page's card, between its rounded edge and its content.
inline constexpr int cardPad = 30;

// The room at each side of a boxed section's head, rows and rules (MGroupBox and the
// boxes of the account, add-on and accountant pages).
inline constexpr int boxSide = 16;

// The room at each side of a sheet's body and of its actions (MSheet), which a
// sheet's content that spans the sheet leaves.
inline constexpr int sheetSide = 18;

// The thickness of a hairline rule between rows, sections and areas.
inline constexpr int hairline = 1;

// The room a text's box keeps beyond its measured advance, so that the soft edge
// of its last glyph is not cut off.
inline constexpr int textSlack = 1;

} // namespace KitSizes
