/*
 * Draws a selectable card with a name, a note below it and a ring that shows whether it is chosen.
 * The texts are child widgets, while the fill, shadow and ring are painted here from isOn. setOn()
 * therefore recolours the name itself and asks for a repaint for the rest. Nothing here changes
 * isOn on a click, so the owner has to call setOn().
 */
#include "Mac/Security/MPhoneWay.h"

#include "Mac/Components/Kit.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"
#include "Mac/Security/SecKit.h"
#include "Mac/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct WayStyle
{
    qreal ring = 15;
    qreal ringOn = 4.5;
    qreal ringOff = 1.5;
    qreal radius = 12;
};
const WayStyle WAY;
const Color NAME_ON = W::c().accent;
const Color NAME_OFF = W::c().ink;
} // namespace

MPhoneWay::MPhoneWay(const QString &name, const QString &sub, bool on, bool stretch, std::function<void()> action,
                     QWidget *parent)
    : MHandButton(parent), isOn(on), grows(stretch)
{
    setSizePolicy(QSizePolicy::Expanding, stretch ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    setAction(std::move(action));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(3);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    // The ring is painted in this spacer's place.
    top->addSpacing(qRound(WAY.ring));
    title = SecKit::text(name, 12.325, 500, on ? NAME_ON : NAME_OFF, this);
    top->addWidget(title, 1);
    col->addLayout(top);
    note = SecKit::text(sub, 10.71, 400, W::c().muted, this);
    note->setMaxLines(0);
    col->addWidget(note);
    col->addStretch(1);
}

void MPhoneWay::setOn(bool on)
{
    if (on == isOn)
        return;
    isOn = on;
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
        return Color::dyn(0xFFE2ECF8, 0xFF212B37).now();
    return Theme::shared().dark() ? argb(0xFF2F3032) : QColor(Qt::white);
}

void MPhoneWay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // The inset leaves room inside the widget for the shadow, which falls downward, hence 3 at the
    // bottom.
    const QRectF box = QRectF(rect()).adjusted(1, 0, -1, -3);
    if (!isOn && !Theme::shared().dark()) {
        Kit::paintShadow(p, box, WAY.radius, Kit::Shadow{QColor(0, 0, 0, 26), 1, QPointF(0, 1)});
        Kit::paintShadow(p, box, WAY.radius, Kit::Shadow{QColor(0, 0, 0, 20), 3, QPointF(0, 2)});
    }
    p.fillPath(Kit::rounded(box, WAY.radius), fillColor());
    const qreal w = isOn ? WAY.ringOn : WAY.ringOff;
    // The ring sits in the room kept before the name, on the name's leading side.
    const QRect name = title->geometry();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is one less than the true edge, hence the + 1. Left to right, a name starting
    // at 50 puts the ring from 27 to 42, 8 short of it.
    const qreal x = rtl ? name.right() + 1 + 8 : name.left() - 8 - WAY.ring;
    const QRectF ring(x, name.center().y() - WAY.ring / 2 + 0.5, WAY.ring, WAY.ring);
    p.setPen(QPen(isOn ? argb(0xFF246DC8) : W::c().muted.now(), w));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its outline, so half its width is taken off each side: at 4.5 the oval
    // is 10.5 wide and its outer edge still measures 15.
    p.drawEllipse(ring.adjusted(w / 2, w / 2, -w / 2, -w / 2));
}
