#pragma once

#include <QList>
#include <QUuid>

#include <functional>

class QWidget;

// Tab and Shift-Tab between the editable text fields and the controls (buttons,
// links, switches, segments, radio rows, side-navigation rows, tabs, tables) of the
// program's windows, one region of the window after the other (see setRegion),
// each in reading order: row by row from the top, each row right to left in Hebrew and
// Arabic and left to right otherwise, wrapping at the ends. The order is worked
// out afresh on every press from the window's live widgets. A field may claim Tab
// for itself while it has the focus (Shift-Tab still moves back). Dialogs of the
// platform (file panels, message boxes) and presses with Ctrl, Alt or Meta are
// left alone; so is Tab with fewer than two fields outside a scope. A modal layer
// (a sheet, a dialog drawn in the window) is a scope: while one is shown, Tab and
// Shift-Tab go round its own fields only, from wherever the focus is, and never
// reach what lies behind it. Main thread only.
namespace MTabOrder {

// Installs the key watch (and the kit's focus ring and menu start) once per process. The watch
// also has Return and Enter press a focused button of the program's own that
// takes only Space (a plain QAbstractButton: a desk bar's small buttons, the
// filters, chips), as the kit's buttons do; Qt's own buttons are left alone.
void install();
// The field with this id takes Tab: a forward Tab runs next instead of moving.
void take(const QUuid &id, std::function<void()> next);
// Gives Tab back, only when the claim is still this id's.
void release(const QUuid &id);
// Makes a modal layer a scope of its own for Tab (for its life); a reader hears
// it as a modal dialog (KitAccess::markDialog).
void setScope(QWidget *layer);
// Makes a page a scope only for the focus inside it: Tab goes round the page's
// fields and buttons and never out to the navigation beside it, while Tab from
// outside the page is not drawn into it. A modal layer shown over it wins.
void setPageScope(QWidget *page);
// The scope Tab keeps to for a focused widget: the innermost modal scope around
// it, else the topmost modal scope shown in its window, else the page scope
// around it; none when there is none.
QWidget *scopeFor(QWidget *focus);
// Moves the focus from the field to the next (or previous) one; false when it
// cannot (no window, fewer than two fields, the field not among them).
bool move(QWidget *from, bool back);
// Marks a region of the window (the page, the side column, the top bar): Tab
// goes through every field of a region before the next, regions by rank
// (lowest first), then the fields outside any region in reading order.
void setRegion(QWidget *region, int rank);
// Makes the fields under `part` one stop of Tab, with those of every other part
// given the same `stop` (a list whose rows lie in two boxes): Tab reaches the one
// of them that has the focus, else the one marked current, else the first, and
// goes on past the others; the arrows move within it, as its owner makes them.
void setOneStop(QWidget *part, QObject *stop);
// Marks the field of a one stop that Tab reaches when none of it has the focus
// (the row of the page shown), or unmarks it.
void setCurrent(QWidget *field, bool current);
// Makes a widget that is neither a text field nor a button a control that Tab
// stops at (a table drawn by hand), while its focus policy takes Tab.
void setStop(QWidget *widget);
// Marks a group of a page (a card): its fields go one after the other, in their
// own reading order, at the group's place in the page's, so that two cards side
// by side are read card by card rather than row by row across both.
void setGroup(QWidget *group);
// The widgets in reading order, by where they stand in the window now.
QList<QWidget *> readingOrder(const QList<QWidget *> &views);
// The fields under a widget in Tab's order: its regions by rank, then the rest
// in reading order, where the content of a scroll view is one block ordered by
// where its fields stand in the content, so that scrolling does not change it;
// a one stop's fields are the one of them Tab reaches (setOneStop).
QList<QWidget *> order(QWidget *root);
// The editable text fields and controls under a widget, in the order of the widget
// tree (every field of a one stop among them).
QList<QWidget *> fields(QWidget *root);
// The handler of one Tab press: true when it was taken.
bool handleTab(QWidget *focus, bool shift, Qt::KeyboardModifiers modifiers);

} // namespace MTabOrder
