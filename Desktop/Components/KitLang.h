#pragma once

#include <QStringList>

#include <functional>

class QLineEdit;
class QString;
class QWidget;

// Texts a widget hands to Qt once rather than translating them as it paints: the
// name and description a reader hears, a tool tip, a placeholder, and whatever a
// page puts together of translated words as it is made (a count, a composed
// label). Each is given here from its Hebrew source and given again, in the new
// language, whenever the interface's language changes under the widget (the
// LanguageChange a widget passes on to its children), so a page already open
// follows a switch without being made again, and keeps what it holds.
//
//     Kit::speak(close, QStringLiteral("סגירה"));
//     Kit::tip(button, QStringLiteral("לשונית חדשה ({0})"), {Kit::keysText(keys)});
//     Kit::followLang(count, [count, n] { count->setText(I18n::plural(n, QStringLiteral("{0} לקוח"), QStringLiteral("{0} לקוחות"))); });
//
// Giving the same part of a widget again replaces what it follows; a part the
// widget was given since by other means (its own words, the server's) is left
// as it is and no longer followed.
namespace Kit {

// The accessible name: I18n::t(source, args).
void speak(QWidget *widget, const QString &source, const QStringList &args = {});
// The accessible description.
void describe(QWidget *widget, const QString &source, const QStringList &args = {});
// The tool tip.
void tip(QWidget *widget, const QString &source, const QStringList &args = {});
// The placeholder of a line edit.
void placeholder(QLineEdit *edit, const QString &source, const QStringList &args = {});

// Runs `compose` now and again at every change of the language under `owner`;
// one composition per owner: a later call for the same owner replaces it (a
// page that shows a new count gives the new one). `compose` lives as long as
// `owner` does, so it may use what `owner` holds.
void followLang(QWidget *owner, std::function<void()> compose);

// Runs `again` after each change of the language under `owner`, once the change
// has reached every widget and the event loop turns (not now): for a page whose
// drawing from its state (a redraw that keeps its picks, scroll and typed words)
// puts its counts and composed labels together again. One per owner, as above.
void redoOnLang(QWidget *owner, std::function<void()> again);

} // namespace Kit
