#pragma once

#include "Mac/Color.h"

#include <QColor>
#include <QFont>
#include <QGraphicsEffect>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
class QWidget;
QT_END_NAMESPACE

// Drawing helpers shared by the controls of the view kit: fonts, mirroring,
// rounded shapes, shadows, the spinner, a handful of system-like symbols and the
// small animation that hover and selection changes run through.
namespace Kit {

// Rubik at a pixel size and numeric weight (RubikFont::ctFont).
QFont font(qreal px, qreal weight);
// A page view's font from its nominal size (nominal × 0.85).
QFont pageFont(qreal nominal, qreal weight);

// The interface reads right to left (the language in force is Hebrew or Arabic).
bool rtlLang();

// A rectangle given from the leading edge of a box outerWidth wide, in visual
// coordinates: unchanged left to right, mirrored right to left.
QRectF mirrored(const QRectF &logical, qreal outerWidth, bool rtl);
qreal mirroredX(qreal logicalX, qreal width, qreal outerWidth, bool rtl);

// Antialiasing for the life of the object.
class HighQuality
{
public:
    explicit HighQuality(QPainter &p);
    ~HighQuality();
    HighQuality(const HighQuality &) = delete;
    HighQuality &operator=(const HighQuality &) = delete;

private:
    QPainter &painter;
    QPainter::RenderHints before;
};

// A rounded rectangle; the radius never exceeds half the shorter side, so 999
// draws a capsule.
QPainterPath rounded(const QRectF &r, qreal radius);
// The same shape stroked with a line centred on the edge (inside = false) or
// lying just inside it (inside = true).
void strokeRounded(QPainter &p, const QRectF &r, qreal radius, qreal width, const QColor &color,
                   bool inside);

// Adds `amount` (0 changes nothing, 1 gives white) to each colour component.
QColor brighten(const QColor &c, qreal amount);

// Text cut at its end to fit `width`, on one line.
QString elide(const QString &text, const QFont &font, qreal width);
qreal textWidth(const QString &text, const QFont &font);

// A text whose digits all take the width of the widest digit, laid out left to
// right whatever the interface direction (amounts, figures). A text holding
// Hebrew or Arabic letters is drawn as it reads instead.
qreal tabularWidth(const QString &text, const QFont &font);
void drawTabular(QPainter &p, qreal x, const QRectF &line, const QString &text, const QFont &font);

// One shadow: colour (alpha included), blur radius and offset.
struct Shadow
{
    QColor color;
    qreal blur = 0;
    QPointF offset;
};

// A blurred copy of a rounded shape, drawn under it. Images are cached by size.
void paintShadow(QPainter &p, const QRectF &shape, qreal radius, const Shadow &shadow);

// Draws shadows of a whole widget outside its own rectangle (toasts, the pick
// bar, the raised grey button): the widget's painted alpha, blurred, under it.
class ShadowEffect : public QGraphicsEffect
{
public:
    explicit ShadowEffect(QList<Shadow> shadows, QObject *parent = nullptr);
    void setShadows(QList<Shadow> shadows);
    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QList<Shadow> list;
};

// The platform-like indeterminate spinner: twelve spokes fading round a circle.
// phase runs 0…1 for one turn.
void paintSpinner(QPainter &p, const QRectF &box, const QColor &color, qreal phase);

// The few system symbols the desk controls draw, as plain vector shapes.
enum class Symbol {
    Magnifier,      // "magnifyingglass"
    ClearCircle,    // "xmark.circle.fill"
    CheckSquareFill, // "checkmark.square.fill"
    Square,         // "square"
    ChevronBack,    // "chevron.backward" (points to the leading side)
    ChevronForward, // "chevron.forward"
    ChevronUp,      // "chevron.up"
    ChevronDown,    // "chevron.down"
};
// Draws the symbol centred in box at a nominal point size; bold thickens the
// line. Backward and forward follow rtl.
void paintSymbol(QPainter &p, Symbol symbol, const QRectF &box, qreal size, const QColor &color,
                 bool bold, bool rtl);

// A 0…1 value that eases towards 1 or 0 over a duration and repaints its widget
// on every step; a duration of 0 jumps. Paint reads value().
class Fade
{
public:
    explicit Fade(QWidget *owner);
    ~Fade();
    Fade(const Fade &) = delete;
    Fade &operator=(const Fade &) = delete;

    // Moves towards `on` (1) or not (0) over ms milliseconds, easing out.
    void go(bool on, int ms);
    void jump(bool on);
    qreal value() const { return current; }
    bool target() const { return aim; }
    bool running() const;
    // Called after every step (and after a jump), once the widget was asked to repaint.
    void onStep(std::function<void()> step);

private:
    QWidget *widget;
    std::function<void()> stepped;
    QVariantAnimation *anim = nullptr;
    qreal current = 0;
    bool aim = false;
};

} // namespace Kit
