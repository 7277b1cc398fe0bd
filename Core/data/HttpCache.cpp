/*
 * Keeps answers by path in memory and lets equal reads share one request. New answers go through
 * keep(), which checks the generation, replaces the path's old entry and makes room; look-ups copy
 * an entry out under recentLock and parse it after the lock is released. The map, the sizes, their
 * sum and the order list describe the same set of entries, so they change together under that
 * lock. A reader takes generation() before it sends and hands it back to remember(), which ignores
 * the answer when the number has moved on. The in-flight table has its own lock, and the two are
 * not held at once.
 */
#include "Core/data/HttpCache.h"

#include "Core/data/AnswerDecode.h"
#include "Core/data/Peek.h"
#include "Core/Spread.h"
#include "Core/ThreadPool.h"

#include <QByteArrayView>
#include <QMutexLocker>

namespace {

// Whether the body of an answer that parsed is an object's text: only that
// parses back to the answer. An empty body or JSON of another kind gave an
// empty object, which is kept as it is.
bool objectText(const QByteArray &body)
{
    // A leading byte order mark and JSON white space are passed over, so "\n {" counts as an
    // object, while "[1]" and a blank body do not. A true result also means the body is not empty,
    // which answerOf() relies on to tell a text from a tree.
    QByteArrayView rest(body);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    for (const char c : rest) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c == '{';
    }
    return false;
}

} // namespace

std::pair<bool, std::shared_ptr<HttpPending>> HttpCache::joinInflight(const QString &path)
{
    // The look-up and the insert are under one lock, so a path cannot get two leaders.
    QMutexLocker locker(&inflightLock);
    if (const auto found = inflight.constFind(path); found != inflight.cend())
        return {false, *found};
    auto pending = std::make_shared<HttpPending>();
    inflight.insert(path, pending);
    return {true, pending};
}

void HttpCache::leaveInflight(const QString &path, const std::shared_ptr<HttpPending> &pending)
{
    QMutexLocker locker(&inflightLock);
    const auto found = inflight.find(path);
    if (found != inflight.end() && *found == pending)
        inflight.erase(found);
}

bool HttpCache::isInflight(const QString &path) const
{
    QMutexLocker locker(&inflightLock);
    return inflight.contains(path);
}

bool HttpCache::holdsInflight(const QString &path, const std::shared_ptr<HttpPending> &pending) const
{
    QMutexLocker locker(&inflightLock);
    return inflight.value(path) == pending;
}

qint64 HttpCache::generation() const
{
    QMutexLocker locker(&recentLock);
    return gen;
}

// With `bytes` left at 0 the answer takes nothing from the budget and is bounded by CAPACITY
// alone.
void HttpCache::remember(const QString &path, const JObj &answer, qint64 since, qint64 bytes)
{
    keep(path, Kept{QByteArray(), answer, nullptr, nullptr}, since, bytes);
}

void HttpCache::remember(const QString &path, const JObj &answer, qint64 since, const QByteArray &body,
                         const AnswerDecode::Rows *rows)
{
    if (!objectText(body)) {
        keep(path, Kept{QByteArray(), answer, nullptr, nullptr}, since, body.size());
        return;
    }
    Kept kept{body, JObj(), nullptr, nullptr};
    // Rows are stored together with their key, since a later peek may step from them only when its
    // own decoding has the same key.
    if (rows && *rows->made) {
        kept.rows = *rows->made;
        kept.rowsKey = rows->key;
    }
    keep(path, std::move(kept), since, body.size());
}

void HttpCache::keepRows(const QString &path, const QByteArray &text, const AnswerDecode::Rows &rows)
{
    if (!*rows.made)
        return;
    DroppedRows dropped;
    QMutexLocker locker(&recentLock);
    // isSharedWith() compares the buffer, not the characters: a new answer with equal bytes is
    // still another text. The caller must therefore pass the QByteArray it got from the entry, not
    // a rebuilt copy.
    const auto found = recent.find(path);
    // Another text since (the entry replaced, or forgotten and read again): the
    // rows are of none that is kept.
    if (found == recent.end() || !found->text.isSharedWith(text))
        return;
    dropped.append(std::exchange(found->rows, *rows.made));
    found->rowsKey = rows.key;
}

