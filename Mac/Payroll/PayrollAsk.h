#pragma once

#include <QString>

#include <functional>

class QWidget;

// The payroll pages' confirmations: a modal question with two buttons, the first
// confirming. Tests replace the hook.
namespace PayrollAsk {

struct Question
{
    QString message; // shown as given
    QString info;    // "" for none
    QString yes;     // the first button, already translated
    QString no;
};

// Shows the question over parent; true when the first button was chosen.
bool confirm(QWidget *parent, const Question &q);

// What confirm() runs; the modal box unless a test set another.
std::function<bool(QWidget *parent, const Question &q)> &hook();

} // namespace PayrollAsk
