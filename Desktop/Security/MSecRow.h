#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Security/MChip.h"
#include "Shared/IconDef.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class HoverRow;
class MIcon;
class MSecTile;
class MText;

// A list row of the security cards: the grey icon tile, the title (one line) with
// an optional chip, the sub-line (one line) and, when the row has an action, a
// forward chevron, the hover wash and the whole row as the click target. Without
// an action the row is inert: no chevron, no wash, no hand.
class MSecRow : public MHandButton
{
    Q_OBJECT

public:
    using Chip = std::pair<QString, MChipTone>;

    MSecRow(const IconDef &icon, const QString &title, std::optional<Chip> chip, const QString &sub,
            bool subLtr, std::function<void()> action, QWidget *parent = nullptr);

    bool clickable() const { return hasAction; }
    MText *titleText() const { return head; }
    MText *subText() const { return line; }
    MChip *chip() const { return badge; }
    MIcon *chevron() const { return arrow; }
    HoverRow *hoverWash() const { return wash; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *) override {}

private:
    void follow();

    bool hasAction;
    bool subLtr;
    MSecTile *tile;
    MText *head;
    MChip *badge = nullptr;
    MText *line;
    MIcon *arrow = nullptr;
    HoverRow *wash = nullptr;
};
