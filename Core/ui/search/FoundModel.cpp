/*
 * Holds the clients, documents and, if asked for, items that a search looks through. open() shows
 * the remembered answers first and reads from the server only what is missing, load() reads
 * everything anew, and find() adds documents from beyond the first page. Each open or load takes a
 * new number from `gen`, and a task whose number is no longer current must leave the error and
 * loading state alone. The shown document list is derived: mergeDocs() has to run after either the
 * first page or the older finds change.
 */
#include "Core/ui/search/FoundModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/data/ClientsAt.h"
#include "Core/ui/docs/DocStatus.h"

#include <chrono>

FoundModel::FoundModel(AppModel &model, bool items, QObject *parent)
    : QObject(parent), app(model), withItems(items)
{
}

FoundModel::~FoundModel() = default;

// The first page keeps its order and its copy of a document wins; older finds follow, each id
// once. A first page of a, b with finds b, c, c gives a, b, c. Without a first page the result is
// empty even if there are finds.
void FoundModel::mergeDocs()
{
    if (!first_ || older_.isEmpty()) {
        docs_ = first_;
        return;
    }
    QList<Doc> all = *first_;
    QSet<QString> known;
    for (const Doc &d : all)
        known.insert(d.id);
    for (const Doc &d : older_) {
        if (!known.contains(d.id)) {
            known.insert(d.id);
            all.append(d);
        }
    }
    docs_ = std::move(all);
}

template<class Record, class Texts>
void FoundModel::Kept<Record, Texts>::follow(const QList<Record> &list)
{
    // `of` shares the list the texts were made from, so that list's data stays
    // alive and no list assigned since can take its address.
    if (of.constData() == list.constData() && of.size() == list.size())
        return;
    of = list;
    // The texts are matched to records by position, so a different list makes all of them stale.
    texts.clear();
}

QList<Client> FoundModel::shownClients(const QString &query, qsizetype limit) const
{
    if (!clients_)
        return {};
    // Must come before the search, which is given the kept texts and would otherwise pair them
    // with records of an earlier list.
    clientTexts.follow(*clients_);
    QList<Client> shown;
    for (const qsizetype i : visibleClientsAt(*clients_, query.trimmed(), std::nullopt, limit, &clientTexts.texts))
        shown.append(clients_->at(i));
    return shown;
}

QList<Doc> FoundModel::shownDocs(const QString &query, qsizetype limit) const
{
    if (!docs_)
        return {};
    const DocSearch search(query);
    // A blank query filters nothing: the first `limit` documents are shown as they stand.
    if (search.blank())
        return docs_->mid(0, limit);
    docTexts.follow(*docs_);
    QList<Doc> shown;
    // Texts are made only as far as the scan gets. If the limit is reached at index 40, 41 texts
    // are kept; the next query reuses them and makes new ones from index 41.
    for (qsizetype i = 0; i < docs_->size() && shown.size() < limit; ++i) {
        const Doc &d = docs_->at(i);
        // The scan starts at 0 and adds a text whenever it reaches the end of the kept ones, so
        // the entry at i exists by the time it is read below.
        if (i == docTexts.texts.size())
            docTexts.texts.append(DocSearch::kept(d, shownTotal(d).abs()));
        if (search.hitsKept(docTexts.texts.at(i)))
            shown.append(d);
    }
    return shown;
}

void FoundModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &FoundModel::errorChanged);
}

void FoundModel::setLoading(bool value)
{
    assignChanged(*this, loading_, value, &FoundModel::loadingChanged);
}

// Failures of a superseded run are dropped, and the first error stays in place when a later read
// fails too. A failure that has no user text sets nothing.
void FoundModel::fail(std::exception_ptr failure, qint64 mine)
{
    if (mine != gen || error_)
        return;
    if (const auto text = userMessage(std::move(failure)))
        setError(*text);
}

void FoundModel::open(bool refetchEmpty)
{
    // Raised before the task starts, so a run still waiting for an answer finds its number
    // outdated when it resumes.
    const qint64 mine = ++gen;
    tasks.start("load", [this, refetchEmpty, mine]() { return openTask(refetchEmpty, mine); });
}

