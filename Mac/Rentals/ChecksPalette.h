#pragma once

#include "Mac/Color.h"

// The tenant cheque and charge sheets' own colours, beside the shared palette
// (W::c()) and made in the same file, once: the photo squares' tiles and fill, the
// icon of an attached bill, a chosen charge chip.
struct ChecksPalette
{
    const Color tileBlue;
    const Color tileGreen;
    const Color square;
    const Color fileIcon;
    const Color chipOn;
};

namespace W {
const ChecksPalette &checks();
} // namespace W
