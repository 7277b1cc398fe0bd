#include "Core/ui/expenses/ExpFinishRead.h"

#include "Core/Clock.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/AppModel.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/ModelApi.h"

#include <chrono>

namespace {

Task<void> finishRead(AppModel *app, QString upload)
{
    for (int pass = 0; pass < EXP_FINISH_PASSES; ++pass) {
        bool more = false;
        try {
            auto reading = apiOf<ExpensesApi>(*app).readMore(upload);
            const ReceiptFile file = co_await std::move(reading);
            more = file.more;
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            break; // the lists show what the server has read so far
        }
        if (!more)
            break;
        auto pause = Async::sleep(std::chrono::milliseconds(EXP_FINISH_PAUSE_MS));
        co_await std::move(pause);
    }
    // The pages read on the server are the saved expense's: its lists read again.
    AppChanges::of(*app).announce(ApiChange::on({ApiRoot::EXPENSES}));
}

} // namespace

void expFinishRead(AppModel &app, const QString &upload)
{
    if (upload.isEmpty())
        return;
    AppModel *model = &app;
    app.detached([model, upload] { return finishRead(model, upload); });
}
