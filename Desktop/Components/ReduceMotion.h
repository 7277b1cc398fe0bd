#pragma once

#include <optional>

// Whether the desktop asks for less motion: the GNOME setting "enable-animations"
// off, read once through the settings portal on first use. Every animation that
// moves things across the screen reads it here; tests decide it with force().
namespace ReduceMotion {

bool on();
// A test's answer in place of the desktop's; nothing gives the desktop back.
void force(std::optional<bool> forced);

} // namespace ReduceMotion
