/*
 * Gives a button its raised look in two halves, a shadow effect and a painted pill.
 */
#include "Mac/DocExtras/LiftFill.h"

#include "Mac/Components/Kit.h"
#include "Mac/Components/ShadowEffect.h"
#include "Mac/Palette.h"

#include <QPainter>
#include <QWidget>

namespace {
struct LiftStyle
{
    qreal radius = Kit::CAPSULE;
    Kit::Shadow near{W::c().shadowNear, 1, QPointF(0, 1)};
    Kit::Shadow far{W::c().shadowFar, 3, QPointF(0, 2)};
};
const LiftStyle LIFT;
} // namespace

void LiftFill::install(QWidget *button)
{
    // A widget owns a single graphics effect and setting another deletes the first, so both
    // shadows share one.
    button->setGraphicsEffect(new Kit::ShadowEffect({LIFT.near, LIFT.far}));
}

void LiftFill::paint(QPainter &p, const QRectF &box, qreal brighten)
{
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(box, LIFT.radius), Kit::brighten(W::c().raised, brighten));
}
