/*
 * Paints a rounded grey panel with a soft shadow beneath it.
 */
#include "Mac/Editor/EditorPanel.h"

#include "Mac/Components/Kit.h"

#include <QPainter>

namespace {

struct EditorPanelStyle
{
    qreal radius = 12;
    qreal shadowBlur = 4;
    qreal shadowDrop = 2;
    int shadowAlpha = 46; // 18 %
};
constexpr EditorPanelStyle PANEL;

} // namespace

Color editorFieldGrey()
{
    return Color::dyn(0xFFE5EAF0, 0xFF2F3032);
}

void EditorPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The box stops 2 px short of the widget's bottom, leaving room for the dropped shadow: a
    // widget 40 high gets a box of 38.
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -PANEL.shadowDrop);
    Kit::paintShadow(p, box, PANEL.radius,
                     Kit::Shadow{Color(QColor(0, 0, 0, PANEL.shadowAlpha)), PANEL.shadowBlur, QPointF(0, PANEL.shadowDrop)});
    p.fillPath(Kit::rounded(box, PANEL.radius), editorFieldGrey().now());
}
