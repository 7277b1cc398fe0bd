/*
 * Keeps the list of mailed papers that wait to become expenses, with the picks, the open paper and
 * the actions running on them. Each new list goes through show, which drops everything derived
 * from the old one; the derived lists are then built when first asked for and cached. Loading is
 * tied to the page, between start and stop. Saving, removing and joining are detached tasks that
 * hold the model by shared pointer and outlive the page, and they stop reporting once another
 * business is open.
 */
#include "Core/ui/received/ReceivedModel.h"

#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/expenses/ExpMailLogic.h"
#include "Core/ui/integrations/IntegrationsStore.h"

#include <QPointer>

#include <utility>

namespace {

constexpr qint64 SHARE_WAIT_S = 25;
constexpr int SHARE_POLLS = 8;
// From this many papers a list read from the server has its lists derived in
// the pool (about 8 µs a paper on the main thread: copies of every paper).
constexpr qsizetype DERIVE_IN_POOL = 500;

qsizetype papersIn(const QList<MailGroup> &groups)
{
    qsizetype n = 0;
    for (const MailGroup &g : groups)
        n += g.items.size();
    return n;
}

} // namespace

ReceivedModel::ReceivedModel(AppModel &a) : app(a)
{
    // Forgotten before the page hears of the change and reads again.
    connect(&pick_, &ExpPick::onChanged, this, [this] { picked_.reset(); });
    connect(&pick_, &ExpPick::onChanged, this, &ReceivedModel::changed);
}

ReceivedModel::~ReceivedModel()
{
    tasks.release(); // its tasks guard the model with a QPointer
}

void ReceivedModel::start()
{
    // A second start does not subscribe twice, which would load the list twice on each change, but
    // it still reads the list afresh.
    if (!following)
        following = AppChanges::of(app).onChange(this, {ApiRoot::EXPENSES}, [this] { load(); });
    load();
}

void ReceivedModel::stop()
{
    disconnect(following);
    following = {};
    tasks.cancel("load");
}

void ReceivedModel::load()
{
    // With no subscription there is no page to read for. This makes load harmless for a save or
    // removal that ends after stop and calls reloadAfter.
    if (!following)
        return;
    error_.reset();
    // The task holds the model weakly, so self must be tested after each await before it is used.
    // api is fetched up front because the path to it goes through the model.
    QPointer<ReceivedModel> self(this);
    ExpensesApi *api = &apiOf<ExpensesApi>(app);
    tasks.start("load", [self, api]() -> Task<void> {
        QList<MailGroup> groups;
        try {
            auto reading = api->mailList();
            groups = co_await std::move(reading);
        } catch (const ApiException &e) {
            if (self && !Async::isCancelled()) {
                self->error_ = userMessage(e);
                Q_EMIT self->changed();
            }
            co_return;
        } catch (...) {
            co_return; // cancelled by a newer load, or by leaving: nothing changes
        }
        if (!self || Async::isCancelled())
            co_return;
        std::optional<Derived> made;
        // With 499 papers the lists are derived on the main thread when first needed; with 500
        // they are made in the pool before the groups are shown.
        if (papersIn(groups) >= DERIVE_IN_POOL) {
            auto deriving = Async::runInPool([groups] { return Derived::of(groups); });
            Derived derived = co_await std::move(deriving);
            // The wait for the pool is a second chance for the model to go or the load to be
            // cancelled. The unused result is then freed in the pool, as it holds copies of at
            // least some hundreds of papers.
            if (!self || Async::isCancelled()) {
                Async::releaseInPool(std::move(derived));
                co_return;
            }
            made = std::move(derived);
        }
        self->show(std::move(groups), std::move(made));
    });
}

void ReceivedModel::setGroups(QList<MailGroup> groups)
{
    show(std::move(groups), std::nullopt);
}

// The order matters. forget would wipe the new derived lists if it ran after they were stored, and
// prune must come last because it asks choosable, which is worked out from the new list. Listeners
// are told when all of it agrees.
void ReceivedModel::show(QList<MailGroup> groups, std::optional<Derived> made)
{
    groups_ = std::move(groups);
    forget();
    derived_ = std::move(made);
    prune();
    Q_EMIT changed();
}

