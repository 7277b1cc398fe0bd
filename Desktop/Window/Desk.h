#pragma once

// Where the window's own buttons (close, minimise, zoom) stand relative to the
// shell. The desktop's window frame stays here, so the buttons sit in the frame,
// above the content: the bars leave no room for them.
namespace Desk {

// Whether the window buttons sit on the same side as the side column: the
// system's layout direction (left to right without an application object) agrees
// with the interface's (right to left for "he" and "ar").
bool lightsOnSide();

// Whether the window buttons lie over the shell's content. Never with the
// desktop's own frame.
bool buttonsInContent();

// The top bar's room at its trailing end: 92 when buttons over the content sit at
// that end, else 12.
int topBarTrailing();

} // namespace Desk
