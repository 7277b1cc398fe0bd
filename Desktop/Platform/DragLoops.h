#pragma once

// The drags of the program, held to the rule its menus and panels keep: the loop
// ends with its page, and the page stays until the loop has returned.
//
// A drag runs a loop of Qt's (QDrag::exec) until the user drops or gives up,
// whoever started it: a widget of ours (the bank backup window's bookmark) or one
// of Qt's own (a file of the open panel's list, a field's selected text). The
// program goes on inside that loop: a widget link, a server's answer or a timer
// may take a page apart there, and what the page lets go of with deleteLater()
// (as every page, sheet and panel goes) would be deleted inside the loop, under
// the drag that still reads it and the press or move handler that started it.
//
// Once watching, an object whose deferred deletion comes while a drag started
// from it, or from a widget under it, is on the stack is kept instead: the drag
// is cancelled (its loop returns once control is back in it), and the object is
// deleted once the drag's loop, and the handler of the user's press or move that
// started it, have returned. Nothing else of it changes meanwhile (Kit::dispose
// and the file panels hide what they let go). An object deleted at once (delete)
// is not covered: a page is never deleted so.
//
//     DragLoops::watch(); // once, before the first window takes input
//     ...
//     Kit::dispose(page); // inside a drag from the page: deleted after the drag
namespace DragLoops {

// Starts watching, for the life of the application; later calls do nothing. The
// root view and the file panels call it as they are made, before any drag.
void watch();

} // namespace DragLoops