std::shared_ptr<const void> HttpCache::keptRows(const QString &path) const
{
    QMutexLocker locker(&recentLock);
    return recent.value(path).rows;
}

std::optional<JObj> HttpCache::answerOf(const Kept &kept)
{
    // An empty text marks an entry kept as a tree.
    if (kept.text.isEmpty())
        return kept.tree;
    const std::optional<Json> parsed = AnswerDecode::parse(kept.text);
    if (!parsed)
        return std::nullopt; // it parsed when it came: never so
    return parsed->asObj();
}

void HttpCache::keep(const QString &path, Kept kept, qint64 since, qint64 bytes)
{
    DroppedRows dropped;
    QMutexLocker locker(&recentLock);
    // The generation is compared under the same lock that forgetAll() raises it under, so an old
    // answer cannot slip in after the clearing.
    if (since != gen)
        return; // the session changed while the read was in flight
    // The old entry goes first, so its bytes and its place do not count against the new one. It is
    // gone even when the new answer proves too large to keep.
    if (recentOrder.removeOne(path)) {
        dropped.append(recent.take(path).rows);
        held -= sizes.take(path);
    }
    // One answer over the whole budget would empty the cache and still not fit.
    if (bytes > BYTE_BUDGET)
        return;
    // Room is made before the insert: with 80 entries a new path drops one and the count returns
    // to 80. With 30 MiB held and 5 MiB coming, the oldest go until at most 27 MiB remain. The
    // loop ends because an empty cache holds 0 bytes and the answer alone fits.
    while (!recentOrder.isEmpty() && (recentOrder.size() >= CAPACITY || held + bytes > BYTE_BUDGET))
        dropOldest(dropped);
    recent.insert(path, std::move(kept));
    sizes.insert(path, bytes);
    held += bytes;
    recentOrder.append(path);
}

void HttpCache::dropOldest(DroppedRows &dropped)
{
    const QString oldest = recentOrder.takeFirst();
    dropped.append(recent.take(oldest).rows);
    held -= sizes.take(oldest);
}

HttpCache::DroppedRows::~DroppedRows()
{
    // Thousands of records, when these were their last holders: freed in the
    // pool, not on the thread that dropped them.
    removeIf([](const std::shared_ptr<const void> &r) { return !r; });
    if (!isEmpty())
        Async::releaseInPool(QList<std::shared_ptr<const void>>(std::move(*this)));
}

qint64 HttpCache::bytesHeld() const
{
    QMutexLocker locker(&recentLock);
    return held;
}

bool HttpCache::keptAsText(const QString &path) const
{
    QMutexLocker locker(&recentLock);
    return !recent.value(path).text.isEmpty();
}

std::optional<HttpCache::Kept> HttpCache::take(const QString &path)
{
    QMutexLocker locker(&recentLock);
    const auto found = recent.constFind(path);
    if (found == recent.cend())
        return std::nullopt;
    // Moving the path to the end makes it the last to be dropped.
    recentOrder.removeOne(path);
    recentOrder.append(path);
    return *found;
}

std::optional<JObj> HttpCache::recalled(const QString &path)
{
    // Parsed outside the lock: other threads' look-ups do not wait for it.
    const std::optional<Kept> kept = take(path);
    return kept ? answerOf(*kept) : std::nullopt;
}

