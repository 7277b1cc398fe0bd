#pragma once

#include <QRectF>

QT_BEGIN_NAMESPACE
class QPainter;
class QWidget;
QT_END_NAMESPACE

// The raised background of the document sheets' buttons: a pill in the raised
// fill (white in the light appearance, the raised surface in the dark one) that
// casts two soft shadows in the light appearance only. The shadows fall outside
// the button, so they are the widget's effect; the pill is painted by the button.
namespace LiftFill {

// Gives the widget the two shadows (they vanish by themselves in the dark).
void install(QWidget *button);
// The pill over the whole box, brightened by `brighten` (0 changes nothing).
void paint(QPainter &p, const QRectF &box, qreal brighten);

} // namespace LiftFill
