/*
 * Paints six outlines whose place, size and corners all follow from two frames and one progress
 * value. The owner sets the frames and the done flag in either order; each change asks for a
 * repaint, and the running animation asks for one at each step. No piece is stored: the list is
 * worked out anew whenever it is needed.
 */
#include "Desktop/Auth/MMorphLayer.h"

#include "Desktop/Style/Color.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/ReduceMotion.h"
#include "Desktop/Style/Palette.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace {
struct MorphStyle
{
    qreal outline = 1;
    Color line = W::c().stroke;
};
const MorphStyle MORPH;

qreal mix(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

} // namespace

MMorphLayer::MMorphLayer(QWidget *parent) : QWidget(parent), move(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // x runs from the left edge in every language.
    setLayoutDirection(Qt::LeftToRight);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve eases in and out: slow to leave the button and gentle on reaching the slots.
    curve.addCubicBezierSegment(QPointF(0.4, 0), QPointF(0.2, 1), QPointF(1, 1));
    move->setEasingCurve(curve);
    move->setDuration(DURATION_MS);
    move->setStartValue(0.0);
    move->setEndValue(1.0);
    connect(move, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void MMorphLayer::setFrames(std::optional<QRectF> start, QRectF end)
{
    // Callers may pass the same frames on each layout pass without causing a repaint.
    if (start == from && end == boxes)
        return;
    from = start;
    boxes = end;
    update();
}

void MMorphLayer::setDone(bool value, bool animated)
{
    // Repeating a value does nothing, except that an animated true plays the move again from the
    // start. A plain true during a run lets that run finish.
    if (value == done && !(value && animated))
        return;
    done = value;
    // Stopping first makes start() begin at 0, and ends a run at once when done turns false.
    move->stop();
    if (done && animated)
        move->start();
    update();
}

qreal MMorphLayer::progress() const
{
    if (!done)
        return 0;
    if (move->state() == QAbstractAnimation::Running)
        return move->currentValue().toReal();
    // Done but not running means the move has ended or was never asked for; both stand at the end
    // shape.
    return 1;
}

QRectF MMorphLayer::pieceFrame(const QRectF &f, const QRectF &b, int i, qreal t)
{
    // Example with both frames at left 0, f 300 wide and b 280: a slice is 50 and a slot (280 -
    // 40) / 6 = 40. Piece 2 goes from x 100 to 2 * 48 = 96, so at t 0.5 it is at 98 and 45 wide.
    const qreal slice = f.width() / PIECES;
    const qreal slot = (b.width() - GAP * (PIECES - 1)) / PIECES;
    const QRectF start(f.left() + i * slice, f.top(), slice, f.height());
    const QRectF end(b.left() + i * (slot + GAP), b.top(), slot, b.height());
    return QRectF(mix(start.left(), end.left(), t), mix(start.top(), end.top(), t),
                  mix(start.width(), end.width(), t), mix(start.height(), end.height(), t));
}

qreal MMorphLayer::pieceRadius(qreal t)
{
    return mix(START_RADIUS, END_RADIUS, t);
}

bool MMorphLayer::drawing() const
{
    return from.has_value() && boxes.width() > 0;
}

QList<QRectF> MMorphLayer::pieces() const
{
    QList<QRectF> out;
    if (!drawing())
        return out;
    const qreal t = progress();
    for (int i = 0; i < PIECES; ++i)
        out.append(pieceFrame(*from, boxes, i, t));
    return out;
}

void MMorphLayer::paintEvent(QPaintEvent *)
{
    if (!drawing())
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    const qreal radius = pieceRadius(progress());
    for (const QRectF &piece : pieces())
        Kit::strokeRounded(p, piece, radius, MORPH.outline, MORPH.line.now(), true);
}

bool MMorphLayer::reduceMotion()
{
    // Nothing in this class acts on the answer: setDone() moves whenever it is told to animate, so
    // the caller must ask first.
    return ReduceMotion::on();
}

void MMorphLayer::setReduceMotion(std::optional<bool> forced)
{
    ReduceMotion::force(forced);
}
