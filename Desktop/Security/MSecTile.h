#pragma once

#include "Desktop/Security/SecKit.h"

#include <QWidget>

class MIcon;

// The rounded icon tile of a security row: the icon at 22 in the tint's first
// colour, centred in 40 × 40 on a radius-12 tile of the second colour.
class MSecTile : public QWidget
{
    Q_OBJECT

public:
    MSecTile(const IconDef &icon, const SecKit::Tint &tint, QWidget *parent = nullptr);

    MIcon *iconView() const { return glyph; }
    const SecKit::Tint &tint() const { return pair; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SecKit::Tint pair;
    MIcon *glyph;
};
