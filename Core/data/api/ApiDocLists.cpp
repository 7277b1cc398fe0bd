// The documents as lists (the first page of all documents or of one client's,
// older pages by the cursor the caller keeps, a search, one client's documents) and what the user did with
// alerts. Every first page of all documents read from the server goes to
// onDocuments before documents() returns, so the alerts built on it follow.

#include "Core/data/BixolApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/Chunked.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/RecordSupport.h"

#include <algorithm>

namespace {

// Ids and marks go up in pieces of this many, so no request grows without bound.
constexpr qsizetype PIECE = 1000;

const QString ALERTS_SEEN = QStringLiteral("/api/alerts/seen");
const QString ALERTS_OPENED = QStringLiteral("/api/alerts/opened");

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

} // namespace

Task<DocPage> BixolApi::documents(std::optional<QString> clientId)
{
    if (devEmpty_)
        co_return DocPage();
    const QString path = clientId ? u"/api/documents?clientId=" + enc(*clientId) : QStringLiteral("/api/documents");
    auto reading = http_.get(path, &pageIn);
    DocPage page = co_await std::move(reading);
    // A peek draws from a remembered answer: nothing new for the alerts.
    if (!clientId && !Peek::active.get() && onDocuments_)
        onDocuments_(page.items); // tasks run on the main thread: this is the main thread
    co_return page;
}

Task<DocPage> BixolApi::olderDocuments(QString next)
{
    if (next.trimmed().isEmpty())
        co_return DocPage();
    auto reading = http_.get(u"/api/documents?limit=2000&before=" + enc(next), &pageIn);
    DocPage page = co_await std::move(reading);
    co_return page;
}

std::optional<Doc> BixolApi::cachedDocSummary(const QString &id) const
{
    // An id of plain characters is written as it is in the answer's text, so a
    // page kept as its text is parsed only when it names the id; any other id
    // parses them all.
    const bool plain = std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.');
    });
    const QByteArray quoted = plain ? '"' + id.toLatin1() + '"' : QByteArray();
    for (const JObj &answer : http_.recalledUnder(QStringLiteral("/api/documents"), quoted)) {
        for (const JObj &o : answer.objs("documents")) {
            if (o.text("id") == id)
                return Doc::of(o);
        }
    }
    return std::nullopt;
}

Task<QList<Doc>> BixolApi::searchDocuments(QString q)
{
    auto reading = http_.get(u"/api/documents?q=" + enc(q), &docsIn);
    QList<Doc> found = co_await std::move(reading);
    co_return found;
}

Task<void> BixolApi::alertsSeen(QStringList ids, QList<ShipMark> delivery)
{
    // One piece after the other; the first refusal ends it, the pieces before it
    // stay recorded on the server.
    for (const QStringList &piece : chunked(ids, PIECE)) {
        auto call = http_.post(ALERTS_SEEN, obj({{"ids", piece}}));
        co_await std::move(call);
    }
    for (const QList<ShipMark> &piece : chunked(delivery, PIECE)) {
        QList<Json> marks;
        marks.reserve(piece.size());
        for (const ShipMark &m : piece)
            marks.append(obj({{"id", m.id}, {"kind", m.kind}, {"at", m.at}}));
        auto call = http_.post(ALERTS_SEEN, obj({{"delivery", JArr(marks)}}));
        co_await std::move(call);
    }
}

Task<void> BixolApi::openAlerts(QList<OpenedAlert> items, bool all)
{
    if (items.isEmpty()) {
        if (all) {
            auto call = http_.post(ALERTS_OPENED, obj({{"all", true}}));
            co_await std::move(call);
        }
        co_return;
    }
    bool first = true;
    for (const QList<OpenedAlert> &piece : chunked(items, PIECE)) {
        QList<Json> opened;
        opened.reserve(piece.size());
        for (const OpenedAlert &item : piece)
            opened.append(obj({{"key", item.key}, {"at", item.at}}));
        // "all" rides on the first piece only, and is never sent as false.
        const std::optional<bool> allFlag = first && all ? std::optional<bool>(true) : std::nullopt;
        auto call = http_.post(ALERTS_OPENED, obj({{"items", JArr(opened)}, {"all", allFlag}}));
        co_await std::move(call);
        first = false;
    }
}

Task<void> BixolApi::mailAlertSeen(QString mail)
{
    auto call = http_.post(ALERTS_SEEN, obj({{"mail", mail}}));
    co_await std::move(call);
}

