#include "Core/ui/books/BooksModel.h"

#include "Core/Assign.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiChange.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BooksApi.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/books/BooksKit.h"
#include "Core/ui/books/BooksStore.h"

BooksModel::BooksModel(AppModel &app, QString kind, QString id) : app(app), kind_(std::move(kind)), id_(std::move(id))
{
    if (followsYear())
        connect(&AppStores::of(app).feature<BooksStore>(), &BooksStore::yearChanged, this, [this] { load(); });
    // The books are the documents, expenses, payroll and bank lines booked: a page
    // left open in a tab while money moves in another reads its figures again (the
    // forms of a new entry or bank line read only the accounts, and keep what the
    // user typed). An entry busy with its own correction reads once, when it ends.
    if (kind_ != u"new" && kind_ != u"bankline")
        AppChanges::of(app).onChange(this,
                                     {u"books", ApiRoot::DOCUMENTS, ApiRoot::EXPENSES, u"payroll", ApiRoot::BANK},
                                     [this] {
                                         if (!(kind_ == u"entry" && busy_))
                                             load();
                                     });
}

BooksModel::~BooksModel()
{
    // A ledger of thousands of postings takes milliseconds to free: not on the main thread.
    Async::releaseInPool(std::move(data_));
}

bool BooksModel::followsYear() const
{
    return kind_ != u"entry" && kind_ != u"new" && kind_ != u"bankline";
}

void BooksModel::setData(BooksData value)
{
    assignChanged(*this, data_, std::move(value), &BooksModel::dataChanged);
}

void BooksModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &BooksModel::busyChanged);
}

QList<BookEntryRow> BooksModel::entries() const
{
    QList<BookEntryRow> out = data_.list ? data_.list->entries : QList<BookEntryRow>();
    out.append(data_.moreEntries);
    return out;
}

QList<BookList::BankLine> BooksModel::lines() const
{
    QList<BookList::BankLine> out = data_.list ? data_.list->lines : QList<BookList::BankLine>();
    out.append(data_.moreLines);
    return out;
}

bool BooksModel::hasMore() const
{
    const std::optional<BookList> &deciding = data_.lastPage ? data_.lastPage : data_.list;
    return deciding && deciding->more;
}

qint64 BooksModel::nextOffset() const
{
    const std::optional<BookList> &deciding = data_.lastPage ? data_.lastPage : data_.list;
    if (deciding && deciding->next)
        return *deciding->next;
    return kind_ == u"bank" ? lines().size() : entries().size();
}

// ---- Loads ----

void BooksModel::load()
{
    ++loads_;
    if (kind_ == u"new" || kind_ == u"bankline") {
        tasks.start("load", [this] { return readAccounts(false, {}); });
        return;
    }
    BooksData d = data_;
    d.moreEntries.clear();
    d.moreLines.clear();
    d.lastPage.reset();
    data_ = std::move(d); // not drawn: the answer draws
    ++generation;
    tasks.start("load", [this, gen = generation] { return read(gen); });
}

Task<std::optional<BooksYear>> BooksModel::readYear()
{
    auto reading = apiOf<BooksApi>(app).books(AppStores::of(app).feature<BooksStore>().year());
    const JObj answer = co_await std::move(reading);
    co_return BooksYear::of(answer);
}