// The path is taken by value because the coroutine uses it after a suspension. `record` and `rows`
// are plain pointers used after one too, so what they point to must live until the task ends.
Task<std::optional<JObj>> HttpCache::recalledInPeek(QString path, const AnswerDecode::Decoder *decoder,
                                                    AnswerDecode::Record *record, const AnswerDecode::Rows *rows)
{
    const std::optional<Kept> kept = take(path);
    if (!kept)
        co_return std::nullopt;
    // The empty object returned here means the path was found; the result itself is in *record.
    if (rows && record && kept->rows && kept->rowsKey == rows->key) {
        // The rows of this very text: only the step is worked out again.
        if (!Peek::offLoop.get()) {
            *record = AnswerDecode::stepFrom(*rows, kept->rows);
            co_return JObj();
        }
        // The job has its own copy of the step and its own hold on the rows, so the entry may be
        // dropped while it runs.
        auto stepping = Async::runInPool([step = *rows, made = kept->rows] {
            const Spread::Allowed spread;
            return AnswerDecode::stepFrom(step, made);
        });
        *record = co_await std::move(stepping);
        co_return JObj();
    }
    // Here the answer is parsed at once and *record is left as it was.
    if (!Peek::offLoop.get() || kept->text.size() < AnswerDecode::POOL_BYTES)
        co_return answerOf(*kept);
    auto decoding = AnswerDecode::inPool(kept->text, 200, decoder ? *decoder : AnswerDecode::Decoder());
    AnswerDecode::Outcome outcome = co_await std::move(decoding);
    if (!outcome.parsed)
        co_return std::nullopt; // it parsed when it came: never so
    // The entry may have been replaced during the wait, which keepRows() checks.
    if (rows)
        keepRows(path, kept->text, *rows);
    if (record)
        *record = std::move(outcome.record);
    co_return outcome.parsed->asObj();
}

QList<HttpCache::Kept> HttpCache::keptWhere(const std::function<bool(QStringView path)> &wanted,
                                            QByteArrayView holding) const
{
    QList<Kept> kept;
    {
        QMutexLocker locker(&recentLock);
        // `wanted` runs with recentLock held, so it must not call back into the cache's look-ups:
        // the mutex is not recursive.
        for (const QString &path : recentOrder) {
            if (wanted(path))
                kept.append(recent.value(path));
        }
    }
    // The byte search may be long, so it runs on the copies after the lock is released. Trees have
    // no text to search and always stay in the list.
    if (!holding.isEmpty())
        kept.removeIf([holding](const Kept &k) { return !k.text.isEmpty() && !k.text.contains(holding); });
    return kept;
}

QList<JObj> HttpCache::recalledUnder(QStringView prefix, QByteArrayView holding) const
{
    const QList<Kept> kept = keptWhere([prefix](QStringView path) { return path.startsWith(prefix); }, holding);
    QList<JObj> found;
    found.reserve(kept.size());
    for (const Kept &k : kept) {
        if (std::optional<JObj> answer = answerOf(k))
            found.append(std::move(*answer));
    }
    return found;
}

QStringList HttpCache::paths() const
{
    QMutexLocker locker(&recentLock);
    return recentOrder;
}

void HttpCache::forgetAll()
{
    {
        QMutexLocker locker(&inflightLock);
        inflight.clear();
    }
    DroppedRows dropped;
    QMutexLocker locker(&recentLock);
    // These copies keep the rows alive through clear(), so the last release is not made under the
    // lock.
    for (const Kept &kept : std::as_const(recent))
        dropped.append(kept.rows);
    recent.clear();
    sizes.clear();
    held = 0;
    recentOrder.clear();
    ++gen;
}

template<class Drop>
void HttpCache::dropWhere(Drop drop)
{
    DroppedRows dropped;
    QMutexLocker locker(&recentLock);
    QStringList kept;
    kept.reserve(recentOrder.size());
    // The order list is rebuilt in one pass, which keeps the survivors' order; `drop` is also
    // called under the lock.
    for (const QString &path : std::as_const(recentOrder)) {
        if (drop(path)) {
            dropped.append(recent.take(path).rows);
            held -= sizes.take(path);
        } else
            kept.append(path);
    }
    recentOrder = std::move(kept);
}

void HttpCache::forgetDocuments()
{
    dropWhere([](const QString &path) { return path.startsWith(QLatin1String("/api/documents")); });
}

void HttpCache::forgetUnder(QStringView write)
{
    forget(ApiChange::of(write));
}

void HttpCache::forget(const ApiChange &change)
{
    if (change.isNothing())
        return;
    {
        // The generation is not raised here, so remember() would still accept the answer of a read
        // dropped from this table; holdsInflight() is what tells the reader.
        QMutexLocker locker(&inflightLock);
        inflight.clear();
    }
    dropWhere([&change](const QString &path) { return change.covers(path); });
}
