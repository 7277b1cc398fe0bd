#pragma once

#include <QtGlobal>

// The type scale: every text size the screens use, named after its role, each a
// pixel size already scaled and a weight. Views read a face by name and make the
// font with Kit::font(face); they never multiply a size by hand.
//
//     p.setFont(Kit::font(Type::caption));                 // 11.73 px, 400
//     p.setFont(Kit::font(Type::caption.at(Type::BOLD)));  // the same size, bolder
//     struct RowStyle { Type::Face name = Type::body.at(Type::SEMIBOLD); … };
//
// The page views' sizes are their nominal sizes × RubikFont::TEXT_SCALE (nominal
// 15.4 gives body's 13.09); the desk chrome's sizes are its own, unscaled. Rubik
// is drawn at whole pixels, so 13.09 and 13 draw alike; the exact values stay so
// that a layout measuring text keeps its widths. A size that one control alone
// uses lives in that control's style struct instead.
namespace Type {

// A size in pixels and a numeric weight of Rubik.
struct Face
{
    qreal px = 13;
    qreal weight = 400;

    // The same size at another weight (emphasis, a chosen state).
    constexpr Face at(qreal otherWeight) const { return Face{px, otherWeight}; }
};

// Weights (the font's weight axis; 560, 640 and 650 are drawn by the nearest file).
inline constexpr qreal REGULAR = 400;
inline constexpr qreal MEDIUM = 500;
inline constexpr qreal SEMIBOLD = 600;
inline constexpr qreal STRONG = 640;
inline constexpr qreal HEAVY = 650;
inline constexpr qreal BOLD = 700;

// Page views (nominal × 0.85).
inline constexpr Face tiny{10.71, REGULAR};       // notes under code fields, small edit links (nominal 12.6)
inline constexpr Face fine{10.795, REGULAR};      // sub-lines of the menu-bar alerts (12.7)
inline constexpr Face footnote{11.22, REGULAR};   // descriptions, notes, pills, list column heads (13.2)
inline constexpr Face compact{11.05, REGULAR};    // small buttons, fine print (13)
inline constexpr Face caption{11.73, REGULAR};    // field captions, hints, dialog texts, form errors (13.8)
inline constexpr Face small{11.9, SEMIBOLD};      // compact buttons and links of sign-in (14)
inline constexpr Face callout{12.155, REGULAR};   // paragraphs, sign-in errors, terms (14.3)
inline constexpr Face choice{12.325, MEDIUM};     // the ways to receive a code (14.5)
inline constexpr Face control{12.665, SEMIBOLD};  // toasts, the pick bar, options, key/value lines (14.9)
inline constexpr Face label{12.75, REGULAR};      // boxed key/value lines, row initials (15)
inline constexpr Face body{13.09, REGULAR};       // body text, field values, row names (15.4)
inline constexpr Face headline{14.025, STRONG};   // card and section titles (16.5)
inline constexpr Face title{14.96, HEAVY};        // sheet and dialog titles (17.6)
inline constexpr Face largeTitle{16.15, HEAVY};   // the business picker's title (19)

// Desk chrome (unscaled).
inline constexpr Face deskMini{10, REGULAR};      // status-bar and top-bar badges
inline constexpr Face deskSmall{11, REGULAR};     // table heads, side section heads, chips, hints
inline constexpr Face deskControl{12, REGULAR};   // tabs, filters, search, toggles, key/value lines
inline constexpr Face deskBody{13, REGULAR};      // table cells, side rows, panel buttons, the window's base font
inline constexpr Face deskTitle{14, HEAVY};       // panel heads, the business switcher
inline constexpr Face deskHead{15, HEAVY};        // the screen's title in the top bar

} // namespace Type