Task<void> BooksModel::read(int gen)
{
    std::optional<QString> failure;
    try {
        BooksApi &api = apiOf<BooksApi>(app);
        if (kind_ == u"entry") {
            auto reading = api.bookEntry(id_);
            const JObj answer = co_await std::move(reading);
            BooksData d = data_;
            d.entry = BookEntry::of(answer);
            d.error.reset();
            setData(std::move(d));
            co_return;
        }
        // A ledger of the year held goes out beside the year's read, which names
        // the year it answers for: one wait for the two instead of one after the
        // other. Dropped (and so cancelled) when the answer names another year.
        const qint64 held = AppStores::of(app).feature<BooksStore>().year();
        std::optional<Task<BookLedger>> early;
        if (kind_ == u"ledger" && held != 0)
            early.emplace(api.bookLedgerRecord(id_, held));
        auto yearReading = readYear();
        const std::optional<BooksYear> year = co_await std::move(yearReading);
        if (gen != generation)
            co_return;
        if (kind_ == u"home") {
            BooksData d = data_;
            d.year = year;
            d.error.reset();
            setData(std::move(d));
            if (AppStores::of(app).feature<BooksStore>().year() == 0)
                AppStores::of(app).feature<BooksStore>().setYear(year->year); // keys a load for that year
            co_return;
        }
        if (AppStores::of(app).feature<BooksStore>().year() == 0 && year->year != 0) {
            AppStores::of(app).feature<BooksStore>().setYear(year->year); // keys the load for that year
            co_return;
        }
        const qint64 y = year->year;
        BooksData d;
        if (kind_ == u"ledger") {
            if (!early || y != held)
                early.emplace(api.bookLedgerRecord(id_, y));
            BookLedger ledger = co_await std::move(*early);
            if (gen != generation)
                co_return;
            d = data_;
            d.ledger = std::move(ledger);
        } else {
            std::optional<JObj> answer;
            if (kind_ == u"entries") {
                auto call = api.bookEntries(y, filter_, 0);
                answer = co_await std::move(call);
            } else if (kind_ == u"accounts") {
                auto call = api.bookAccounts(y);
                answer = co_await std::move(call);
            } else if (kind_ == u"trial") {
                auto call = api.bookReport(BooksApi::BookReport::Trial, y);
                answer = co_await std::move(call);
            } else if (kind_ == u"pnl") {
                auto call = api.bookReport(BooksApi::BookReport::Pnl, y);
                answer = co_await std::move(call);
            } else if (kind_ == u"balance") {
                auto call = api.bookReport(BooksApi::BookReport::Balance, y);
                answer = co_await std::move(call);
            } else if (kind_ == u"bank") {
                auto call = api.bookBank(0);
                answer = co_await std::move(call);
            }
            if (gen != generation)
                co_return;
            d = data_;
            d.list = answer ? std::optional<BookList>(BookList::of(kind_, *answer)) : std::nullopt;
        }
        d.year = year;
        d.error.reset();
        setData(std::move(d));
        co_return;
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (failure && gen == generation) {
        BooksData d = data_;
        d.error = failure;
        setData(std::move(d));
    }
}

void BooksModel::setFilter(const QString &key)
{
    if (key == filter_)
        return;
    filter_ = key;
    BooksData d = data_;
    setData(std::move(d)); // the chips show the new filter at once
    load();
}

void BooksModel::pickYear(qint64 year)
{
    BooksData d = data_;
    if (kind_ == u"ledger")
        d.ledger.reset();
    else
        d.year.reset();
    setData(std::move(d));
    if (year != AppStores::of(app).feature<BooksStore>().year())
        AppStores::of(app).feature<BooksStore>().setYear(year);
    else
        load(); // the server answered for another year: load the stored one again
}

void BooksModel::started()
{
    BooksData d = data_;
    d.year.reset();
    setData(std::move(d));
    AppStores::of(app).feature<BooksStore>().setYear(0);
    load();
}

void BooksModel::setClosed(BookClosed closed)
{
    BooksData d = data_;
    d.closed = std::move(closed);
    data_ = std::move(d); // drawn with the reload's answer
    load();
}

// ---- Pages ----

void BooksModel::more()
{
    if (busy_ || !hasMore())
        return;
    setBusy(true);
    tasks.start([this, gen = generation, offset = nextOffset()] { return readPage(gen, offset); });
}

Task<void> BooksModel::readPage(int gen, qint64 offset)
{
    const bool bank = kind_ == u"bank";
    std::optional<QString> failure;
    JObj answer;
    try {
        if (bank) {
            auto call = apiOf<BooksApi>(app).bookBank(offset);
            answer = co_await std::move(call);
        } else {
            const qint64 year = data_.year ? data_.year->year : 0;
            auto call = apiOf<BooksApi>(app).bookEntries(year, filter_, offset);
            answer = co_await std::move(call);
        }
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        failure = userMessage(std::current_exception()).value_or(QString());
    }
    if (failure && !failure->isEmpty())
        app.toast(*failure);
    if (!failure && gen == generation) { // else a page of the list a reload replaced
        const BookList page = BookList::of(kind_, answer);
        BooksData d = data_;
        d.moreEntries.append(page.entries);
        d.moreLines.append(page.lines);
        d.lastPage = page;
        setData(std::move(d));
    }
    setBusy(false);
}

// ---- Accounts ----

void BooksModel::reloadAccounts(std::function<void()> then)
{
    tasks.start([this, then] { return readAccounts(true, then); });
}

Task<void> BooksModel::readAccounts(bool again, std::function<void()> then)
{
    std::optional<QString> failure;
    try {
        auto reading = apiOf<BooksApi>(app).bookAccounts(0);
        const JObj answer = co_await std::move(reading);
        QList<BookAccount> shown;
        for (const BookAccount &a : BookAccount::listOf(answer)) {
            if (!a.hidden)
                shown.append(a);
        }
        BooksData d = data_;
        d.accounts = shown;
        setData(std::move(d));
    } catch (const CancelledError &) {
        throw;
    } catch (...) {
        failure = userMessage(std::current_exception()).value_or(QString());
    }
    if (failure) {
        BooksData d = data_;
        if (again || kind_ == u"bankline")
            d.accounts.reset(); // the form falls back to the error or the spinner; the sheet drops its picker
        else
            d.error = failure;
        setData(std::move(d));
    }
    // A bank line's sheet reads the entries the line may join once, whatever the
    // accounts gave; their failure is told, the sheet then offers none.
    if (kind_ == u"bankline" && !again) {
        try {
            auto entriesReading = apiOf<BooksApi>(app).bookBankEntries(id_);
            const JObj offered = co_await std::move(entriesReading);
            BooksData withEntries = data_;
            withEntries.offered.clear();
            for (const JObj &e : offered.objs("entries"))
                withEntries.offered.append(BookEntryRow::of(e));
            setData(std::move(withEntries));
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
        }
    }
    if (then)
        then();
}
