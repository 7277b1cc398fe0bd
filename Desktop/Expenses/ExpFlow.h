#pragma once

#include "Desktop/Components/MChipsFlow.h"

// The wrapping layout of the expense pieces (the pages sheet's tiles, the ideas
// strip's chips) is the kit's one: rows from the top-leading corner, each child at
// its ideal size, rows hanging from their top.
using ExpFlow = MChipsFlow;
