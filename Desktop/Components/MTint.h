#pragma once

#include "Desktop/Style/Color.h"

// The accent pairs of the settings-style boxes (MGroupBox): a tint (the header icon,
// a coloured button's text) and its wash (the soft tile behind it). Each pair is
// made once, on first use. The tints are fixed colours, the same in both
// appearances, except red, which is the palette's danger red.
struct MTintPair
{
    Color tint;
    Color wash;
};

namespace MTint {
const MTintPair &green();
const MTintPair &blue();
const MTintPair &amber();
const MTintPair &violet();
const MTintPair &red();
} // namespace MTint
