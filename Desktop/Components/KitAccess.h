#pragma once

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

// What assistive technology reads of the kit's own widgets: a painted text is
// static text with its words, a hand button speaks through MHandButton's spoken
// role, name, value and state, and a modal layer is a dialog named by its title.
namespace KitAccess {

// Installs the interface factory once per process.
void install();
QAccessibleInterface *factory(const QString &className, QObject *object);
// Marks the widget a modal layer covers (see MScrimLayer).
void markHost(QWidget *host);
// Marks a modal layer drawn in the window: a reader finds a modal dialog named
// by its title (a scrim layer's spokenTitle(), else the layer's accessible name,
// else its first text), and nothing else of the widget it covers while it shows.
void markDialog(QWidget *layer);
// Marks a widget whose rows (list items) make a list, named by the Hebrew
// source text, translated when a reader asks.
void markList(QWidget *list, const QString &name);
// The words the kit texts under a widget show, in tree order, skipping those of
// the buttons inside it (a row's own buttons speak for themselves).
QString shownWords(const QWidget *root);
// Tells a reader that the widget's checked or selected state changed.
void announceState(QWidget *widget, bool checked);
// Tells a reader that the value a pop-up choice shows changed.
void announceValue(QWidget *widget, const QString &value);

} // namespace KitAccess
