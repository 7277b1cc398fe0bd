#pragma once

#include <QString>

class QKeySequence;
class QLayout;

// Reading-direction helpers of the view kit beside Kit.h: what Qt does not turn
// with the direction by itself.
namespace Kit {

// Sets a layout's margins from its leading and trailing sides: a layout's own
// margins stay on the sides they are given when the direction turns.
void setLogicalMargins(QLayout *layout, int leading, int top, int trailing, int bottom, bool rtl);

// A key combination as the user reads it ("Ctrl+[", "Ctrl+Shift+Tab"): in the
// system's words, never Qt's own key names, and isolated left to right so that a
// right-to-left line does not reorder it ("[+Ctrl").
QString keysText(const QKeySequence &keys);

} // namespace Kit
