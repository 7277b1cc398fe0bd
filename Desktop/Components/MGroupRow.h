#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>
#include <optional>

class MText;

// One row of a settings-like box (MGroupBox): the caller's lead view (a logo tile, an
// icon tile, a framed text), the title shown as given with an optional translated
// chip beside it, an optional subline shown as given, and, when the row has an
// action, a forward chevron: the whole row is then a button with the row hover
// behind it. Padded 16 at the sides and 11 above and below, as wide as offered.
// A row without an action takes no click, no hover and no focus, and assistive
// technology sees it as a group of texts named by the title, not as a button.
//
//     box->addContent(new MGroupRow(name.name, name.email, QStringLiteral("ראשי"), true,
//                                [this, id] { open(id); }, logoTile));
class MGroupRow : public MHandButton
{
    Q_OBJECT

public:
    MGroupRow(const QString &title, const std::optional<QString> &sub, const std::optional<QString> &chip,
           bool chipGood, std::function<void()> action, QWidget *lead, QWidget *parent = nullptr);

    bool hasAction() const { return actionable; }
    MText *titleText() const { return head; }
    // Null without a subline (absent or empty) or without a chip.
    MText *subText() const { return line; }
    QWidget *chipView() const { return badge; }
    QWidget *chevron() const { return arrow; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool actionable;
    MText *head = nullptr;
    MText *line = nullptr;
    QWidget *badge = nullptr;
    QWidget *arrow = nullptr;
};
