#pragma once

#include <QRectF>

QT_BEGIN_NAMESPACE
class QPainter;
class QWidget;
QT_END_NAMESPACE

// The raised background of the document page's buttons: in the light appearance
// a white rounded shape with two soft shadows, in the dark one the raised surface
// colour without shadow. The shadows come from an effect set on the widget
// (lift()), the shape is painted by the widget itself (paintLift()).
namespace LiftFill {

// Gives the widget the two shadows (they fade to nothing in the dark appearance).
void lift(QWidget *widget);
// The raised shape in box, brightened by `brighten` (0: none).
void paintLift(QPainter &p, const QRectF &box, qreal radius, qreal brighten);

} // namespace LiftFill
