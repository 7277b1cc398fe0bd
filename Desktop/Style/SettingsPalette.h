#pragma once

#include "Desktop/Style/Color.h"

#include <array>

// The settings pages' own colours, beside the shared palette (W::c()) and made
// in the same file, once: the tax-authority page's notes and the permission
// sheet's avatar gradients (top and bottom of each of the four).
struct SettingsPalette
{
    const Color noteFill;     // the warning note
    const Color noteCritFill; // the error note
    const std::array<Color, 4> avatarTop;
    const std::array<Color, 4> avatarBottom;
};

namespace W {
const SettingsPalette &settings();
} // namespace W
