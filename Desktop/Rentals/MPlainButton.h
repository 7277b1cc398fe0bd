#pragma once

#include "Desktop/Components/MHandButton.h"

// A hand-cursor button that draws nothing of its own: its children (a row's
// cells, a label) are its look, and its whole rectangle takes the click.
class MPlainButton : public MHandButton
{
    Q_OBJECT

public:
    using MHandButton::MHandButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};
