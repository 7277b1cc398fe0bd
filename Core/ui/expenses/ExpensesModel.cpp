#include "Core/ui/expenses/ExpensesModel.h"

#include "Core/Assign.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpensesStore.h"

#include <algorithm>
#include <utility>

namespace {

using ExpensesAnswer = std::pair<QList<Expense>, ExpenseTotals>;
using ShownAnswer = std::pair<ExpensesAnswer, ExpShownRows>;

// A period's read, with the rows `view` shows of it worked out where it is decoded.
Task<ShownAnswer> shownRead(ExpensesApi &api, std::optional<LocalDate> from, std::optional<LocalDate> to,
                            std::optional<ExpYearView> view)
{
    return api.expensesWith(from, to, [view = std::move(view)](const ExpensesAnswer &answer) {
        return ExpShownRows::of(answer.first, view);
    });
}

} // namespace

ExpensesModel::ExpensesModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    ExpensesStore &store = AppStores::of(app).feature<ExpensesStore>();
    connect(&store, &ExpensesStore::saved, this, &ExpensesModel::saved);
    connect(&store, &ExpensesStore::deleted, this, &ExpensesModel::deleted);
}

void ExpensesModel::saved(const Expense &expense)
{
    if (!expenses_)
        return;
    QList<Expense> list = *expenses_;
    const std::optional<LocalDate> day = LocalDate::parseOrNull(expense.date);
    const bool inMonth = month && day && YearMonth(day->year(), day->monthValue()) == *month;
    const auto at = std::find_if(list.begin(), list.end(), [&](const Expense &e) { return e.id == expense.id; });
    if (at != list.end()) {
        // Moved to another month: not shown here any more. In a year view the
        // list's own rules decide, on its reading.
        if (month && !inMonth)
            list.erase(at);
        else
            *at = expense;
    } else if (inMonth) {
        list.prepend(expense);
    } else {
        return;
    }
    setExpenses(std::move(list));
}

void ExpensesModel::deleted(const QString &id)
{
    if (!expenses_)
        return;
    QList<Expense> list = *expenses_;
    if (list.removeIf([&id](const Expense &e) { return e.id == id; }) > 0)
        setExpenses(std::move(list));
}

ExpensesModel::~ExpensesModel()
{
    // A year of thousands takes milliseconds to free: not on the main thread.
    Async::releaseInPool(std::move(expenses_));
    Async::releaseInPool(std::move(shownRows_));
}

void ExpensesModel::setExpenses(std::optional<QList<Expense>> value)
{
    // An equal list leaves the one held in place, and with it the rows made of it
    // and the page's table holding them.
    if (expenses_ == value) {
        Async::releaseInPool(std::move(value));
        return;
    }
    // The list before is freed in the pool once the views hold the new one.
    std::optional<QList<Expense>> old = std::exchange(expenses_, std::move(value));
    // Rows made from another list than the one now held are of no use to the page.
    if (!ofHeld(shownRows_))
        Async::releaseInPool(std::exchange(shownRows_, std::nullopt));
    Q_EMIT expensesChanged();
    Async::releaseInPool(std::move(old));
}

void ExpensesModel::setTotals(ExpenseTotals value)
{
    assignChanged(*this, totals_, std::move(value), &ExpensesModel::totalsChanged);
}

void ExpensesModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &ExpensesModel::errorChanged);
}

void ExpensesModel::loadMailbox()
{
    tasks.start("mailbox", [this]() -> Task<void> {
        auto fetch = AppStores::of(app).feature<ExpensesStore>().mailbox();
        std::optional<Mailbox> box = co_await std::move(fetch);
        if (Async::isCancelled())
            co_return;
        assignChanged(*this, mailbox_, std::move(box), &ExpensesModel::mailboxChanged);
    });
}

void ExpensesModel::stopMailbox()
{
    tasks.cancel("mailbox");
}

void ExpensesModel::load(const QString &monthKey)
{
    const std::optional<YearMonth> ym = YearMonth::parseOrNull(monthKey);
    if (!ym)
        return;
    load(monthKey, LocalDate(ym->year(), ym->monthValue(), 1), ym->atEndOfMonth(), ym);
}

