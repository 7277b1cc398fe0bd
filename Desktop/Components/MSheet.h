#pragma once

#include "Desktop/Components/MScrimLayer.h"

#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

class MHandButton;
class MText;

// The in-window modal panel. It covers the layer it is given (following its size)
// with a 50 % black scrim and centres a panel exactly `width` wide: a title bar
// (the translated title, an optional extra, the close button), a rule, the body
// in a scroll view and, when actions are given, another rule and the actions.
//
// The body is as high as its content up to avail − 250 with actions (avail − 150
// without), that limit kept within 120…640; avail is the layer's height, 860 until
// the first layout. The close button, Escape and a click on the scrim all call
// onClose (and nothing else in the sheet does); the caller then removes the sheet.
// The focus opens on the first control of the body or the actions, never on the
// close button; setPrimary() names the action Return presses (see MScrimLayer).
//
// The panel stands centred until the user first presses a button or a key in it;
// from then on its top edge stays where it was while the body grows or shrinks (a
// choice that shows more fields), so what lies under the pointer does not move,
// unless the panel would run past the layer's bottom, when it rises just enough.
// A new size of the layer centres it again.
class MSheet : public MScrimLayer
{
    Q_OBJECT

public:
    MSheet(const QString &title, qreal width, std::function<void()> onClose, QWidget *layer);

    void setTitleExtra(QWidget *extra);
    // The footer of actions; none means no footer and no second rule. `primary`,
    // a button of the footer, is the action Return presses (setPrimary).
    void setActions(QWidget *actions, MHandButton *primary = nullptr);
    bool hasActions() const { return footer != nullptr; }
    // The body's content, stacked at the leading edge without spacing.
    void addContent(QWidget *content);
    QVBoxLayout *contentLayout() const { return bodyBox; }

    qreal avail() const { return layerHeight; }
    // The most the body may take now.
    qreal bodyMaxHeight() const;
    // The number of rules drawn (1 without actions, 2 with).
    int ruleCount() const;

    QScrollArea *scroll() const { return scroller; }
    MHandButton *closeButton() const { return closer; }
    MText *titleText() const { return head; }

    // The top edge the panel keeps, once the user has worked in it.
    std::optional<int> keptTop() const { return pinnedTop; }

    // A reader hears the sheet as a dialog named by its title.
    QString spokenTitle() const override;

protected:
    void follow() override;
    void fit() override;
    bool openingSkips(const QWidget *control) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qreal panelWidth;
    qreal layerHeight = 860;
    QWidget *card;
    QVBoxLayout *cardBox;
    QWidget *titleRow;
    MText *head;
    QWidget *extraSlot = nullptr;
    MHandButton *closer;
    QScrollArea *scroller;
    QWidget *bodyWidget;
    QVBoxLayout *bodyBox;
    QWidget *secondRule = nullptr;
    QWidget *footer = nullptr;
    std::optional<int> pinnedTop;
};
