/*
 * Puts a payroll question to the hook if one is set, otherwise to the MConfirm box; a refusal
 * calls nothing back.
 */
#include "Desktop/Payroll/PayrollAsk.h"

#include "Desktop/Components/MConfirm.h"

#include <QWidget>

namespace PayrollAsk {

std::function<bool(QWidget *, const Question &)> &hook()
{
    // One function for the whole process: what is assigned through the reference stays until it is
    // replaced or emptied.
    static std::function<bool(QWidget *, const Question &)> answer;
    return answer;
}

void confirm(QWidget *asker, const Question &q, std::function<void()> yes)
{
    if (hook()) {
        MConfirm::answerBy(asker, [&] { return hook()(asker, q); }, yes);
        return;
    }
    MConfirm::show(asker, MConfirm::Question{q.message, q.info, q.yes, q.no}, [yes = std::move(yes)](bool chosen) {
        if (chosen && yes)
            yes();
    });
}

} // namespace PayrollAsk
