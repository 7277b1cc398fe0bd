#pragma once

#include <QList>
#include <QPainterPath>
#include <QStringList>

// One icon: outlines as path-data text in a 24 × 24 design box (x to the right, y
// downwards; stroke widths in the same units), and the paths read from them once,
// when the value is made.
//
// Lines (paths) are stroked; fill texts are painted as areas. The icons are drawn
// for right-to-left reading: mirror asks for a horizontal flip when the interface
// reads left to right. solid icons are the fill text alone, painted by the
// even-odd rule so that inner outlines cut holes.
struct IconDef
{
    IconDef(qreal strokeWidth, QStringList paths, QStringList fills, bool mirror, bool solid);

    qreal strokeWidth = 0; // 0 for fill icons
    QStringList paths;     // texts drawn as lines
    QStringList fills;     // texts painted as areas
    QPainterPath path;     // every text of paths, then of fills (the outline of a fill is stroked too)
    QPainterPath fillPath; // every text of fills; even-odd when solid, else non-zero
    QList<QPainterPath> parts; // one path per text, paths first, then fills; non-zero
    bool mirror = false;
    bool solid = false;

    // Equal texts, width and flags; the built paths play no part.
    friend bool operator==(const IconDef &a, const IconDef &b)
    {
        return a.strokeWidth == b.strokeWidth && a.paths == b.paths && a.fills == b.fills
            && a.mirror == b.mirror && a.solid == b.solid;
    }
};

size_t qHash(const IconDef &icon, size_t seed = 0);
