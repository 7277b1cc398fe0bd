#include "Core/ui/docs/DocsModel.h"

#include "Core/Assign.h"
#include "Core/Clock.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocsListIndex.h"

#include <chrono>

namespace {

// The documents of the page held before that a fresh first page no longer holds
// because newer ones pushed them past its end: those after the last document both
// pages hold. One missing in between was removed and goes.
QList<Doc> pushedOff(const std::optional<QList<Doc>> &before, const QList<Doc> &fresh, bool more)
{
    if (!before || !more)
        return {};
    QSet<QString> now;
    for (const Doc &d : fresh)
        now.insert(d.id);
    qsizetype last = -1;
    for (qsizetype i = 0; i < before->size(); ++i) {
        if (now.contains(before->at(i).id))
            last = i;
    }
    if (last < 0)
        return {};
    return before->mid(last + 1);
}

// The list's index of a first page, made in the job that decodes it (for a long
// page in the pool, while its documents are fresh in that thread's caches).
DocsListIndex listIndexOf(const QList<Doc> &docs)
{
    return DocsListIndex(docs);
}

// The first page with an index of its own: the one kept beside a recalled page
// is shared, and the screen's own may make more of it on the main thread.
Task<std::pair<DocPage, std::shared_ptr<DocsListIndex>>> indexedPage(DocsApi &api)
{
    return api.documentsWith<&listIndexOf>(
        [](const DocPage &, const DocsListIndex &index) { return std::make_shared<DocsListIndex>(index); });
}

} // namespace

DocsModel::DocsModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    // From the recent answers: a small page at once, before this returns; a large
    // one is parsed and decoded in the pool, and shown when it comes. A load asked
    // for meanwhile waits for it (load()).
    recalling = true;
    tasks.start("recall", [this]() -> Task<void> {
        std::optional<std::pair<DocPage, std::shared_ptr<DocsListIndex>>> first;
        try {
            auto reading = apiOf<DocsApi>(this->app).recall(&indexedPage);
            first = co_await std::move(reading);
        } catch (const CancelledError &) {
            // the model is going: nothing is shown
        }
        recalling = false;
        if (first && !docs_ && !Async::isCancelled())
            setDocs(std::move(first->first.items), std::move(first->second));
        // The load asked for meanwhile, from the event loop: the page is painted
        // first, and the fresh page's transfer does not share the processor with
        // that paint. None once the model is retired: its scope starts nothing.
        if (std::exchange(loadAfterRecall, false))
            QMetaObject::invokeMethod(this, &DocsModel::load, Qt::QueuedConnection);
    });
}

DocsModel::~DocsModel()
{
    // Thousands of documents take milliseconds to free: not on the main thread.
    Async::releaseInPool(std::move(docs_));
    if (index_)
        Async::releaseInPool(std::move(index_));
    if (!older_.isEmpty())
        Async::releaseInPool(std::move(older_));
}

void DocsModel::setDocs(std::optional<QList<Doc>> value, std::shared_ptr<DocsListIndex> index)
{
    std::optional<QList<Doc>> old = docs_; // freed in the pool once the views hold the new page
    // In place before the views hear of the page, and taken by them only while
    // made from it (takeIndex()).
    std::shared_ptr<DocsListIndex> oldIndex = std::exchange(index_, std::move(index));
    assignChanged(*this, docs_, std::move(value), &DocsModel::docsChanged);
    Async::releaseInPool(std::move(old));
    if (oldIndex)
        Async::releaseInPool(std::move(oldIndex));
}

std::shared_ptr<DocsListIndex> DocsModel::takeIndex(const QList<Doc> &list)
{
    if (!index_ || index_->docs().constData() != list.constData() || index_->docs().size() != list.size())
        return nullptr;
    return std::exchange(index_, nullptr);
}

void DocsModel::setError(std::optional<QString> value)
{
    assignChanged(*this, error_, std::move(value), &DocsModel::errorChanged);
}

void DocsModel::setOlder(QList<Doc> value)
{
    QList<Doc> old = older_;
    assignChanged(*this, older_, std::move(value), &DocsModel::olderChanged);
    if (!old.isEmpty())
        Async::releaseInPool(std::move(old));
}

