#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
QT_END_NAMESPACE

// The layer that turns the continue button into the six code boxes: the button's
// outline cut into six equal slices that travel, within half a second, onto the
// six box slots (8 apart), their corners rounding from 2 to 10. It draws only
// outlines (1 wide, inside each piece), counts its pieces from the left in every
// language, and lets every click and pointer event through.
//
// The sign-in screen owns the state and writes it here: the start frame (none:
// nothing to draw), the boxes' frame (zero width: not measured yet, nothing to
// draw) and whether the pieces stand at the end shape. finish() moves them there
// along the animation's curve.
class MMorphLayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PIECES = 6;
    static constexpr qreal GAP = 8;
    static constexpr qreal START_RADIUS = 2;
    static constexpr qreal END_RADIUS = 10;
    static constexpr int DURATION_MS = 500;

    explicit MMorphLayer(QWidget *parent = nullptr);

    void setFrames(std::optional<QRectF> from, QRectF boxes);
    // done = false puts the pieces at the start shape at once; true at the end
    // shape, moving there over DURATION_MS when animated.
    void setDone(bool done, bool animated);

    // Piece i's frame and corner radius at progress t (0: the button's slices, 1:
    // the box slots), in the layer's coordinates.
    static QRectF pieceFrame(const QRectF &from, const QRectF &boxes, int i, qreal t);
    static qreal pieceRadius(qreal t);

    // What is drawn now: nothing, or the six pieces.
    bool drawing() const;
    QList<QRectF> pieces() const;
    qreal progress() const;

    // Whether the desktop asks for less motion (ReduceMotion); tests may decide it.
    static bool reduceMotion();
    static void setReduceMotion(std::optional<bool> forced);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QRectF> from;
    QRectF boxes;
    bool done = false;
    QVariantAnimation *move;
};