void ReceivedModel::bumpReload()
{
    reloadAfter(false);
}

// written means the change was announced, and the subscription made in start already calls load
// for that. Loading here as well would read the list twice, so only unannounced changes load
// directly. The reload count goes up either way.
void ReceivedModel::reloadAfter(bool written)
{
    ++reload_;
    if (!written)
        load();
    Q_EMIT changed();
}

void ReceivedModel::setOpen(std::optional<MailItem> item)
{
    open_ = std::move(item);
    Q_EMIT changed();
}

void ReceivedModel::setAsking(QString asking)
{
    asking_ = std::move(asking);
    Q_EMIT changed();
}

void ReceivedModel::setSaving(bool on)
{
    saving_ = on;
    // Nothing is choosable during a save, so the cached answer is wrong as soon as saving_ flips.
    // prune then rebuilds it and hands the pick the new list: an empty one when a save starts.
    choosable_.reset(); // the rest follows the list alone
    prune();
    Q_EMIT changed();
}

void ReceivedModel::setActing(bool on)
{
    acting_ = on;
    Q_EMIT changed();
}

void ReceivedModel::setListErr(QString text)
{
    listErr_ = std::move(text);
    Q_EMIT changed();
}

void ReceivedModel::prune()
{
    pick_.keep(choosable());
}

void ReceivedModel::forget()
{
    // The lists of a long one hold a copy of every paper: they go in the pool.
    if (derived_ && derived_->waiting.size() >= DERIVE_IN_POOL)
        Async::releaseInPool(std::exchange(derived_, std::nullopt));
    derived_.reset();
    choosable_.reset();
    picked_.reset();
}

// Collects the papers not yet saved, in list order, and where each id stands among them. For
// papers a (saved), b, c, b, waiting is b, c, b and place holds b at 0 and c at 1. The states are
// worked out from the whole waiting list at once, and ready keeps its order.
ReceivedModel::Derived ReceivedModel::Derived::of(const QList<MailGroup> &groups)
{
    Derived d;
    for (const MailGroup &g : groups)
        for (const MailItem &i : g.items)
            if (i.state != u"saved") {
                if (!d.place.contains(i.id)) // a repeated id is found at its first place
                    d.place.insert(i.id, d.waiting.size());
                d.waiting.append(i);
            }
    d.states = expMailStates(d.waiting);
    for (const MailItem &i : d.waiting) {
        const auto s = d.states.constFind(i.id);
        if (s != d.states.cend() && *s == DocState::ready)
            d.ready.append(i);
    }
    return d;
}

// Built on first use and kept until forget. The reference dies with the next list, so do not hold
// it across a co_await or a call that may show new groups. Before any list has arrived the result
// is simply empty.
const ReceivedModel::Derived &ReceivedModel::derived() const
{
    if (!derived_)
        derived_ = groups_ ? Derived::of(*groups_) : Derived();
    return *derived_;
}

QList<MailItem> ReceivedModel::waiting() const
{
    return derived().waiting;
}

QHash<QString, DocState> ReceivedModel::states() const
{
    return derived().states;
}

QList<MailItem> ReceivedModel::ready() const
{
    return derived().ready;
}

QStringList ReceivedModel::choosable() const
{
    if (!choosable_) {
        QStringList out;
        if (!saving_) {
            const Derived &d = derived();
            for (const MailItem &i : d.waiting) {
                // A paper without a state may still be chosen; only one known to be in reading is
                // left out. can follows the same rule, and the two must agree or a tick would be
                // pruned again.
                const auto s = d.states.constFind(i.id);
                if (s == d.states.cend() || *s != DocState::reading)
                    out.append(i.id);
            }
        }
        choosable_ = std::move(out);
    }
    return *choosable_;
}

// Follows the order of the pick, not of the list. Ids no longer waiting are skipped, so a pick
// older than the list cannot bring back a paper that is gone.
QList<MailItem> ReceivedModel::picked() const
{
    if (!picked_) {
        const Derived &d = derived();
        QList<MailItem> out;
        for (const QString &id : pick_.on()) {
            const auto at = d.place.constFind(id);
            if (at != d.place.cend())
                out.append(d.waiting[*at]);
        }
        picked_ = std::move(out);
    }
    return *picked_;
}

