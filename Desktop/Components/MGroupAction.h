#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QString>

#include <functional>

class MText;

// An action row of a settings-like box: the icon at 20 in a 40-wide frame and the
// translated title (13.09, weight 600), both in the link blue, or in the danger red
// for a critical action; padded 16 at the sides and 12 above and below, as wide as
// offered, with the row hover behind it (easing in and out as MGroupRow's does). A
// click, Space or Return runs the action.
class MGroupAction : public MHandButton
{
    Q_OBJECT

public:
    MGroupAction(const QString &title, const IconDef &icon, bool crit, std::function<void()> action,
           QWidget *parent = nullptr);

    QString title() const { return source; }
    bool critical() const { return crit; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    IconDef glyph;
    bool crit;
};
