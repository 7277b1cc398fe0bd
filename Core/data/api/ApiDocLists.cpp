// The documents as lists (the first page of all documents or of one client's,
// older pages by the cursor the caller keeps, a search, one client's documents).
// Every first page of all documents read from the server goes to the core's
// onDocuments (what its pick keeps of it, picked where the page is decoded)
// before documents() returns, so the alerts built on it follow.

#include "Core/data/api/DocsApi.h"

#include "Core/data/ApiCore.h"
#include "Core/data/Http.h"
#include "Core/data/HttpCache.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/RecordSupport.h"

#include "Core/ThreadPool.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Each document made where it lies in the list, a long list in parts on the
// pool's threads when it is decoded there (Records::listOf).
QList<Doc> docsIn(const JObj &answer)
{
    return Records::listOf<Doc>(answer, "documents");
}

DocPage pageIn(const JObj &answer)
{
    return DocPage{docsIn(answer), answer.boolean("more"), answer.text("next")};
}

// What the core's onDocuments reads of a list of all documents.
QList<Doc> pickedOf(ApiCore::DocsPick pick, const QList<Doc> &all)
{
    return pick ? pick(all) : all;
}

// A page kept with what each screen's index worked out of its documents: the
// first by the read that decoded the page, in that very job; another screen's
// by its own first step from the kept page (in the pool for a recall), once.
// Both the home and the documents list read this one answer, and each finds
// its own index beside the one decoded page.
class IndexedPage
{
public:
    using Index = std::shared_ptr<const void> (*)(const QList<Doc> &);

    IndexedPage(DocPage made, Index index, ApiCore::DocsPick pick)
        : page(std::move(made)), picked(pickedOf(pick, page.items))
    {
        indexes.append({index, index(page.items)});
    }

    const DocPage page;
    // What the core's onDocuments reads of the page, picked in the job that
    // decoded it: the main thread does not read every document again.
    const QList<Doc> picked;

    // The index `index` makes of the page, made now when none has asked before.
    std::shared_ptr<const void> by(Index index) const
    {
        {
            const QMutexLocker locker(&lock);
            if (std::shared_ptr<const void> known = kept(index))
                return known;
        }
        std::shared_ptr<const void> made = index(page.items); // not under the lock
        const QMutexLocker locker(&lock);
        if (std::shared_ptr<const void> known = kept(index))
            return known; // another step made it meanwhile: one index for all
        indexes.append({index, made});
        return made;
    }

private:
    std::shared_ptr<const void> kept(Index index) const // the lock held
    {
        for (const auto &[fn, made] : std::as_const(indexes)) {
            if (fn == index)
                return made;
        }
        return nullptr;
    }

    mutable QMutex lock; // the steps of several reads may run at once
    mutable QList<std::pair<Index, std::shared_ptr<const void>>> indexes;
};

// A step's result, with what the core's onDocuments reads of the page beside it.
struct Stepped
{
    std::shared_ptr<void> value;
    QList<Doc> picked;
    bool none = false;
};

} // namespace

Task<DocPage> DocsApi::documents(std::optional<QString> clientId)
{
    if (core_.devEmpty())
        co_return DocPage();
    const QString path = clientId ? u"/api/documents?clientId=" + enc(*clientId) : QStringLiteral("/api/documents");
    auto reading = http_.get(path, &pageIn);
    DocPage page = co_await std::move(reading);
    if (!clientId)
        announce(pickedOf(core_.docsPick(), page.items), page.items.isEmpty());
    co_return page;
}

void DocsApi::announce(const QList<Doc> &picked, bool none) const
{
    // A peek draws from a remembered answer: nothing new for the alerts.
    if (!Peek::active.get() && core_.onDocuments())
        core_.onDocuments()(picked, none); // tasks run on the main thread: this is the main thread
}

Task<std::shared_ptr<void>> DocsApi::documentsStepped(PageIndex index, PageStep step)
{
    if (core_.devEmpty()) {
        const std::shared_ptr<const void> none = index(QList<Doc>());
        std::shared_ptr<void> empty = step(DocPage(), none.get());
        announce({}, true);
        co_return empty;
    }
    // One key for every index: the page is decoded once for all the screens
    // that read it, and each finds its index beside it.
    AnswerDecode::Rows rows{reinterpret_cast<const void *>(&pageIn),
                            [index, pick = core_.docsPick()](const JObj &answer) -> std::shared_ptr<const void> {
                                return std::make_shared<const IndexedPage>(pageIn(answer), index, pick);
                            },
                            [index, step = std::move(step)](const std::shared_ptr<const void> &made) -> std::shared_ptr<void> {
                                const auto *kept = static_cast<const IndexedPage *>(made.get());
                                const std::shared_ptr<const void> worked = kept->by(index);
                                return std::make_shared<Stepped>(
                                    Stepped{step(kept->page, worked.get()), kept->picked, kept->page.items.isEmpty()});
                            }};
    auto reading = http_.getKept(QStringLiteral("/api/documents"), std::move(rows));
    const AnswerDecode::Record record = co_await std::move(reading);
    if (record.failure)
        std::rethrow_exception(record.failure);
    const auto *stepped = static_cast<const Stepped *>(record.value.get());
    announce(stepped->picked, stepped->none);
    co_return stepped->value;
}

Task<DocPage> DocsApi::olderDocuments(QString next)
{
    if (next.trimmed().isEmpty())
        co_return DocPage();
    auto reading = http_.get(u"/api/documents?limit=2000&before=" + enc(next), &pageIn);
    DocPage page = co_await std::move(reading);
    co_return page;
}

Task<std::optional<Doc>> DocsApi::recalledDocSummary(QString id) const
{
    // An id of plain characters is written as it is in the answer's text, so a
    // page kept as its text is parsed only when it names the id; any other id
    // parses them all.
    const bool plain = std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.');
    });
    const QByteArray quoted = plain ? '"' + id.toLatin1() + '"' : QByteArray();
    // Only the documents lists: other answers under the same path hold rows of
    // another kind in their "documents" (a client's open delivery notes carry no
    // client), and a draft made from one of those would lose its client.
    const auto isList = [](QStringView path) {
        return path == u"/api/documents" || path.startsWith(u"/api/documents?");
    };
    const QList<HttpCache::Kept> kept = http_.cache().keptWhere(isList, quoted);
    auto find = [kept, id]() -> std::optional<Doc> {
        for (const HttpCache::Kept &k : kept) {
            const std::optional<JObj> answer = HttpCache::answerOf(k);
            if (!answer)
                continue;
            for (const JObj &o : answer->objs("documents")) {
                if (o.text("id") == id)
                    return Doc::of(o);
            }
        }
        return std::nullopt;
    };
    qsizetype bytes = 0;
    for (const HttpCache::Kept &k : kept)
        bytes += k.text.size();
    if (bytes < AnswerDecode::POOL_BYTES)
        co_return find();
    auto finding = Async::runInPool(std::move(find));
    std::optional<Doc> found = co_await std::move(finding);
    co_return found;
}

Task<QList<Doc>> DocsApi::searchDocuments(QString q)
{
    auto reading = http_.get(u"/api/documents?q=" + enc(q), &docsIn);
    QList<Doc> found = co_await std::move(reading);
    co_return found;
}
