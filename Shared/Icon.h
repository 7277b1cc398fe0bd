#pragma once

#include "Shared/IconDef.h"

#include <QColor>
#include <QPointF>

QT_BEGIN_NAMESPACE
class QPainter;
class QRectF;
QT_END_NAMESPACE

// Draws one icon in a square of side size, in one colour:
//     Icon{Icons::Close(), 18, W::c().icon}.paint(p, QPointF(x, y));
// The drawing is the same in both reading directions (a right-to-left painter
// never mirrors it) except for icons with the mirror flag, which flip when the
// interface language is neither Hebrew nor Arabic, asked at each paint.
struct Icon
{
    const IconDef &icon;
    qreal size = 24;
    QColor tint;
    bool filled = false; // paint every part of the icon under its lines

    void paint(QPainter &p, QPointF topLeft) const;

    // Whether the icon is drawn flipped for the language in force.
    static bool flipped(const IconDef &icon);
    // A path of the design box stretched onto a rectangle (each axis on its own).
    static QPainterPath shape(const QPainterPath &d, const QRectF &r);
    // The line width at a size: strokeWidth in design units scaled by size / 24.
    static qreal lineWidth(const IconDef &icon, qreal size);
};
