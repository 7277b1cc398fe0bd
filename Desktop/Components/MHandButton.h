#pragma once

#include <QAbstractButton>

#include <functional>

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

    void setAction(std::function<void()> action);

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
