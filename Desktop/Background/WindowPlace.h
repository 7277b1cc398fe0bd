#pragma once

#include <QString>

// The places of the main window that the tray panel, the notifications and the
// widget links lead to. The window's router carries them out (Background's
// navigator); `newExpense` and `newPhoto` open the expenses screen with a new
// expense, typed or from a photo.
enum class WindowPlace { home, due, docs, doc, wclient, expenses, newExpense, newPhoto, received, folder };
