#pragma once

#include <QFont>
#include <QString>

// The application's own typeface. Rubik renders Hebrew in every weight; the system
// fonts here show empty boxes for the light weights. Shipped as static files, one
// per weight from 300 to 900 (Qt 6.4 has no variable-weight axis).
namespace RubikFont {

inline const QString FAMILY = QStringLiteral("Rubik");

// Registers the font files for this process. A missing file is skipped; nothing
// is reported. Safe to call more than once.
void registerFont();

// Page views state nominal sizes; the font is made at the nominal size times this
// (nominal 15.4 gives 13.09). The desk chrome passes its sizes unscaled.
inline constexpr qreal TEXT_SCALE = 0.85;

// A page view's size in pixels from its nominal size (nominal × TEXT_SCALE): the
// one place the scale is applied, so no view multiplies by it by hand.
//     qreal detail = RubikFont::pageSize(13.5); // 11.475 px
constexpr qreal pageSize(qreal nominal)
{
    return nominal * TEXT_SCALE;
}

// The weights that have a file of their own, lightest first.
inline constexpr int FILE_WEIGHTS[] = {300, 400, 500, 600, 700, 800, 900};

// The weight of the file that draws a numeric weight: the nearest file, a tie
// going to the heavier one (560 draws 600, 650 draws 700, 640 draws 600).
int fileWeight(qreal weight);

// Rubik at a size in device-independent pixels (the sizes the design states in
// points are these pixels; rounded to whole pixels, at least 1) and a numeric
// weight (400 body text, 600 emphasis; also 500, 560, 640, 650, 700):
//     p.setFont(RubikFont::ctFont(13, 600));
QFont ctFont(qreal size, qreal weight);

// A page view's font from its nominal size: ctFont(nominal × TEXT_SCALE, weight).
QFont pageFont(qreal nominal, qreal weight);

} // namespace RubikFont
