#pragma once

#include <QString>
#include <QWidget>

// The square mark of an add-on: a 40 × 40 tile of radius 11 with "Woo" (white on
// purple), "Wix" (ink on the neutral grey), the bolt (automations, "zap") or the
// shopping bag (Shopify and any other kind, compared exactly). Drawn left to right
// in every language. A scale below 1 shrinks the whole tile, centred in a square
// box of the given side.
class MAddonMark : public QWidget
{
    Q_OBJECT

public:
    explicit MAddonMark(QString kind, QWidget *parent = nullptr);
    MAddonMark(QString kind, qreal box, qreal scale, QWidget *parent = nullptr);

    QString kind() const { return what; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString what;
    qreal side;
    qreal scale;
};
