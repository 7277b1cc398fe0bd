/*
 * Wraps the support requests as free functions without state of their own, differing in how they
 * fail: staff() and chat() let the error through, while publicLink() and rereadMe() swallow it.
 * chatFailure() sorts an error from chat() afterwards.
 */
#include "Core/ui/support/SupportReads.h"

#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/SupportApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/ModelApi.h"

namespace SupportReads {

std::optional<bool> rememberedStaff(AppModel &app)
{
    return apiOf<SupportApi>(app).peek([](SupportApi &a) { return a.isStaff(); });
}

Task<bool> staff(AppModel &app)
{
    auto call = apiOf<SupportApi>(app).isStaff();
    const bool answer = co_await std::move(call);
    co_return answer;
}

Task<QString> publicLink(AppModel &app)
{
    QString got;
    try {
        auto call = apiOf<ExpensesApi>(app).publicSupportLink(app.lang());
        got = co_await std::move(call);
    } catch (...) {
        got.clear();
    }
    co_return got;
}

Task<SupportWa> chat(AppModel &app)
{
    auto call = apiOf<ExpensesApi>(app).supportWa();
    SupportWa answer = co_await std::move(call);
    co_return answer;
}

Task<void> rereadMe(QPointer<AppModel> app)
{
    // Tested here and again after the await, because the model can go before the task begins or
    // while the request runs.
    if (!app)
        co_return;
    try {
        auto call = apiOf<AccountApi>(*app).me();
        Me user = co_await std::move(call);
        if (app)
            AppModelWrites(*app).setMe(std::move(user));
    } catch (...) {
        // A failed check waits for the next one.
    }
}

std::optional<QString> chatFailure(std::exception_ptr failure)
{
    try {
        // Rethrowing is how the type behind an exception_ptr is found. The pointer must not be
        // null, which holds when it was taken inside a catch block.
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return userMessage(e);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace SupportReads
