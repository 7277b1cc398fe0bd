/*
 * Runs the two registry lookups of the new-client form as named tasks, "name" and "tax", so that a
 * new one replaces only its own kind. Both go through registry(), which turns a failure into an
 * empty list, and both report by signal. A cancelled lookup leaves by exception before it emits.
 */
#include "Core/ui/clients/NewClientModel.h"

#include "Core/Clock.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

#include <chrono>

NewClientModel::NewClientModel(AppModel &app) : app(app) {}

NewClientModel::~NewClientModel() = default;

void NewClientModel::suggest(NewClientFields form, bool focused, QString pickedName)
{
    // The form is captured by value because the task still reads it after the wait, when the
    // caller's copy may be gone.
    tasks.start("name", [this, form, focused, pickedName] { return suggestTask(form, focused, pickedName); });
}

void NewClientModel::lookNumber(NewClientFields form)
{
    tasks.start("tax", [this, form] { return numberTask(form); });
}

void NewClientModel::cancel()
{
    tasks.cancelAll();
}

Task<QList<RegistryHit>> NewClientModel::registry(QString query)
{
    try {
        auto asking = apiOf<ClientsApi>(app).registry(query);
        QList<RegistryHit> answer = co_await std::move(asking);
        co_return answer;
    } catch (const CancelledError &) {
        // Caught ahead of the general handler, which would otherwise turn a cancellation into an
        // empty answer.
        throw;
    } catch (...) {
        co_return QList<RegistryHit>(); // no registry: nothing to propose
    }
}

Task<void> NewClientModel::suggestTask(NewClientFields form, bool focused, QString pickedName)
{
    if (!NewClient::nameSearchable(form, focused, pickedName)) {
        // Answered without the wait, so that earlier proposals do not linger.
        Q_EMIT hitsFound({});
        co_return;
    }
    // Typing again during this wait cancels the task here, before any request is sent.
    co_await Async::sleep(std::chrono::milliseconds(SEARCH_WAIT_MS));
    Async::checkCancelled();
    auto asking = registry(NewClient::trimmed(form.name));
    const QList<RegistryHit> answer = co_await std::move(asking);
    Async::checkCancelled(); // a newer typing took over
    Q_EMIT hitsFound(answer.mid(0, MAX_HITS));
}

Task<void> NewClientModel::numberTask(NewClientFields form)
{
    const std::optional<QString> digits = NewClient::lookupDigits(form);
    if (!digits) {
        Q_EMIT numberFound(std::nullopt);
        co_return;
    }
    // No wait is needed here: a request goes out only once nine digits are there.
    auto asking = registry(*digits);
    const QList<RegistryHit> answer = co_await std::move(asking);
    Async::checkCancelled(); // a newer number took over
    Q_EMIT numberFound(answer.isEmpty() ? std::nullopt : std::optional<RegistryHit>(answer.first()));
}
