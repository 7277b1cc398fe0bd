#pragma once

#include "Core/data/DataLayer.h"

#include "Core/Json.h"
#include "Core/Task.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/ApiChange.h"
#include "Core/data/HttpPending.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The two tables every read passes: identical reads in flight share one request
// (the in-flight table), and every successful read is kept, at most CAPACITY of
// them and BYTE_BUDGET bytes of answers (oldest dropped first; an answer larger
// than the budget is not kept), for peeks and prefix look-ups (the
// recent-response cache). Nothing here
// touches the network. An answer remembered with its text keeps the text alone,
// and a recall parses it again: a parsed tree takes more room than its text (a
// member and its value cost more than they take to write), and the records
// made from it are what screens hold (Http gives the text of large answers).
// An answer given without its text keeps its tree, the very object handed to
// callers (JSON trees are immutable, so sharing them is safe).
//
// A read that asks for it (AnswerDecode::Rows) has the rows it decoded from a
// text kept beside that text: a later peek of the path with the same rows'
// decoding steps from them, with no parse and no decoding. They belong to the
// very text they were decoded from: kept only while the entry holds it,
// dropped with it (replaced, forgotten, over the capacity or the budget), one
// decoding's rows per entry.
//
// The recent-response cache may be read from any thread; the in-flight table and
// its HttpPending belong to the main thread, as tasks do.
class HttpCache
{
public:
    static constexpr qsizetype CAPACITY = 80;
    // The answers' sizes, as their bodies came, that the cache may hold together.
    static constexpr qint64 BYTE_BUDGET = qint64(32) << 20;

    // The in-flight table. join: the leader flag and the entry of the path (a new
    // one for a leader). leave: removes the entry only when it is that very one, so
    // an entry made by a later read after forgetAll() stays.
    std::pair<bool, std::shared_ptr<HttpPending>> joinInflight(const QString &path);
    void leaveInflight(const QString &path, const std::shared_ptr<HttpPending> &pending);
    bool isInflight(const QString &path) const;
    // Whether the entry of the path is still this one: a read whose entry a write
    // or forgetAll() dropped meanwhile answers its own callers, but is not kept.
    bool holdsInflight(const QString &path, const std::shared_ptr<HttpPending> &pending) const;

    // The cache generation: raised by forgetAll() only. A read takes it before it
    // sends, and its answer is remembered only when no forgetAll() came between.
    qint64 generation() const;
    // `bytes`: the size of the answer's body, counted against BYTE_BUDGET.
    void remember(const QString &path, const JObj &answer, qint64 since, qint64 bytes = 0);
    // The answer by the body it was parsed from (a JSON object's text, as
    // parsed): the text is kept in place of the tree. A body that is not a JSON
    // object's text keeps the tree.
    // With `rows`, the rows its decoder made from that text are kept beside it.
    void remember(const QString &path, const JObj &answer, qint64 since, const QByteArray &body,
                  const AnswerDecode::Rows *rows = nullptr);

    // The cached answer of the path, which becomes the most recently used.
    std::optional<JObj> recalled(const QString &path);
    // A peek's read (Core/data/Peek.h): recalled(), at once. In a peek off the
    // loop, an answer kept as a text of AnswerDecode::POOL_BYTES or more is parsed
    // in the thread pool instead, and the decoder's record, when one is given,
    // decoded there into *record. Main thread.
    // With `rows` (whose decoder() is then the decoder), rows kept beside the
    // text by the same decoding are stepped from into *record, in the pool in
    // a peek off the loop, and the answer is not parsed (an empty object is
    // given); rows decoded anew here are kept beside the text they came from,
    // while the entry still holds it.
    Task<std::optional<JObj>> recalledInPeek(QString path, const AnswerDecode::Decoder *decoder,
                                             AnswerDecode::Record *record,
                                             const AnswerDecode::Rows *rows = nullptr);
    // The cached answers whose path begins with the prefix, oldest first; the
    // recency order is left as it is. With `holding`, an answer kept as its text
    // is parsed only when its text holds those bytes (a look-up for one record by
    // its id parses no page that cannot have it).
    QList<JObj> recalledUnder(QStringView prefix, QByteArrayView holding = {}) const;
    // A cached answer as it is kept: its text, or its tree when it came without
    // one. answerOf() parses a text (any thread).
    struct Kept
    {
        QByteArray text;
        JObj tree;
        // Decoded from `text` by the rows' decoding `rowsKey` names.
        std::shared_ptr<const void> rows;
        const void *rowsKey = nullptr;
    };
    static std::optional<JObj> answerOf(const Kept &kept);
    // What recalledUnder() parses, unparsed, of the paths `wanted` takes: for a
    // look-up that parses the texts in the thread pool, away from the lock and
    // the main thread.
    QList<Kept> keptWhere(const std::function<bool(QStringView path)> &wanted, QByteArrayView holding = {}) const;
    // Paths cached, oldest first, and the bytes they count together.
    QStringList paths() const;
    qint64 bytesHeld() const;
    // Whether the path's answer is kept as its text (else as a tree, or not at all).
    bool keptAsText(const QString &path) const;
    // The rows kept beside the path's text, when any (for tests).
    std::shared_ptr<const void> keptRows(const QString &path) const;

    // Drops every read in flight (they finish, but nobody new joins them and their
    // answers are not cached) and the whole cache, and raises the generation.
    void forgetAll();
    // Drops every cached answer whose path begins with "/api/documents".
    void forgetDocuments();
    // Drops every cached answer that a write to the path makes stale, or that
    // the change covers (Core/data/ApiChange.h), and every read still in flight
    // (unless the change is nothing): they were sent before the write ended, so a
    // read after it joins none of them, and their answers are not kept. A write's
    // path does not tell every read it makes stale (a draft deleted gives its case
    // back the costs it had taken), and a read that joined one sent before the
    // write would show what the user had just undone.
    void forgetUnder(QStringView write);
    void forget(const ApiChange &change);

private:
    // The kept answer of the path, which becomes the most recently used.
    std::optional<Kept> take(const QString &path);
    void keep(const QString &path, Kept kept, qint64 since, qint64 bytes);
    // Keeps the rows beside the path's text while the entry holds that very text.
    void keepRows(const QString &path, const QByteArray &text, const AnswerDecode::Rows &rows);
    // The rows of entries dropped, let go in the pool once the lock is
    // released (declared before the locker, so destroyed after it).
    struct DroppedRows : QList<std::shared_ptr<const void>>
    {
        DroppedRows() = default;
        DroppedRows(const DroppedRows &) = delete;
        DroppedRows &operator=(const DroppedRows &) = delete;
        ~DroppedRows();
    };
    template<class Drop>
    void dropWhere(Drop drop);
    void dropOldest(DroppedRows &dropped); // recentLock held

    mutable QMutex inflightLock;
    QHash<QString, std::shared_ptr<HttpPending>> inflight;

    mutable QMutex recentLock; // the five below
    QHash<QString, Kept> recent;
    QHash<QString, qint64> sizes; // the bytes of each entry of `recent`
    qint64 held = 0;              // their sum
    QStringList recentOrder; // oldest first, each key once
    qint64 gen = 0;
};
