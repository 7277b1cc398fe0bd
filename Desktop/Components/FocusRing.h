#pragma once

class QWidget;

// The kit's focus ring: a rounded outline in the focus blue around the control
// that the keyboard (Tab, Shift-Tab) moved the focus to. Text fields draw their
// own focused border and get none; a click that gives focus shows none either.
// Against its container's edge the ring stays whole, inside the container there.
// One ring for the whole program follows the focus; it takes no clicks.
namespace FocusRing {

// Installs the focus watch once per process (main thread).
void install();
// The control the ring stands around now, or nullptr (for tests).
QWidget *target();
// The ring itself while it is shown, or nullptr (for tests).
QWidget *ring();

} // namespace FocusRing
