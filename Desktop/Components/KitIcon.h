#pragma once

#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QColor>
#include <QRectF>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Kit {
// Draws an icon as large as fits in box, centred, in one colour.
void paintIcon(QPainter &p, const IconDef &icon, const QRectF &box, const QColor &tint, bool filled);
} // namespace Kit
