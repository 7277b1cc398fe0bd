#pragma once

// A menu opened from the keyboard (Space or Return on the button that opens it, the
// menu key on a row) starts on its first item that works, which a reader is told as
// the focus; one opened by a click starts on none, as a desktop menu does. Whether
// the keyboard or the pointer opened it is the user's last press before it shows.
namespace MenuStart {

// Installs the watch once per process (main thread).
void install();

} // namespace MenuStart
