#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

// A selectable capsule (the add-ons' categories, a lease's choices): the
// translated title 14 in from each side, 32 high; on: white semibold text on the
// focus blue; off: regular text in the primary colour on the field grey. A click
// runs the action; the caller sets the new state. One choice of its row: a reader
// hears a radio button, checked while it is on, and is told when that changes.
class MChoiceChip : public MHandButton
{
    Q_OBJECT

public:
    MChoiceChip(QString title, bool on, std::function<void()> action, QWidget *parent = nullptr);

    bool on() const { return isOn; }
    void setOn(bool on);
    QString title() const { return caption; }

    QSize sizeHint() const override;
    QFont titleFont() const;
    QColor fillColor() const;
    QColor textColor() const;
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return isOn; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption;
    bool isOn;
};

// A chip of the editor's cards (the view-kit spelling of the call).
MChoiceChip *chip(const QString &title, bool on, std::function<void()> action, QWidget *parent = nullptr);
