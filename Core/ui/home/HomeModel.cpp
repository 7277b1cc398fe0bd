#include "Core/ui/home/HomeModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/ItaApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "Core/ui/home/Sample.h"
#include "Core/data/records/Business.h"
#include "Core/ui/vat/VatStore.h"

#include <utility>

namespace {

const QString EXPENSES_VIEW = QStringLiteral("expenses.view");
const QString VAT_VIEW = QStringLiteral("vat.view");

// Waits for a child task whose answer is no longer wanted.
template<class T>
Task<void> dropChild(Task<T> child)
{
    if (!child.isValid() || child.isDone())
        co_return; // awaited already
    child.cancel();
    try {
        co_await std::move(child);
    } catch (...) {
        // Cancelled on purpose: its outcome is not wanted.
    }
}

// The overview's choices a board is worked out for, as the home screen reads
// them as it draws; copied, so that the pool can work with them.
struct BoardChoices
{
    qint64 period = 12;
    bool withVat = false;
    QHash<QString, qint64> signs;
    LocalDate today;
    bool patur = false;

    static BoardChoices of(AppModel &app)
    {
        const std::optional<Business> &business = BusinessStore::of(app).business();
        return BoardChoices{app.prefs().integer(HomeModel::periodKey(), 12),
                            app.prefs().flag(HomeModel::withVatKey(), false),
                            HomeRules::signsOf(BusinessStore::of(app).catalog()), israelToday(),
                            business && business->entityType == u"osek_patur"};
    }
    HomeBoardFor boardOf(const QList<Doc> &list) const
    {
        return HomeBoardFor::of(list, period, withVat, signs, today, patur, false);
    }
    HomeBoardFor boardOf(const QList<Doc> &list, const HomeDocsIndex &index) const
    {
        return HomeBoardFor::of(list, period, withVat, signs, today, patur, false, index);
    }
    bool servedBy(const HomeBoardFor &board, const QList<Doc> &list) const
    {
        return board.serves(list, period, withVat, signs, today, patur, false);
    }
};

// What a large list's board reads that depends on no choice, worked out once
// for the list and kept with its decoded rows.
std::optional<HomeDocsIndex> boardIndexOf(const QList<Doc> &list)
{
    if (list.size() < HomeModel::BOARD_IN_POOL)
        return std::nullopt;
    return HomeDocsIndex::of(list);
}

// A load's page asks for no index of its own (a later recall of the kept page
// makes the one it reads), only whether it equals the list held as the load
// began: told in the job that decodes it, not on the main thread.
struct NoIndex
{
};
NoIndex noIndex(const QList<Doc> &)
{
    return {};
}
auto equalTo(std::optional<QList<Doc>> held)
{
    return [held = std::move(held)](const DocPage &page, const NoIndex &) { return held && *held == page.items; };
}

} // namespace

const QStringList HomeModel::READS = {
    ApiRoot::DOCUMENTS.toString(), ApiRoot::CLIENTS.toString(),  ApiRoot::EXPENSES.toString(),
    ApiRoot::ALLOCATIONS.toString(), ApiRoot::REPORTS.toString(),
};

template<class Api, class Load, class Apply>
void HomeModel::recall(Load load, Apply apply)
{
    ++recalling;
    tasks.start([this, load, apply]() -> Task<void> {
        auto reading = apiOf<Api>(app).recall(load);
        auto value = co_await std::move(reading);
        if (Async::isCancelled())
            co_return; // the model is going
        if (value)
            apply(std::move(*value));
        recallEnded();
    });
}

void HomeModel::recallEnded()
{
    // The load asked for meanwhile, from the event loop: the screen draws what
    // was recalled first. None once the model is retired: its scope starts nothing.
    if (--recalling == 0 && loadAfterRecall)
        QMetaObject::invokeMethod(
            this,
            [this] {
                loadAfterRecall = false;
                load();
            },
            Qt::QueuedConnection);
}

QString HomeModel::periodKey()
{
    return QString::fromLatin1(STORED_WORD) + QStringLiteral(".period");
}

QString HomeModel::withVatKey()
{
    return QString::fromLatin1(STORED_WORD) + QStringLiteral(".withVat");
}

