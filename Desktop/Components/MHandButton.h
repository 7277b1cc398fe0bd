#pragma once

#include <QAbstractButton>

#include <functional>
#include <optional>

// The clickable base of the kit's buttons: no pressed look, the whole rectangle
// takes clicks, the pointing hand while enabled, and a hover flag that starts
// false and follows the pointer (also while the button is disabled, so that a
// busy button still lights up). A click runs the action, if any, and emits
// clicked(). Tab reaches it (a click leaves the focus where it was), the kit's
// focus ring shows around it, and Space, Return and Enter click it.
class MHandButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MHandButton(QWidget *parent = nullptr);

    bool hovered() const { return hoverFlag; }

    // What a screen reader is told the button is (KitAccess speaks for it).
    enum class Speaks : quint8 { button, pageTab, listItem, comboBox, checkBox, radioButton };
    virtual Speaks speaks() const { return Speaks::button; }
    // The name a reader says: the accessible name when one is set, else the
    // button's text, else the words it shows (its kit texts, in the interface's
    // language), else its tooltip.
    virtual QString spokenName() const;
    // The value a pop-up choice or a date field shows; empty for the others.
    virtual QString spokenValue() const { return {}; }
    // The chosen tab or page, the switch turned on, the choice made of a group.
    virtual bool spokenOn() const { return false; }
    // Whether what the button opens and closes is open; none for a button that
    // opens and closes nothing.
    virtual std::optional<bool> spokenExpanded() const { return std::nullopt; }
    // Whether pressing it destroys or undoes something for good (drawn in the
    // danger look): a sheet's opening focus passes over such a button, so that
    // Return or Space on a sheet just opened never presses it.
    virtual bool destroys() const { return false; }

    void setAction(std::function<void()> action);

    // Sets the hover flag as the pointer stands now, over `under` (the widget under
    // it, none when it is over no widget of the program): for a button moved under
    // a pointer that stayed put (a page scrolled), which no pointer event tells.
    void followPointer(const QWidget *under);

Q_SIGNALS:
    void hoverChanged(bool hovered);

protected:
    bool hitButton(const QPoint &pos) const override;
    bool event(QEvent *event) override;
    // Runs after the flag changed; the default repaints.
    virtual void hoverUpdated(bool hovered);

private:
    void setHover(bool on);

    bool hoverFlag = false;
    std::function<void()> run;
};
