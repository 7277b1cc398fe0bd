#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The one way the program asks the user: a question box over the asker's window
// that runs no event loop of its own. The call returns at once; the answer comes
// later from the event loop, and only while the asker is still there: a page that
// goes while its question is open (a business switch, a sign-out) takes the box
// with it and hears nothing. Main thread only.
//
//     MConfirm::ask(this, QStringLiteral("לפתוח את הנעילה? …"), [this] { m->unlock(); });
namespace MConfirm {

// What the box shows, texts as shown (already translated): the message, the
// informative text ("" for none), the first button, which answers yes, and the
// second. A destructive first button is drawn as one, and the box then opens on
// the second, the one Return presses.
struct Question
{
    QString message;
    QString info;
    QString yes;
    QString no;
    bool destructive = false;
};

// Opens the box over the asker's window (the active one when the asker is no
// widget; the asker is never null); `answer` runs with true for the first button and false for the
// second (or the box closed), unless the asker went first.
void show(QObject *asker, const Question &q, std::function<void(bool yes)> answer);
// The same with the words `words` makes, made again whenever the interface's
// language changes while the box is open (which then reads in the new language's
// direction too).
void show(QObject *asker, std::function<Question()> words, std::function<void(bool yes)> answer);

// A test's answer in place of the box, under the box's rule: `yes` runs when the
// answer is yes and the asker is still there once it is given, so a test that
// takes the page away under its question (a business switch inside the answer)
// sees that nothing follows. Every hook that stands for a question goes through it.
void answerBy(QObject *asker, const std::function<bool()> &answer, const std::function<void()> &yes);

// A notice with one button ("אישור"), not tied to a page; `closed` runs once it
// is dismissed.
void tell(const QString &text, std::function<void()> closed);

// The two-button confirmation of the settings pages: the translated message (and
// informative text, when given) with "אישור" first and "ביטול" second; `yes`
// runs only for the first. Tests set hook() to answer at once without a window
// (through answerBy(): an asker gone by then hears nothing).
using Hook = std::function<bool(QWidget *asker, const QString &message, const QString &info)>;
Hook &hook();
void ask(QWidget *asker, const QString &message, const QString &info, std::function<void()> yes);
void ask(QWidget *asker, const QString &message, std::function<void()> yes);

} // namespace MConfirm
