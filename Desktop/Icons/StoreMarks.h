#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QRectF>

QT_BEGIN_NAMESPACE
class QPainter;
class QTransform;
QT_END_NAMESPACE

// The application stores' marks, drawn by the guide's store badges and the bank's
// backup window.

// The App Store mark as a shape fitted into a rectangle: its 19.4 × 23.4 reference
// box (origin 91.6, 9.6) scaled by the tighter side and centred along the other.
namespace AppleLogo {
const QPainterPath &mark();
QPainterPath path(const QRectF &rect);
} // namespace AppleLogo

// The four-colour Google Play triangle in its 28.99 × 31.99 box.
namespace PlayMark {
const QList<QPair<QPainterPath, QColor>> &parts();
// The transform that fits the mark into a canvas of that size, centred.
QTransform fit(const QSizeF &canvas);
void paint(QPainter &p, const QRectF &box);
} // namespace PlayMark
