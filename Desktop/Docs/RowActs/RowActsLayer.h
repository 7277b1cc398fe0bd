#pragma once

#include <QWidget>

class QVariantAnimation;

// The overlay that draws the hover action bar's buttons and the hovered action's
// name over the whole area of its host (the window shell). It lays out left to
// right in every language: the bar's state already places the buttons. Outside
// the buttons, and while they are not ready, the pointer goes through to the
// rows below. One per window; the host raises it over its other children.
class RowActsLayer : public QWidget
{
    Q_OBJECT

public:
    explicit RowActsLayer(QWidget *host);
    ~RowActsLayer() override;

    // Follows the host's size (also called by the host when it lays out).
    void cover();
    // The button under a point of the layer, or -1.
    int buttonAt(QPointF p) const;
    // Where the name of action i shows, under its button and inside the layer.
    QRectF pillRect(int index) const;
    // How far the buttons have faded in (0…1).
    qreal fadeLevel() const { return shown; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QVariantAnimation *fade;
    qreal shown = 0;
    qreal fadeTarget = 0;
    int pressed = -1;
};