void DocsModel::setMore(bool value)
{
    assignChanged(*this, more_, value, &DocsModel::moreChanged);
}

void DocsModel::setLoadingOlder(bool value)
{
    assignChanged(*this, loadingOlder_, value, &DocsModel::loadingOlderChanged);
}

std::optional<QList<Doc>> DocsModel::shown() const
{
    if (!docs_)
        return std::nullopt;
    if (older_.isEmpty())
        return docs_;
    QList<Doc> list = *docs_;
    QSet<QString> seen;
    seen.reserve(docs_->size() + older_.size());
    for (const Doc &d : *docs_)
        seen.insert(d.id);
    // A document both paged back and found by a search arrives twice: listed once.
    for (const Doc &d : older_) {
        if (!seen.contains(d.id)) {
            seen.insert(d.id);
            list.append(d);
        }
    }
    return list;
}

void DocsModel::load()
{
    setError(std::nullopt);
    // While a large remembered page is decoded in the pool, the fresh one would be
    // decoded beside it and halve its speed on a small machine: it is asked for
    // as soon as the remembered page is shown.
    if (recalling) {
        loadAfterRecall = true;
        return;
    }
    const quint64 mine = ++loads;
    tasks.start("load", [this, mine]() -> Task<void> {
        std::optional<std::pair<DocPage, std::shared_ptr<DocsListIndex>>> read;
        std::exception_ptr failure;
        try {
            auto reading = indexedPage(apiOf<DocsApi>(app));
            read = co_await std::move(reading);
        } catch (...) {
            failure = std::current_exception();
        }
        if (mine != loads || Async::isCancelled())
            co_return; // a newer load owns the list now, or the model is going
        if (read) {
            const DocPage *page = &read->first;
            const bool paged = !older_.isEmpty();
            // A new document moves the page's oldest past its end: the list keeps
            // them, so what it counts does not shrink under a new document.
            const QList<Doc> kept = pushedOff(docs_, page->items, page->more);
            setDocs(page->items, std::move(read->second));
            if (!kept.isEmpty())
                setOlder(kept + older_);
            // Paged-back documents keep their cursor: a refresh starts no new paging.
            if (!paged) {
                next_ = page->next;
                setMore(page->more);
            }
            co_return;
        }
        if (const std::optional<QString> text = userMessage(failure))
            setError(*text);
    });
}

void DocsModel::loadOlder()
{
    if (loadingOlder_ || !more_)
        return;
    setLoadingOlder(true);
    tasks.start("older", [this]() -> Task<void> {
        try {
            auto reading = apiOf<DocsApi>(app).olderDocuments(next_);
            const DocPage page = co_await std::move(reading);
            if (Async::isCancelled())
                co_return;
            setOlder(older_ + page.items);
            next_ = page.next;
            setMore(page.more);
        } catch (const ApiException &e) {
            app.toast(userMessage(e));
        } catch (...) {
            // Cancelled, or a failure without words: the user may page back again.
        }
        setLoadingOlder(false);
    });
}

void DocsModel::searchServer(const QString &query)
{
    const QString text = query.trimmed();
    if (!more_ || text.size() < 2 || asked_.contains(text))
        return;
    asked_.insert(text);
    tasks.start([this, text]() -> Task<void> {
        try {
            auto pause = Async::sleep(std::chrono::milliseconds(SEARCH_DELAY_MS));
            co_await std::move(pause);
            auto reading = apiOf<DocsApi>(app).searchDocuments(text);
            const QList<Doc> found = co_await std::move(reading);
            if (Async::isCancelled())
                co_return;
            QSet<QString> known;
            for (const Doc &d : docs_.value_or(QList<Doc>()))
                known.insert(d.id);
            for (const Doc &d : older_)
                known.insert(d.id);
            QList<Doc> added;
            for (const Doc &d : found) {
                if (!known.contains(d.id))
                    added.append(d);
            }
            if (!added.isEmpty())
                setOlder(older_ + added);
        } catch (...) {
            // A failed search shows nothing; the text stays asked.
        }
    });
}