HomeModel::HomeModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    // From the recent answers, without a request. The lists that may run to
    // thousands (documents, clients, a year of expenses) are recalled: a small
    // answer is in place before this returns, a large one is parsed and decoded
    // in the pool and shown when it comes, unless a load has applied its own first.
    allocs_ = apiOf<ItaApi>(app).peek([](ItaApi &a) { return a.allocationInvoices(); });
    // A large list's board is worked out in the job that decodes it, for the
    // choices of now (a list that turns out to want none, or choices changed
    // meanwhile, are seen to as it comes); what of it depends on no choice is
    // kept with the list's rows, so a later opening of the same answer works
    // out the rest alone.
    const BoardChoices choices = BoardChoices::of(app);
    const std::optional<Business> business = BusinessStore::of(app).business();
    recall<DocsApi>(
        [choices, business](DocsApi &a) {
            return a.documentsWith<&boardIndexOf>(
                [choices, business](const DocPage &page,
                                    const std::optional<HomeDocsIndex> &index) -> std::optional<HomeBoardFor> {
                    if (!index || Sample::on(page.items, business))
                        return std::nullopt;
                    return choices.boardOf(page.items, *index);
                });
        },
        [this](auto answer) {
            if (!fresh.docs)
                showRecalled(std::move(answer.first.items), std::move(answer.second));
        });
    // The clients card's index of a long list is worked out in its decoding job too.
    recall<ClientsApi>(
        [](ClientsApi &a) { return a.clientsWith(&HomeClientsIndex::of); },
        [this](auto answer) {
            if (fresh.clients)
                return;
            setClientList(std::move(answer.first), std::move(answer.second));
            setClientsFailed(false); // a list is held now
        });
    if (!clientList_)
        setClientList(std::nullopt, std::nullopt); // the guide ranks by no other list meanwhile
    if (app.hasPermission(EXPENSES_VIEW)) {
        recall<ExpensesApi>(
            [](ExpensesApi &a) { return a.expenses(std::nullopt, std::nullopt, 8); },
            [this](auto answer) {
                if (!fresh.recent)
                    setRecentExp(std::move(answer.first));
            });
        const std::optional<LocalDate> from = LocalDate::parseOrNull(homeExpensesFrom());
        recall<ExpensesApi>(
            [from](ExpensesApi &a) { return a.expenses(from, std::nullopt, std::nullopt); },
            [this](auto answer) {
                if (!fresh.expenses)
                    setExpenses(std::move(answer.first));
            });
    }
}

HomeModel::~HomeModel()
{
    // Lists of thousands of rows: freed in the pool, not while the window waits.
    Async::releaseInPool(std::move(board_));
    Async::releaseInPool(std::move(docs_));
    Async::releaseInPool(std::move(clientsIndex_));
    Async::releaseInPool(std::move(clientList_));
    Async::releaseInPool(std::move(expenses_));
    Async::releaseInPool(std::move(allocs_));
}

template<class T>
void HomeModel::assign(T &field, T value, void (HomeModel::*changed)())
{
    assignChanged(*this, field, std::move(value), changed);
}

void HomeModel::setDocs(std::optional<QList<Doc>> value)
{
    std::optional<QList<Doc>> old = docs_; // freed in the pool once the views hold the new list
    assign(docs_, std::move(value), &HomeModel::docsChanged);
    // A board is kept only for the list held (an equal list that came again leaves the first one held).
    if (board_ && !(docs_ && board_->docs.isSharedWith(*docs_)))
        Async::releaseInPool(std::exchange(board_, std::nullopt));
    Async::releaseInPool(std::move(old));
}

bool HomeModel::boardWanted(const QList<Doc> &list) const
{
    return list.size() >= BOARD_IN_POOL && !(Sample::on(list, BusinessStore::of(app).business()) && (!allocs_ || allocs_->isEmpty()));
}

Task<std::optional<HomeBoardFor>> HomeModel::boardFor(const QList<Doc> &list)
{
    const BoardChoices choices = BoardChoices::of(app);
    // A list equal to the one held with its board of these choices keeps both:
    // the comparison costs a small part of the figures.
    std::optional<HomeBoardFor> held;
    if (board_ && docs_ && choices.servedBy(*board_, *docs_))
        held = board_;
    auto figuring = Async::runInPool([list, choices, held]() -> std::optional<HomeBoardFor> {
        const Spread::Allowed spread;
        if (held && held->docs == list)
            return std::nullopt;
        return choices.boardOf(list);
    });
    std::optional<HomeBoardFor> figured = co_await std::move(figuring);
    co_return figured;
}

