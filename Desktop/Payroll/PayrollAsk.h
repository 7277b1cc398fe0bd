#pragma once

#include <QString>

#include <functional>

class QWidget;

// The payroll pages' confirmations: a question with two buttons, the first
// confirming, asked through MConfirm. Tests replace the hook.
namespace PayrollAsk {

struct Question
{
    QString message; // shown as given
    QString info;    // "" for none
    QString yes;     // the first button, already translated
    QString no;
};

// Shows the question over the asker and returns at once; `yes` runs when the
// first button is chosen, only while the asker is still there.
void confirm(QWidget *asker, const Question &q, std::function<void()> yes);

// Answers confirm() at once in place of the box when a test sets it, under the
// box's rule: nothing runs once the asker went (MConfirm::answerBy).
std::function<bool(QWidget *asker, const Question &q)> &hook();

} // namespace PayrollAsk
