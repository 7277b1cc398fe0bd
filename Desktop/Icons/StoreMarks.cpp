/*
 * Holds two store marks as vector paths in their own reference coordinates and fits them into a
 * caller's rectangle. Both fit the same way: one scale from the tighter side, then half of the
 * spare room on each side. The paths are parsed at first use and shared, and callers get
 * transformed copies.
 */
#include "Desktop/Icons/StoreMarks.h"

#include "Desktop/Style/Palette.h"
#include "Shared/SvgPath.h"

#include <QPainter>
#include <QSizeF>
#include <QTransform>

#include <algorithm>

namespace {

constexpr qreal APPLE_X = 91.6;
constexpr qreal APPLE_Y = 9.6;
constexpr qreal APPLE_W = 19.4;
constexpr qreal APPLE_H = 23.4;
constexpr qreal PLAY_W = 28.99;
constexpr qreal PLAY_H = 31.99;

} // namespace

// Still in reference coordinates, whose origin is not 0, 0; path() gives the shape placed in a
// rectangle.
const QPainterPath &AppleLogo::mark()
{
    // Our own plain outline inside the reference box: the body with its bite, then
    // the leaf.
    static const QPainterPath path = [] {
        QPainterPath body = SvgPath::parse(QStringLiteral(
            "M108.259 21.301c-0.03-2.28 1.86-3.37 1.95-3.43c-1.06-1.55-2.71-1.76-3.3-1.79c-1.4-0.14-2.74 0.83-3.45 "
            "0.83c-0.71 0-1.81-0.81-2.98-0.79c-1.53 0.02-2.94 0.89-3.73 2.26c-1.59 2.76-0.41 6.85 1.14 9.09c0.76 "
            "1.1 1.66 2.33 2.85 2.29c1.14-0.05 1.58-0.74 2.96-0.74c1.38 0 1.77 0.74 2.98 0.71c1.23-0.02 2.01-1.12 "
            "2.76-2.22c0.87-1.27 1.23-2.51 1.25-2.57c-0.03-0.01-2.4-0.92-2.43-3.64z"));
        const QPainterPath leaf = SvgPath::parse(QStringLiteral(
            "M105.527 13.211c0.63-0.76 1.05-1.82 0.94-2.88c-0.91 0.04-2.01 0.61-2.66 1.37c-0.58 0.67-1.09 1.75-0.95 "
            "2.78c1.01 0.08 2.04-0.51 2.67-1.27z"));
        body.addPath(leaf);
        return body;
    }();
    return path;
}

QPainterPath AppleLogo::path(const QRectF &rect)
{
    const qreal s = std::min(rect.width() / APPLE_W, rect.height() / APPLE_H);
    // A QTransform applies the step added last to the points first: the box's corner moves to 0,
    // 0, then it scales, then it is centred. A 38.8 × 60 rectangle gives a scale of min(2, 2.56) =
    // 2 and a top gap of (60 - 46.8) / 2 = 6.6.
    QTransform t;
    t.translate(rect.x() + (rect.width() - APPLE_W * s) * 0.5, rect.y() + (rect.height() - APPLE_H * s) * 0.5);
    t.scale(s, s);
    t.translate(-APPLE_X, -APPLE_Y);
    return t.map(mark());
}

const QList<QPair<QPainterPath, QColor>> &PlayMark::parts()
{
    static const QList<QPair<QPainterPath, QColor>> list{
        {SvgPath::parse(QStringLiteral("M13.54 15.28L0.12 29.34a3.66 3.66 0 0 0 5.33 2.16l15.1 -8.6Z")),
         W::c().playRed.now()},
        {SvgPath::parse(QStringLiteral("M27.11 12.89l-6.53 -3.74l-7.35 6.45l7.38 7.28l6.48 -3.7a3.54 3.54 0 0 0 1.5 "
                                       "-4.79a3.62 3.62 0 0 0 -1.5 -1.5z")),
         W::c().playYellow.now()},
        {SvgPath::parse(QStringLiteral("M0.12 2.66a3.57 3.57 0 0 0 -0.12 0.92v24.84a3.57 3.57 0 0 0 0.12 0.92L14 15.64Z")),
         W::c().playBlue.now()},
        {SvgPath::parse(QStringLiteral("M13.64 16l6.94 -6.85L5.5 0.51A3.73 3.73 0 0 0 3.63 0A3.64 3.64 0 0 0 0.12 2.65Z")),
         W::c().playGreen.now()},
    };
    return list;
}

QTransform PlayMark::fit(const QSizeF &canvas)
{
    const qreal s = std::min(canvas.width() / PLAY_W, canvas.height() / PLAY_H);
    QTransform t;
    t.translate((canvas.width() - PLAY_W * s) * 0.5, (canvas.height() - PLAY_H * s) * 0.5);
    t.scale(s, s);
    return t;
}

void PlayMark::paint(QPainter &p, const QRectF &box)
{
    QTransform t = fit(box.size());
    // Multiplied on the right, the move comes after the fit and so is not scaled by it.
    t *= QTransform::fromTranslate(box.x(), box.y());
    // List order is paint order: where two parts meet, the later one lies on top.
    for (const auto &[path, colour] : parts()) {
        QPainterPath shape = t.map(path);
        // Set on the mapped copy, so the shared list keeps its paths unchanged.
        shape.setFillRule(Qt::WindingFill);
        p.fillPath(shape, colour);
    }
}
