#pragma once

#include "Core/ui/alerts/AlertRows.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

class MText;

// One row of the alerts panel as a button: the icon on its disc, the title (heavier
// while unopened, at most `titleLines` lines) and the sub-line, on the unread tint
// while unopened and with the row hover behind it. Clicking runs the action.
class MAlertRow : public MHandButton
{
    Q_OBJECT

public:
    MAlertRow(const AlertRow &row, int titleLines, bool padded, QWidget *parent = nullptr);

    const AlertRow &row() const { return data; }
    QString titleShown() const;
    QString subShown() const;
    qreal titleWeight() const;

    // The palette's colour of a tone, and the icon of a row.
    static const Color &toneColor(AlertRow::Tone tone);
    static const IconDef &iconOf(AlertRow::Icon icon);
    // The icon on its disc (36 × 36) in the tone's colour.
    static QWidget *disc(const IconDef &icon, const Color &tone, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AlertRow data;
    bool padded;
    MText *title = nullptr;
    MText *sub = nullptr;
    class HoverRow *wash = nullptr;
};
