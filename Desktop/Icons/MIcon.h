#pragma once

#include "Desktop/Style/Color.h"
#include "Shared/IconDef.h"

#include <QWidget>

// One icon of the catalogue as a widget: a square of side size, the icon drawn in
// tint (resolved for the appearance at each paint). Mirrored icons flip for
// left-to-right languages; nothing else ever mirrors.
//     auto *close = new MIcon(Icons::Close(), 18, W::c().icon, false, this);
class MIcon : public QWidget
{
    Q_OBJECT

public:
    MIcon(const IconDef &icon, qreal size, const Color &tint, bool filled = false, QWidget *parent = nullptr);

    void setIcon(const IconDef &icon);
    void setTint(const Color &tint);
    void setFilled(bool filled);
    void setIconSize(qreal size);

    const IconDef &icon() const { return *def; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const IconDef *def;
    qreal side;
    Color tint;
    bool filled;
};
