/*
 * Fills the page from two sources through one function, take(): a remembered answer at
 * construction and the server's answer in loadTask(). Two guards order them: answered keeps the
 * remembered list from replacing a loaded one, and gen lets only the newest load write.
 */
#include "Core/ui/bank/PaymentsModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"

#include <algorithm>

PaymentsModel::PaymentsModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    // A small remembered list is in place before this returns; a large one is
    // parsed and decoded in the pool and shown when it comes, unless a load's
    // answer came first.
    tasks.start([this]() -> Task<void> {
        auto recalling = apiOf<ExpensesApi>(this->app).recall([](ExpensesApi &a) { return a.payments(); });
        const auto list = co_await std::move(recalling);
        // Both levels are tested because list is dereferenced twice.
        if (list && *list && !answered && !Async::isCancelled())
            take(**list);
    });
}

PaymentsModel::~PaymentsModel() = default;

void PaymentsModel::take(const PaymentsList &list)
{
    // rows_ has no value until the first take(), so an empty list means the answer held no
    // payments.
    assignChanged(*this, rows_, std::optional<QList<PaymentRow>>(list.rows), &PaymentsModel::rowsChanged);
    assignChanged(*this, total_, list.total, &PaymentsModel::totalChanged);
    assignChanged(*this, top_, list.topMethod, &PaymentsModel::topChanged);
}

void PaymentsModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &PaymentsModel::errorChanged);
}

void PaymentsModel::load()
{
    // If a second load starts while the first waits, gen is 2 and the first, with mine 1, drops
    // its answer and its error.
    const qint64 mine = ++gen;
    tasks.start([this, mine]() { return loadTask(mine); });
}

Task<void> PaymentsModel::loadTask(qint64 mine)
{
    setError(std::nullopt);
    try {
        auto reading = apiOf<ExpensesApi>(app).payments();
        const std::shared_ptr<const PaymentsList> list = co_await std::move(reading);
        if (mine == gen && list) {
            answered = true;
            take(*list);
        }
    } catch (const ApiException &e) {
        if (mine == gen)
            setError(userMessage(e));
    }
}

QList<Supplier> supplierOrder(const QList<Supplier> &suppliers)
{
    QList<Supplier> sorted = suppliers;
    // The strict comparison treats equal nets as ties, which stable_sort leaves in place.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Supplier &a, const Supplier &b) { return a.net > b.net; });
    return sorted;
}
