#pragma once

#include "Desktop/Style/Color.h"
#include "Shared/Icon.h"

#include <QWidget>

// A square icon tile on a vertical two-colour gradient (bottom, top), the icon in
// white at 62 % of the side: the heads of the home cards, empty states and the
// optional areas' catalogue cards.
class TitleTile : public QWidget
{
    Q_OBJECT

public:
    TitleTile(const IconDef &icon, const Color &bottom, const Color &top, qreal size, qreal radius,
              QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconDef icon;
    Color bottom;
    Color top;
    qreal side;
    qreal radius;
};