bool ReceivedModel::can(const MailItem &item) const
{
    if (item.state == u"saved" || saving_)
        return false;
    const QHash<QString, DocState> &st = derived().states;
    const auto s = st.constFind(item.id);
    return s == st.cend() || *s != DocState::reading;
}

std::optional<std::pair<int, int>> ReceivedModel::openPlace() const
{
    if (!open_)
        return std::nullopt;
    const Derived &d = derived();
    const auto at = d.place.constFind(open_->id);
    if (at == d.place.cend())
        return std::nullopt;
    // The place is counted from 1 for display: the paper at index 1 of five gives {2, 5}. A saved
    // paper is not among the waiting ones and has no place.
    return std::pair{int(*at) + 1, int(d.waiting.size())};
}

void ReceivedModel::click(const MailItem &item)
{
    // Once anything is picked, a click ticks or unticks instead of opening. The first pick
    // therefore has to come from longPress or tickClick, and unticking the last paper brings
    // opening back.
    if (!pick_.on().isEmpty()) {
        if (can(item))
            pick_.toggle(item.id);
        return;
    }
    if (item.state == u"saved") {
        // A saved paper opens only if it carries its expense; otherwise the click does nothing.
        if (item.expense)
            setOpen(item);
        return;
    }
    const QHash<QString, DocState> &st = derived().states;
    if (st.value(item.id, DocState::unread) == DocState::reading && st.contains(item.id)) {
        app.toast(QStringLiteral("עדיין קוראים את המסמך הזה"));
        return;
    }
    setOpen(item);
}

void ReceivedModel::longPress(const MailItem &item)
{
    if (can(item) && pick_.on().isEmpty())
        pick_.toggle(item.id);
}

void ReceivedModel::tickClick(const MailItem &item)
{
    if (can(item))
        pick_.toggle(item.id);
}

void ReceivedModel::menuDelete()
{
    if (!acting_ && !saving_)
        setAsking(QStringLiteral("del"));
}

void ReceivedModel::menuOk()
{
    if (!acting_)
        approve(picked());
}

void ReceivedModel::menuJoin()
{
    if (acting_ || saving_)
        return;
    // Joining one paper means nothing, so the question is asked from two up. join tests the count
    // again, because the list may change before the user confirms.
    if (pick_.on().size() > 1)
        setAsking(QStringLiteral("join"));
    else
        app.toast(QStringLiteral("לאיחוד צריך לבחור לפחות 2"));
}

void ReceivedModel::confirm()
{
    const QString was = asking_;
    // The question and the papers are copied before the question is cleared, since clearing
    // signals changed and listeners run at once. An empty question does nothing, "del" removes,
    // and any other text joins.
    const QList<MailItem> items = picked();
    setAsking(QString());
    if (was == u"del")
        remove(items);
    else if (!was.isEmpty())
        join(items);
}

void ReceivedModel::editorDone(bool saved)
{
    // A save was announced and reads the list; a closed sheet may have changed
    // the paper's reading (a page added), which nobody announces.
    open_.reset();
    reloadAfter(saved);
    AppStores::of(app).integrations().loadMailAlert();
}

ExpenseInput ReceivedModel::inputOf(const MailItem &item)
{
    ExpenseInput in = expenseOf(item.doc ? item.doc->read : ReceiptRead());
    // The mail item's id travels with the expense, linking it to the paper it was made from.
    in.mailItem = item.id;
    in.pages = item.file ? item.file->pages : 1;
    if (item.file && !item.upload.isEmpty()) {
        OriginalRef ref;
        ref.upload = item.upload;
        const qint64 filePages = item.file->pages;
        // Zero for both pages stands for the whole file. For a file of 5 pages, 1 to 5 becomes 0
        // and 0, 2 to 3 stays as it is, and an unusable range such as 4 to 2 also falls back to 0
        // and 0.
        if (item.pageFrom < 1 || item.pageTo < item.pageFrom) {
            ref.pageFrom = ref.pageTo = 0;
        } else if (item.pageFrom == 1 && item.pageTo >= filePages) {
            ref.pageFrom = ref.pageTo = 0;
        } else {
            ref.pageFrom = item.pageFrom;
            ref.pageTo = item.pageTo;
        }
        in.original = ref;
    }
    return in;
}

