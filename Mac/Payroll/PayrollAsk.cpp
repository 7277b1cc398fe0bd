/*
 * Asks a yes-or-no question through a replaceable function, which confirm() looks up on each call,
 * so a new hook applies from the next question on.
 */
#include "Mac/Payroll/PayrollAsk.h"

#include <QMessageBox>
#include <QPushButton>

namespace PayrollAsk {

std::function<bool(QWidget *, const Question &)> &hook()
{
    static std::function<bool(QWidget *, const Question &)> shown = [](QWidget *parent, const Question &q) {
        QMessageBox box(parent);
        box.setText(q.message);
        if (!q.info.isEmpty())
            box.setInformativeText(q.info);
        QPushButton *yes = box.addButton(q.yes, QMessageBox::AcceptRole);
        box.addButton(q.no, QMessageBox::RejectRole);
        box.setDefaultButton(yes);
        box.exec();
        // Escape or closing the box counts as the reject button, so only the first button gives
        // true; as the default button, it also answers to Enter.
        return box.clickedButton() == yes;
    };
    return shown;
}

bool confirm(QWidget *parent, const Question &q)
{
    return hook()(parent, q);
}

} // namespace PayrollAsk