Task<void> FoundModel::openTask(bool refetchEmpty, qint64 mine)
{
    // The lists of the recent answers: small ones at once, before open() returns;
    // large ones parsed and decoded in the pool side by side, and shown together
    // when they have come. A newer load or open cancels this task.
    ApiCore &api = apiCoreOf(app);
    auto clientsKnown = api.client<ClientsApi>().recall([](ClientsApi &a) { return a.clients(); });
    auto docsKnown = api.client<DocsApi>().recall([](DocsApi &a) { return a.documents(); });
    std::optional<Task<std::optional<QList<Item>>>> itemsKnown;
    if (withItems)
        itemsKnown.emplace(api.client<ItemsApi>().recall([](ItemsApi &a) { return a.items(); }));
    // Tested before any of them is awaited: if all answers are already there, the loading state is
    // not raised ahead of showing them.
    const bool atOnce = clientsKnown.isDone() && docsKnown.isDone() && (!itemsKnown || itemsKnown->isDone());
    if (!atOnce)
        setLoading(true);
    std::optional<QList<Client>> clients = co_await std::move(clientsKnown);
    std::optional<DocPage> page = co_await std::move(docsKnown);
    std::optional<QList<Item>> items;
    if (itemsKnown)
        items = co_await std::move(*itemsKnown);
    if (mine != gen || Async::isCancelled())
        co_return; // a newer load or open owns the lists
    // With nothing remembered, clients and items become unset and are read below; the documents
    // instead keep the page they had.
    clients_ = std::move(clients);
    if (page) {
        first_ = std::move(page->items);
        more_ = page->more;
        mergeDocs();
    }
    if (withItems)
        items_ = std::move(items);
    Q_EMIT listsChanged();

    // An unset list is always read. A remembered empty one is read again only with refetchEmpty;
    // otherwise it counts as the answer.
    const auto missing = [refetchEmpty](const auto &list) { return !list || (refetchEmpty && list->isEmpty()); };
    setLoading(true);
    // Each list has its own try, so a failed read does not keep the following ones from being
    // made.
    if (missing(clients_)) {
        try {
            auto reading = apiOf<ClientsApi>(app).clients();
            QList<Client> list = co_await std::move(reading);
            clients_ = std::move(list);
            Q_EMIT listsChanged();
        } catch (...) {
            fail(std::current_exception(), mine);
        }
    }
    if (missing(first_)) {
        try {
            auto reading = apiOf<DocsApi>(app).documents();
            DocPage page = co_await std::move(reading);
            first_ = std::move(page.items);
            more_ = page.more;
            mergeDocs();
            Q_EMIT listsChanged();
        } catch (...) {
            fail(std::current_exception(), mine);
        }
    }
    if (withItems && missing(items_)) {
        try {
            auto reading = apiOf<ItemsApi>(app).items();
            QList<Item> list = co_await std::move(reading);
            items_ = std::move(list);
            Q_EMIT listsChanged();
        } catch (...) {
            fail(std::current_exception(), mine);
        }
    }
    // A newer run has its own loading state, which an outdated one must not switch off.
    if (mine == gen)
        setLoading(false);
}

void FoundModel::load(const QString &query)
{
    const qint64 mine = ++gen;
    setError(std::nullopt);
    tasks.start("load", [this, query, mine]() { return loadTask(query, mine); });
}

Task<void> FoundModel::loadTask(QString query, qint64 mine)
{
    setLoading(true);
    // The three reads start together and are taken in order.
    ApiCore &api = apiCoreOf(app);
    auto clientsRead = api.client<ClientsApi>().clients();
    auto docsRead = api.client<DocsApi>().documents();
    std::optional<Task<QList<Item>>> itemsRead;
    if (withItems)
        itemsRead.emplace(api.client<ItemsApi>().items());
    try {
        QList<Client> list = co_await std::move(clientsRead);
        // Checked after the wait because the number may have moved on: if this run has 4 and an
        // open() has since taken 5, the answer is discarded.
        if (mine == gen) {
            clients_ = std::move(list);
            Q_EMIT listsChanged();
        }
    } catch (...) {
        fail(std::current_exception(), mine);
    }
    try {
        DocPage page = co_await std::move(docsRead);
        if (mine == gen) {
            first_ = std::move(page.items);
            more_ = page.more;
            // Only the first page was replaced; earlier finds are merged in again behind it.
            mergeDocs();
            Q_EMIT listsChanged();
        }
    } catch (...) {
        fail(std::current_exception(), mine);
    }
    if (itemsRead) {
        try {
            QList<Item> list = co_await std::move(*itemsRead);
            if (mine == gen) {
                items_ = std::move(list);
                Q_EMIT listsChanged();
            }
        } catch (...) {
            fail(std::current_exception(), mine);
        }
    }
    if (mine != gen)
        co_return;
    setLoading(false);
    // Comes last because find() needs to know whether there are documents beyond the first page,
    // which the read above has just settled. No typing is being waited for, so there is no delay.
    find(query, false);
}

void FoundModel::find(const QString &query, bool delayed)
{
    const QString text = query.trimmed();
    // The server is asked only if the first page is not everything, the trimmed text has at least
    // two characters and it was not asked before: " ab " is searched as "ab", while " a " is not
    // searched.
    if (!more_ || text.size() < 2 || asked.contains(text))
        return;
    // Marked before the task starts, so the same text typed again during the delay or the read
    // sends no second request.
    asked.insert(text);
    tasks.start([this, text, delayed]() { return findTask(text, delayed); });
}

Task<void> FoundModel::findTask(QString text, bool delayed)
{
    try {
        if (delayed) {
            auto pause = Async::sleep(std::chrono::milliseconds(FIND_DELAY_MS));
            co_await std::move(pause);
        }
        auto reading = apiOf<DocsApi>(app).searchDocuments(text);
        const QList<Doc> found = co_await std::move(reading);
        if (found.isEmpty())
            co_return;
        // Finds of successive searches pile up here, repeats included; mergeDocs() drops the
        // repeats.
        older_ += found;
        mergeDocs();
        Q_EMIT listsChanged();
    } catch (...) {
        // A failed search finds nothing more; the first page still answers.
    }
}
