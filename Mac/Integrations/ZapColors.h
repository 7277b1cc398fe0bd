#pragma once

#include "Mac/Color.h"

// The automation page's own colour, apart from the shared palette: Make's purple
// behind its letter tile (Zapier's orange is the palette's markZapInk). Made in
// Mac/Palette.cpp with the rest.
namespace W {
const Color &makeTile();
} // namespace W