void ExpensesModel::load(const QString &key, std::optional<LocalDate> from, std::optional<LocalDate> to,
                         std::optional<YearMonth> ym)
{
    setError(std::nullopt);
    key_ = key;
    month = ym;
    const quint64 mine = ++loads;
    // Drawn first from the recent answers: a small answer at once, before this
    // returns; a large one (a year of thousands) parsed and decoded in the pool.
    // The server is asked once the remembered list is shown, from the event loop:
    // the two decodings do not share the processor, nor does the page's first
    // paint with the fresh answer's transfer.
    struct Recall
    {
        bool ended = false;   // the remembered answer is drawn, or there was none
        bool waiting = false; // load() returned before that: the recall asks the server
    };
    const auto recall = std::make_shared<Recall>();
    tasks.start("recall", [this, mine, from, to, ym, recall, view = view_]() -> Task<void> {
        auto reading = apiOf<ExpensesApi>(app).recall(
            [from, to, view](ExpensesApi &api) { return shownRead(api, from, to, view); });
        std::optional<ShownAnswer> cached = co_await std::move(reading);
        if (mine != loads || Async::isCancelled())
            co_return; // a newer load owns the page now
        recall->ended = true;
        if (cached)
            show(std::move(cached->first), std::move(cached->second));
        if (recall->waiting)
            QMetaObject::invokeMethod(
                this,
                [this, mine, from, to, ym] {
                    if (mine == loads)
                        fetch(mine, from, to, ym);
                },
                Qt::QueuedConnection);
    });
    if (recall->ended)
        fetch(mine, from, to, ym); // nothing remembered, or a small answer drawn already
    else
        recall->waiting = true;
}

void ExpensesModel::show(std::pair<QList<Expense>, ExpenseTotals> answer)
{
    // The totals first: the page lays out the list once, with its totals in place.
    setTotals(std::move(answer.second));
    setExpenses(std::move(answer.first));
}

void ExpensesModel::show(std::pair<QList<Expense>, ExpenseTotals> answer, ExpShownRows rows)
{
    setTotals(std::move(answer.second));
    // In place before the list, which the page then reduces by taking them. A
    // list equal to the one held leaves that one in place, and the rows made of it.
    std::optional<ExpShownRows> before = std::exchange(shownRows_, std::move(rows));
    setExpenses(std::move(answer.first));
    if (!ofHeld(shownRows_))
        std::swap(shownRows_, before);
    if (!ofHeld(shownRows_))
        Async::releaseInPool(std::exchange(shownRows_, std::nullopt));
    Async::releaseInPool(std::move(before));
}

bool ExpensesModel::ofHeld(const std::optional<ExpShownRows> &rows) const
{
    return rows && expenses_ && rows->madeFor(*expenses_, rows->year);
}

const ExpShownRows &ExpensesModel::shown(const std::optional<ExpYearView> &view) const
{
    static const QList<Expense> none;
    const QList<Expense> &list = expenses_ ? *expenses_ : none;
    if (!shownRows_ || !shownRows_->madeFor(list, view))
        Async::releaseInPool(std::exchange(shownRows_, ExpShownRows::of(list, view)));
    return *shownRows_;
}

void ExpensesModel::fetch(quint64 mine, std::optional<LocalDate> from, std::optional<LocalDate> to,
                          std::optional<YearMonth> ym)
{
    tasks.start("load", [this, mine, from, to, ym, view = view_]() -> Task<void> {
        std::optional<ShownAnswer> answer;
        std::optional<QString> refusal;
        try {
            auto reading = shownRead(apiOf<ExpensesApi>(app), from, to, view);
            answer = co_await std::move(reading);
        } catch (const ApiException &e) {
            refusal = userMessage(e);
        } catch (...) {
            co_return; // cancelled, or a failure the page has no words for
        }
        if (mine != loads || Async::isCancelled())
            co_return; // a newer load owns the page now
        if (refusal) {
            setError(refusal); // the remembered list stays drawn
            co_return;
        }
        show(std::move(answer->first), std::move(answer->second));
        if (ym) {
            const LocalDate first(ym->year(), ym->monthValue(), 1);
            const LocalDate before = first.plusMonths(-1);
            const LocalDate after = first.plusMonths(1);
            warm({YearMonth(before.year(), before.monthValue()), YearMonth(after.year(), after.monthValue())});
        }
    });
}

void ExpensesModel::warm(const QList<YearMonth> &months)
{
    const LocalDate today = israelToday();
    const YearMonth current(today.year(), today.monthValue());
    for (const YearMonth &month : months) {
        if (month > current)
            continue;
        const LocalDate from(month.year(), month.monthValue(), 1);
        const LocalDate to = month.atEndOfMonth();
        tasks.start([this, from, to]() -> Task<void> {
            try {
                auto reading = apiOf<ExpensesApi>(app).expenses(from, to, std::nullopt);
                co_await std::move(reading);
            } catch (...) {
                // Warming only fills the cache: a refusal leaves no trace.
            }
        });
    }
}
