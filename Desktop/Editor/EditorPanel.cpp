/*
 * Paints the ground of an inline editor in one paint event: the soft shadow first, then the grey
 * rounded box over it, both measured by PANEL.
 */
#include "Desktop/Editor/EditorPanel.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Style/Palette.h"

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
    return W::c().soft;
}

void EditorPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The box stops 2 px above the bottom edge, which leaves the dropped shadow room inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0, 0, 0, -PANEL.shadowDrop);
    Kit::paintShadow(p, box, PANEL.radius,
                     Kit::Shadow{W::c().shade.faded(PANEL.shadowAlpha / 255.0), PANEL.shadowBlur, QPointF(0, PANEL.shadowDrop)});
    p.fillPath(Kit::rounded(box, PANEL.radius), editorFieldGrey().now());
}
