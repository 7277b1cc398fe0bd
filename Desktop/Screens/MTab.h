#pragma once

#include "Desktop/Screens/MScreen.h"

#include <QList>
#include <QUuid>

// One tab of the main window: its back stack (the last route is the one shown)
// and its forward list (the last route is the one forward() restores first).
// Equal when all three fields are.
struct MTab
{
    QUuid id;
    QList<MScreen> stack;
    QList<MScreen> ahead;

    // The route the tab shows; home stands in for an empty stack.
    MScreen top() const { return stack.isEmpty() ? MScreen() : stack.last(); }

    friend bool operator==(const MTab &, const MTab &) = default;
};
