#pragma once

// One keyboard move sent from a search field to the list under it: n grows on
// every key press (so two presses of one key are two values); step is +1 (next
// row), -1 (previous row) or 0 (open the highlighted row).
struct NavMove
{
    int n = 0;
    int step = 0;

    friend bool operator==(const NavMove &, const NavMove &) = default;
};
