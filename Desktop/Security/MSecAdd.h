#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QString>

#include <functional>

class MText;

// The action row at the foot of a settings box: the icon and the translated title
// (13.09, weight 600) in link blue, or in red when critical. A disabled row is
// drawn at 45 % opacity and ignores clicks.
class MSecAdd : public MHandButton
{
    Q_OBJECT

public:
    MSecAdd(const QString &title, const IconDef &icon, bool crit, std::function<void()> action,
            QWidget *parent = nullptr);

    void setDisabled(bool disabled);
    bool disabled() const { return off; }
    MText *titleText() const { return label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool off = false;
    MText *label;
};
