#pragma once

#include "Desktop/Components/MHandButton.h"

// A hand-cursor button that draws nothing of its own: its child views (an icon,
// a label) are its face. The buildings screens' small icon and text buttons.
class MPlainHand : public MHandButton
{
    Q_OBJECT

public:
    using MHandButton::MHandButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};
