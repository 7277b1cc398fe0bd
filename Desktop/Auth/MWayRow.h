#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QString>

class MIcon;
class MText;

// One row of the sheet of further ways to sign in: the icon (20, grey) and the
// translated title (Rubik 13.09, weight 500) at the leading side, 12 inside on
// every side, with the kit's hover background (radius 8). The whole row clicks.
class MWayRow : public MHandButton
{
    Q_OBJECT

public:
    MWayRow(const QString &title, const IconDef &icon, QWidget *parent = nullptr);

    QString title() const { return source; }

protected:
    void paintEvent(QPaintEvent *) override {} // the hover background and the children draw

private:
    QString source;
    MIcon *glyph;
    MText *label;
};
