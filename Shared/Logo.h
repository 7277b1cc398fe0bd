#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

// The three small drawings of the program, each in a fixed design space scaled to
// the height of its canvas, drawn the same in both reading directions:
//  - the product's wordmark (drawMirulLogo): a gradient first letter, then letters
//    stroked in one ink, with an optional fill level and an optional marker dot;
//  - the application icon (drawBixolAppIcon): the brand letter on a navy square
//    with a clock badge;
//  - Google's four-colour G (drawGoogleG), beside Google sign-in actions.
// The outlines are path texts read once, on first use. The caller tells whether
// the dark appearance is in force (only the wordmark's green depends on it).
namespace Logo {

// A colour with a value per appearance.
struct Pair
{
    QColor light;
    QColor dark;
    QColor resolve(bool isDark) const { return isDark ? dark : light; }
};

inline const QColor MIRUL_NAVY{14, 34, 64};
inline const Pair MIRUL_GREEN{QColor(18, 163, 127), QColor(21, 186, 145)};
inline const QColor MIRUL_BLUE{42, 120, 214};
inline const QColor DEV_DOT_YELLOW{255, 194, 26};

// Blue up to a quarter of the way, green from three quarters, from one point to another.
QLinearGradient MIRUL_FILL(QPointF from, QPointF to, bool dark);

// The wordmark's design space: 332.5 × 83.2 units, from y 18 to y 101.2.
inline constexpr qreal MIRUL_WIDTH = 332.5;
inline constexpr qreal MIRUL_HEIGHT = 83.2;
inline constexpr qreal MIRUL_TOP = 18;
inline constexpr qreal MIRUL_BOTTOM = 100; // the first letter's foot, where its fill's gradient ends
inline constexpr qreal MIRUL_ASPECT = MIRUL_WIDTH / MIRUL_HEIGHT; // 3.996394230769231

const QPainterPath &MIRUL_MARK(); // the first letter, filled: x 0…68.7, y 18…100
const QPainterPath &WORD_LINES(); // the strokes of the letters that follow
const QPainterPath &WORD_O();     // the round letter: radius 23.6 about (240.8, 71)
QPen WORD_STROKE(const QColor &ink); // width 13, butt caps, miter joins, limit 4
inline const QRectF DEV_DOT{307, 18, 18, 18}; // the development server's dot, over the word's end

// The application icon's 120 × 120 design box.
inline constexpr qreal BIXOL_BOX = 120;
const QPainterPath &BIXOL_LETTER(); // x 31.5…88.5, y 26…94
const QPainterPath &BIXOL_HANDS();  // "M87 74.5V86L94.5 91.5"

// Google's G in its 48 × 48 box: four paths with their colours, in drawing order.
inline constexpr qreal GOOGLE_BOX = 48;
const QList<std::pair<QPainterPath, QColor>> &GOOGLE_G();

// The fill level of the wordmark's first letter: the design y above which only
// the pale letter shows. f ≤ 0 gives 110 (under the letter), 1 or more gives 18.
qreal fillLevel(qreal f);

// The renderers, drawing at the painter's origin into a canvas of the given size.
// The wordmark scales to the canvas height and starts at its left edge.
void drawMirulLogo(QPainter &p, QSizeF canvas, const QColor &ink, bool devDot, std::optional<qreal> fill,
                   bool dark);
void drawBixolAppIcon(QPainter &p, QSizeF canvas, bool dark);
void drawGoogleG(QPainter &p, QSizeF canvas);

} // namespace Logo
