/*
 * Supplies a raised button's shadow effect and its painted shape.
 */
#include "Desktop/Docs/LiftFill.h"

#include "Desktop/Components/ShadowEffect.h"
#include "Desktop/Docs/DocExtrasStyle.h"

#include <QPainter>
#include <QWidget>

namespace LiftFill {

void lift(QWidget *widget)
{
    const DocExtrasStyle &st = docExtrasStyle();
    // The widget takes ownership of the effect and deletes an earlier one, so each widget needs
    // its own.
    widget->setGraphicsEffect(new Kit::ShadowEffect({st.liftNear, st.liftFar}));
}

void paintLift(QPainter &p, const QRectF &box, qreal radius, qreal brighten)
{
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::brighten(W::c().raised.now(), brighten));
    p.drawPath(Kit::rounded(box, radius));
}

} // namespace LiftFill