void HomeModel::showRecalled(QList<Doc> list, std::optional<HomeBoardFor> board)
{
    if (!boardWanted(list)) {
        setDocs(std::move(list));
        return;
    }
    if (board && BoardChoices::of(app).servedBy(*board, list)) {
        board_ = std::move(board);
        setDocs(std::move(list));
        return;
    }
    ++recalling;
    tasks.start([this, list]() -> Task<void> {
        auto figuring = boardFor(list);
        std::optional<HomeBoardFor> figured = co_await std::move(figuring);
        if (Async::isCancelled())
            co_return; // the model is going
        if (!fresh.docs) { // else a load's own answer came first
            if (figured)
                board_ = std::move(figured);
            setDocs(list);
        }
        recallEnded();
    });
}

void HomeModel::setClientList(std::optional<QList<Client>> value, std::optional<HomeClientsIndex> index)
{
    // The guide ranks the clients it offers by the home's list, whose screen
    // opens it: the guide has it before the home is told.
    GuideStore::of(app).setClients(value.value_or(QList<Client>()));
    if (value && !(index && index->serves(*value)))
        index = HomeClientsIndex::of(*value);
    else if (!value)
        index.reset();
    // The old list and its index are freed in the pool, as setDocs does.
    std::optional<QList<Client>> old = clientList_;
    std::optional<HomeClientsIndex> oldIndex = std::exchange(clientsIndex_, std::move(index));
    assign(clientList_, std::move(value), &HomeModel::clientListChanged);
    if (clientsIndex_ && clientList_ && !clientsIndex_->serves(*clientList_))
        clientsIndex_->clients = *clientList_; // an equal list that came again leaves the first one held
    Async::releaseInPool(std::move(oldIndex));
    Async::releaseInPool(std::move(old));
    assign(clients_, clientsIndex_ ? std::optional<qint64>(clientsIndex_->count) : std::nullopt,
           &HomeModel::clientsChanged);
}
void HomeModel::setExpenses(std::optional<QList<Expense>> value)
{
    assign(expenses_, std::move(value), &HomeModel::expensesChanged);
}
void HomeModel::setRecentExp(std::optional<QList<Expense>> value)
{
    assign(recentExp_, std::move(value), &HomeModel::recentExpChanged);
}
void HomeModel::setError(std::optional<QString> value) { assign(error_, std::move(value), &HomeModel::errorChanged); }
void HomeModel::setClientsFailed(bool value) { assign(clientsFailed_, value, &HomeModel::clientsFailedChanged); }
void HomeModel::setAllocs(std::optional<QList<Doc>> value)
{
    assign(allocs_, std::move(value), &HomeModel::allocsChanged);
}
void HomeModel::setReminders(std::optional<Reminders> value)
{
    assign(reminders_, std::move(value), &HomeModel::remindersChanged);
}

void HomeModel::load()
{
    if (recalling > 0) {
        loadAfterRecall = true;
        return;
    }
    const qint64 mine = ++gen;
    tasks.start([this, mine]() { return loadTask(mine); });
}

Task<std::optional<std::pair<QList<Client>, HomeClientsIndex>>> HomeModel::clientsOrNil()
{
    try {
        auto reading = apiOf<ClientsApi>(app).clientsWith(&HomeClientsIndex::of);
        std::pair<QList<Client>, HomeClientsIndex> answer = co_await std::move(reading);
        co_return answer;
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return std::nullopt; // the caller asks again once, then keeps what it has
    }
}

Task<std::optional<QList<Doc>>> HomeModel::allocsOrNil()
{
    try {
        auto reading = apiOf<ItaApi>(app).allocationInvoices();
        QList<Doc> list = co_await std::move(reading);
        co_return list;
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return std::nullopt; // the earlier list stays
    }
}

Task<std::optional<QList<Expense>>> HomeModel::recentExpOrNil()
{
    if (!app.hasPermission(EXPENSES_VIEW))
        co_return std::nullopt;
    try {
        auto reading = apiOf<ExpensesApi>(app).expenses(std::nullopt, std::nullopt, 8);
        auto answer = co_await std::move(reading);
        co_return answer.first;
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return std::nullopt; // the earlier list stays
    }
}

Task<std::optional<Reminders>> HomeModel::remindersOrNil()
{
    if (!app.hasPermission(VAT_VIEW))
        co_return std::nullopt;
    try {
        auto reading = apiOf<HomeApi>(app).reminders();
        Reminders answer = co_await std::move(reading);
        co_return answer;
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        co_return std::nullopt; // no reminder shown
    }
}

