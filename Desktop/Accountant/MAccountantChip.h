#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

// A month chip of the accountant's bar, 24 high, 11 in from both ends: the title
// as given (never translated), 12 px, in a capsule. Chosen: white, bolder, on
// green (on blue for the older-months label, which also shows a chevron, and for
// the year-end page's years);
// otherwise on the raised fill in the secondary colour, blue while hovered. It
// keeps its natural size. A reader hears a month or a year as a radio button,
// checked while chosen (pressed again it stays so), and the older-months label as
// a pop-up choice, named by what it chooses, whose value is the older month chosen.
class MAccountantChip : public MHandButton
{
    Q_OBJECT

public:
    enum class Look { month, older, year };

    MAccountantChip(const QString &title, bool on, Look look, std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return shown; }
    bool on() const { return chosen; }
    QColor inkColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    Speaks speaks() const override { return look == Look::older ? Speaks::comboBox : Speaks::radioButton; }
    bool spokenOn() const override { return chosen; }
    QString spokenValue() const override { return look == Look::older && chosen ? shown : QString(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shown;
    bool chosen;
    Look look;
};
