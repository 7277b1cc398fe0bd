#pragma once

#include "Desktop/Components/MHandButton.h"

namespace Kit {
class Fade;
}

// The on/off switch: a 44 × 24 capsule, brand green when on and grey when off, with
// a white 20 knob (2 from every side) at the trailing end when on and the leading
// end when off, by the interface language: in Hebrew or Arabic an on switch has
// its knob at the left. Knob and colour ease over 0.15 s. A click flips isOn.
class MSwitch : public MHandButton
{
    Q_OBJECT

public:
    explicit MSwitch(bool on = false, QWidget *parent = nullptr);
    ~MSwitch() override;

    bool isOn() const { return flag; }
    void setOn(bool on);

    // Where the knob is drawn once any easing has ended, and the track colour then.
    QRectF knobRect() const;
    QColor trackColor() const;

    QSize sizeHint() const override;

    // A reader hears a check box, checked while on, named by the name given or
    // else by the texts of the row it stands in.
    Speaks speaks() const override { return Speaks::checkBox; }
    QString spokenName() const override;
    bool spokenOn() const override { return flag; }

Q_SIGNALS:
    void onChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF knobAt(qreal t) const;

    bool flag;
    Kit::Fade *fade;
};
