/*
 * Runs the switch it is handed and turns the outcome into at most one toast and a closing
 * callback; what the write throws is caught here.
 */
#include "Core/ui/market/AddonSwitch.h"

#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"

namespace AddonSwitch {

Task<void> run(AppModel &app, std::function<Task<void>()> write, QString toast, std::function<void(bool done)> ended)
{
    AppModel *model = &app;
    bool done = false;
    try {
        auto switching = write();
        co_await std::move(switching);
        done = true;
    } catch (...) {
        if (const auto text = userMessage(std::current_exception(), QStringLiteral("לא נשמר. אפשר לנסות שוב.")))
            model->toast(*text);
    }
    // done is set only after the await returns, so a failed write cannot reach this toast.
    if (done && !toast.isEmpty())
        model->toast(toast);
    if (ended)
        ended(done);
}

} // namespace AddonSwitch
