#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

// One scope of the key creation form: an 18-point tick box (filled in the accent
// with a white check when ticked, an empty outlined square otherwise), then the
// scope's title in semibold over its description. A click anywhere runs the
// action; the caller sets the new state. A reader hears a check box, checked as
// the tick is drawn, and is told when that changes.
class MScopeRow : public MHandButton
{
    Q_OBJECT

public:
    MScopeRow(const QString &title, const QString &desc, bool ticked, std::function<void()> action,
              QWidget *parent = nullptr);

    bool ticked() const { return on; }
    void setTicked(bool ticked);
    Speaks speaks() const override { return Speaks::checkBox; }
    bool spokenOn() const override { return on; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool on;
};
