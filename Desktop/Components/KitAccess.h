#pragma once

#include <functional>

class QAccessibleInterface;
class QObject;
class QString;
class QAccessibleEvent;
class QWidget;

// What assistive technology reads of the kit's own widgets: a painted text is
// static text with its words, a hand button speaks through MHandButton's spoken
// role, name, value and state (the words it shows beyond a name given to it as its
// description), and a modal layer is a dialog named by its title.
// A pop-up choice (a hand button that speaks as a combo box) also gives the value
// it shows as its text, which the platform's bridge carries where a value text
// alone does not reach, and its show-menu action opens it as a click does. A menu
// item whose text carries its keys after a tab (the program's menus) is named by
// the words before the tab, the keys told as its key binding.
namespace KitAccess {

// Installs the interface factory once per process.
void install();
// What a painted figure or label of a class shows now (its words in the
// interface's language): a reader hears it as static text, and a row or button
// it lies in says it with the rest of its words (shownWords). Registered once
// per class, by the class's name.
using Words = QString (*)(const QWidget *);
void speakAs(const char *className, Words words);
QAccessibleInterface *factory(const QString &className, QObject *object);
// A button of a class (and its subclasses) that opens a menu of choices and shows
// the one made in its own words (a desk bar's filter): a reader hears a pop-up
// choice named by the button's accessible name (what it chooses) whose value,
// given as its text too, is what `value` says it shows now, and whose show-menu
// action clicks it. Registered once per class, by the class's name.
void speakAsChoice(const char *className, Words value);
// Marks the widget a modal layer covers (see MScrimLayer).
void markHost(QWidget *host);
// Marks a modal layer drawn in the window: a reader finds a modal dialog named
// by its title (a scrim layer's spokenTitle(), else the layer's accessible name,
// else its first text), and nothing else of the widget it covers while it shows.
void markDialog(QWidget *layer);
// Marks a message a reader is to be told of as it comes, without moving there
// (an error box's text, a form's error line, the transient message at the
// window's bottom): a reader finds a notification of its words (a painted
// text's, else its accessible name), which it speaks when the message shows, as
// it does a web page's alert.
void markMessage(QWidget *message);
// Tells a reader that a message already showing now says other words, as its
// showing would.
void announceMessage(QWidget *message);
// Marks a widget whose rows (list items) make a list, named by the Hebrew
// source text, translated when a reader asks.
void markList(QWidget *list, const QString &name);
// Marks a strip whose buttons are page tabs: a reader finds a tab list around
// them, named as markList's.
void markTabList(QWidget *strip, const QString &name);
// A piece of a row hidden only while something covers it (the hover bar's
// buttons): its words still belong to the row's name (shownWords).
void setCovered(QWidget *piece, bool covered);
// The words the kit texts and painted figures under a widget show (and a painted
// piece's own accessible name), in tree order, skipping those of
// the buttons inside it (a row's own buttons speak for themselves) and of hidden
// widgets, unless a cover hides them (setCovered).
QString shownWords(const QWidget *root);
// Tells a reader that the widget's checked or selected state changed.
void announceState(QWidget *widget, bool checked);
// Tells a reader that what the widget opens and closes (a folding card's body)
// opened or closed: its expanded and collapsed states changed.
void announceExpanded(QWidget *widget);
// Tells a reader that the value a pop-up choice shows changed.
void announceValue(QWidget *widget, const QString &value);
// Tells a reader that a painted text or figure now shows other words (a total
// as lines are typed, a card's amount read again), and the button that says it
// with its other words: a reader resting on either hears the new words.
void announceWords(QWidget *widget);
// Where the kit's announcements go besides a reader's bridge: a test listens
// here, where no bridge runs (unset: nowhere else).
std::function<void(QAccessibleEvent *)> &listener();
// Whether an announcement has anyone to hear it (a reader's bridge, or the
// listener), and telling one to both.
bool heard();
void tell(QAccessibleEvent *event);

} // namespace KitAccess