void ReceivedModel::save(QList<MailItem> items, int stay)
{
    if (saving_ || items.isEmpty())
        return;
    QList<ExpenseInput> inputs;
    for (const MailItem &item : items) {
        // A paper without a document has no reading to make an expense from and is left out.
        if (item.doc)
            inputs.append(inputOf(item));
    }
    listErr_.clear();
    setSaving(true);
    // The run shares ownership, so the model lives until the save ends even if the page drops it.
    // This needs the model itself to be held by a shared_ptr.
    std::shared_ptr<ReceivedModel> self = shared_from_this();
    app.detached([self, inputs, stay] { return saveRun(self, inputs, stay); });
}

Task<void> ReceivedModel::saveRun(std::shared_ptr<ReceivedModel> self, QList<ExpenseInput> inputs, int stay)
{
    // The papers are of the business open now. Once another opens (a switch while a
    // save is out), the server's session is that business's: nothing more is sent,
    // and nothing is told there.
    const std::optional<QString> business = BusinessStore::of(self->app).openBusinessId();
    const auto elsewhere = [&] { return BusinessStore::of(self->app).openBusinessId() != business; };
    int saved = 0;
    QString failure;
    {
        // One hold covers all the papers and ends with this block, before the reload below.
        const AppChanges::Hold hold(AppChanges::of(self->app));
        for (const ExpenseInput &in : inputs) {
            if (elsewhere())
                break;
            try {
                auto creating = apiOf<ExpensesApi>(self->app).createExpense(in);
                co_await std::move(creating);
                ++saved;
            } catch (const ApiException &e) {
                // One failure does not stop the others, and the last one's words are kept. If 2 of
                // 5 papers fail, the toast counts 3 saved and the list shows a single error.
                failure = userMessage(e);
            } catch (const CancelledError &) {
                throw;
            } catch (...) {
                // An answer without its expense counts as not saved, without words.
            }
        }
    }
    // The flag comes down before the business is checked again; leaving first would keep the model
    // locked for saving after a switch.
    self->setSaving(false);
    if (elsewhere())
        co_return;
    if (saved >= 1) {
        QString text = I18n::plural(saved, QStringLiteral("נשמרה הוצאה אחת"), QStringLiteral("נשמרו {0} הוצאות"));
        if (stay >= 1)
            text += I18n::plural(stay, QStringLiteral(". אחת נשארה לבדיקה"), QStringLiteral(". {0} נשארו לבדיקה"));
        self->app.toast(text);
    }
    self->reloadAfter(saved > 0);
    AppStores::of(self->app).integrations().loadMailAlert();
    // Set on success too, where the empty text clears the error line.
    self->setListErr(failure);
}

void ReceivedModel::approve(QList<MailItem> items)
{
    // A paper whose state is missing or not ready is not saved but counted as staying. With 5
    // picked and 3 ready, 3 are sent and the toast adds that 2 remain.
    const QHash<QString, DocState> st = states(); // a copy: a list read while the save runs replaces the derived ones
    QList<MailItem> readyOnes;
    for (const MailItem &i : items) {
        const auto s = st.constFind(i.id);
        if (s != st.cend() && *s == DocState::ready)
            readyOnes.append(i);
    }
    if (readyOnes.isEmpty()) {
        app.toast(QStringLiteral("אף אחת מהנבחרות לא מוכנה. פתחו אותה כדי להשלים"));
        return;
    }
    pick_.setOn({});
    save(readyOnes, int(items.size() - readyOnes.size()));
}

void ReceivedModel::remove(QList<MailItem> items)
{
    if (acting_)
        return;
    // acting_ stays up for the whole run and keeps the menus from starting a second removal or
    // join over the same papers.
    setActing(true);
    std::shared_ptr<ReceivedModel> self = shared_from_this();
    app.detached([self, items] { return removeRun(self, items); });
}