Task<void> HomeModel::loadTask(qint64 mine)
{
    setError(std::nullopt);
    setClientsFailed(false);
    auto clientsFetch = clientsOrNil();
    auto recentFetch = recentExpOrNil();
    auto allocsFetch = allocsOrNil();
    auto remindersFetch = remindersOrNil();
    const auto dropAll = [&]() -> Task<void> {
        auto a = dropChild(std::move(clientsFetch));
        co_await std::move(a);
        auto b = dropChild(std::move(recentFetch));
        co_await std::move(b);
        auto c = dropChild(std::move(allocsFetch));
        co_await std::move(c);
        auto d = dropChild(std::move(remindersFetch));
        co_await std::move(d);
    };

    // The decoded page is kept beside the answer, so that the next home opened
    // from the recent answers decodes nothing again.
    std::optional<QList<Doc>> held = docs_;
    std::optional<std::pair<DocPage, bool>> page;
    try {
        auto reading = apiOf<DocsApi>(app).documentsWith<&noIndex>(equalTo(held));
        page = co_await std::move(reading);
    } catch (const ApiException &e) {
        if (mine == gen)
            setError(userMessage(e));
    } catch (...) {
        // Cancelled, or a failure without words of the server: no message.
    }
    if (!page || mine != gen) {
        auto dropping = dropAll();
        co_await std::move(dropping);
        co_return;
    }
    const QList<Doc> &items = page->first.items;
    // The list held, with its board of the choices of now: nothing to apply.
    // Equal to the list held as the load began, which is held still, it stays.
    bool same = page->second && held && docs_ && docs_->isSharedWith(*held)
                && (!boardWanted(*docs_) || (board_ && BoardChoices::of(app).servedBy(*board_, *docs_)));
    Async::releaseInPool(std::move(held)); // a list replaced meanwhile goes there
    while (!same && boardWanted(items)) {
        const std::optional<QList<Doc>> asked = docs_;
        auto figuring = boardFor(items);
        std::optional<HomeBoardFor> figured = co_await std::move(figuring);
        if (mine != gen) {
            auto dropping = dropAll();
            co_await std::move(dropping);
            co_return;
        }
        if (figured) {
            board_ = std::move(figured);
            break;
        }
        // Equal to the list held when asked: unless a recalled one came meanwhile.
        same = docs_ && asked && docs_->isSharedWith(*asked);
        if (same)
            break;
    }
    // From here a recalled list that comes later is older.
    fresh.docs = true;
    if (!same)
        setDocs(items);
    Async::releaseInPool(std::move(page)); // an equal list not taken goes there too

    std::optional<QList<Doc>> allocs = co_await std::move(allocsFetch);
    if (mine != gen) {
        auto dropping = dropAll();
        co_await std::move(dropping);
        co_return;
    }
    if (allocs)
        setAllocs(std::move(allocs));

    std::optional<Reminders> reminders = co_await std::move(remindersFetch);
    if (mine != gen) {
        auto dropping = dropAll();
        co_await std::move(dropping);
        co_return;
    }
    setReminders(reminders);
    AppStores::of(app).vat().setVatReminder(reminders ? reminders->vat : std::nullopt);

    std::optional<std::pair<QList<Client>, HomeClientsIndex>> clients = co_await std::move(clientsFetch);
    if (!clients && mine == gen) {
        auto waiting = Async::sleep(std::chrono::milliseconds(CLIENTS_RETRY_MS));
        co_await std::move(waiting);
        auto again = clientsOrNil();
        clients = co_await std::move(again);
    }
    if (mine != gen) {
        auto dropping = dropAll();
        co_await std::move(dropping);
        co_return;
    }
    if (clients) {
        fresh.clients = true;
        setClientList(std::move(clients->first), std::move(clients->second));
    }
    setClientsFailed(!clientList_.has_value());

    if (app.hasPermission(EXPENSES_VIEW)) {
        std::optional<QList<Expense>> recent = co_await std::move(recentFetch);
        if (mine != gen)
            co_return;
        if (recent) {
            fresh.recent = true;
            setRecentExp(std::move(recent));
        }
    } else {
        auto dropping = dropChild(std::move(recentFetch));
        co_await std::move(dropping);
        setRecentExp(std::nullopt);
    }

    if (app.hasPermission(EXPENSES_VIEW)) {
        std::optional<QList<Expense>> year;
        try {
            auto reading = apiOf<ExpensesApi>(app).expenses(LocalDate::parseOrNull(homeExpensesFrom()), std::nullopt,
                                                    std::nullopt);
            auto answer = co_await std::move(reading);
            year = std::move(answer.first);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            // No expense figures this time; nothing to report.
        }
        if (mine == gen) {
            fresh.expenses = true;
            setExpenses(std::move(year));
        }
    }
}
