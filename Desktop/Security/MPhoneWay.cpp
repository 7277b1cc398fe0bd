/*
 * Shows a selectable card whose texts are child widgets and whose shadows, fill and ring are
 * painted beneath them. The layout only leaves a gap for the ring; paintEvent finds the ring's
 * place from the title's actual geometry, so it follows the layout and its direction. The card
 * does not change its own state on a click: the owner calls setOn, which recolours the title and
 * repaints the rest.
 */
#include "Desktop/Security/MPhoneWay.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct WayStyle
{
    qreal ring = 15;
    qreal ringOn = 4.5;
    qreal ringOff = 1.5;
    qreal radius = 12;
    Kit::Shadow near{W::c().shadowNear, 1, QPointF(0, 1)};
    Kit::Shadow far{W::c().shadowFar, 3, QPointF(0, 2)};
    qreal shadowRoom = 3; // below the box
    qreal ringGap = 8; // between the ring and the name
    QMargins pad{14, 12, 14, 12};
    int lineGap = 3; // between the name and its note
};
const WayStyle WAY;
const Color NAME_ON = W::c().accent;
const Color NAME_OFF = W::c().ink;
} // namespace

MPhoneWay::MPhoneWay(const QString &name, const QString &sub, bool on, bool stretch, std::function<void()> action,
                     QWidget *parent)
    : MHandButton(parent), isOn(on), grows(stretch)
{
    // A stretching card may grow in height; the stretch at the end of the column takes the
    // surplus, so the texts stay at the top.
    setSizePolicy(QSizePolicy::Expanding, stretch ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    setAction(std::move(action));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(WAY.pad);
    col->setSpacing(WAY.lineGap);
    auto *top = new QHBoxLayout;
    top->setSpacing(qRound(WAY.ringGap));
    // The ring is painted in this spacer's place.
    top->addSpacing(qRound(WAY.ring));
    title = SecKit::text(name, Type::choice, on ? NAME_ON : NAME_OFF, this);
    top->addWidget(title, 1);
    col->addLayout(top);
    note = SecKit::text(sub, Type::tiny, W::c().muted, this);
    note->setMaxLines(0);
    col->addWidget(note);
    col->addStretch(1);
}

void MPhoneWay::setOn(bool on)
{
    if (on == isOn)
        return;
    isOn = on;
    // The title keeps its own colour and does not look at isOn, so it must be told; fill, ring and
    // shadows are chosen again at the next paint.
    title->setColor(on ? NAME_ON : NAME_OFF);
    update();
}

void MPhoneWay::setSub(const QString &sub)
{
    note->setText(sub);
}

QColor MPhoneWay::fillColor() const
{
    if (isOn)
        return W::c().chosenFill.now();
    return W::c().raised.now();
}

void MPhoneWay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The box is smaller than the widget because a widget cannot paint outside itself: the shadows
    // need the 3 below and the 1 at each side.
    const QRectF box = QRectF(rect()).adjusted(1, 0, -1, -WAY.shadowRoom);
    // The shadows are clear in the dark appearance.
    if (!isOn) {
        Kit::paintShadow(p, box, WAY.radius, WAY.near);
        Kit::paintShadow(p, box, WAY.radius, WAY.far);
    }
    p.fillPath(Kit::rounded(box, WAY.radius), fillColor());
    const qreal w = isOn ? WAY.ringOn : WAY.ringOff;
    // The ring sits in the room kept before the name, on the name's leading side.
    const QRect name = title->geometry();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is the last pixel inside, hence the + 1. A name over pixels 100 to 199 gets
    // its ring at 77 to 92 left-to-right and at 208 to 223 right-to-left.
    const qreal x = rtl ? name.right() + 1 + WAY.ringGap : name.left() - WAY.ringGap - WAY.ring;
    // QRect::center() is in whole pixels; for a name 21 high at y = 0 it gives 10, and the added
    // 0.5 makes the true middle, 10.5.
    const QRectF ring(x, name.center().y() - WAY.ring / 2 + 0.5, WAY.ring, WAY.ring);
    p.setPen(QPen(isOn ? W::c().blue.now() : W::c().muted.now(), w));
    p.setBrush(Qt::NoBrush);
    // Insetting by half the stroke keeps the outer diameter at 15 in both states; only the hole
    // changes, 6 wide when on and 12 when off.
    p.drawEllipse(ring.adjusted(w / 2, w / 2, -w / 2, -w / 2));
}