Task<void> ReceivedModel::removeRun(std::shared_ptr<ReceivedModel> self, QList<MailItem> items)
{
    // As a save: nothing more goes, and nothing is told, once another business opens.
    const std::optional<QString> business = BusinessStore::of(self->app).openBusinessId();
    const auto elsewhere = [&] { return BusinessStore::of(self->app).openBusinessId() != business; };
    int removed = 0;
    QString failure;
    {
        const AppChanges::Hold hold(AppChanges::of(self->app));
        for (const MailItem &item : items) {
            if (elsewhere())
                break;
            try {
                auto removing = apiOf<ExpensesApi>(self->app).deleteMailItem(item.id);
                co_await std::move(removing);
                ++removed;
            } catch (const ApiException &e) {
                failure = userMessage(e);
            } catch (const CancelledError &) {
                throw;
            } catch (...) {
                // Left in the list, which reloads below and shows it again.
            }
        }
    }
    self->setActing(false);
    if (elsewhere())
        co_return;
    if (removed >= 1)
        self->app.toast(I18n::plural(removed, QStringLiteral("נמחקה מהרשימה"), QStringLiteral("נמחקו {0} מהרשימה")));
    // The pick is emptied even if some removals failed. The papers still on the server show up
    // again unpicked.
    self->pick_.setOn({});
    self->reloadAfter(removed > 0);
    AppStores::of(self->app).integrations().loadMailAlert();
    if (!failure.isEmpty())
        self->app.toast(failure);
}

void ReceivedModel::join(QList<MailItem> items)
{
    if (acting_ || items.size() < 2)
        return;
    setActing(true);
    QStringList ids;
    for (const MailItem &i : items)
        ids.append(i.id);
    std::shared_ptr<ReceivedModel> self = shared_from_this();
    app.detached([self, ids] { return joinRun(self, ids); });
}

Task<void> ReceivedModel::joinRun(std::shared_ptr<ReceivedModel> self, QStringList ids)
{
    // As a save: once another business opens, nothing is told or awaited there.
    const std::optional<QString> business = BusinessStore::of(self->app).openBusinessId();
    const auto elsewhere = [&] { return BusinessStore::of(self->app).openBusinessId() != business; };
    QString share;
    try {
        auto joining = apiOf<ExpensesApi>(self->app).joinMailItems(ids);
        share = co_await std::move(joining);
    } catch (const ApiException &e) {
        // This failure has words, so it is told and the list is read again, as the papers may have
        // changed on the server.
        self->setActing(false);
        if (elsewhere())
            co_return;
        self->app.toast(userMessage(e));
        self->bumpReload();
        co_return;
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        self->setActing(false); // nothing to say: the list is as it was
        co_return;
    }
    if (elsewhere()) {
        self->setActing(false);
        co_return;
    }
    // The picked ids were those of the separate papers, which are now one document, so the pick is
    // dropped before the list is shown again.
    self->pick_.setOn({});
    self->setActing(false);
    self->app.toast(QStringLiteral("אוחדו למסמך אחד"));
    self->reloadAfter(true);
    // Waits for the server to read the joined document, asking up to 8 times with a wait of 25 s,
    // so about 200 s at most. Running out of polls is not an error: the steps below still run.
    for (int poll = 0; poll < SHARE_POLLS; ++poll) {
        bool done = false;
        try {
            auto waiting = apiOf<ExpensesApi>(self->app).shareDone(share, SHARE_WAIT_S);
            done = co_await std::move(waiting);
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            break; // the list reloads below with what the server has
        }
        // Checked after each answer, because a switch of business can happen during any of these
        // long waits.
        if (elsewhere())
            co_return;
        if (done)
            break;
    }
    // The server has read the joined papers by now: the expenses' lists read again.
    AppChanges::of(self->app).announce(ApiChange::on({ApiRoot::EXPENSES}));
    // The announcement above already makes a subscribed model load, so this only raises the reload
    // count and signals.
    self->reloadAfter(true);
    AppStores::of(self->app).integrations().loadMailAlert();
}
