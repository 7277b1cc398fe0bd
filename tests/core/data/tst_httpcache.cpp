// The in-flight table, the recent-response cache, what a write makes stale, and
// the reads and peeks built on them.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/Deferred.h"
#include "Core/data/AnswerDecode.h"
#include "Core/data/HttpCache.h"
#include "Core/data/NotRecalled.h"
#include "Core/data/Peek.h"

using namespace std::chrono_literals;

namespace {

// Builds {"n": n}. Reading dec("n") back tells a test which remembered answer it got, even when
// two were kept under one path.
JObj numbered(int n)
{
    return obj({{"n", n}});
}

// An answer of documents that many long, with Hebrew and escaped texts.
QByteArray documentsAnswer(int rows)
{
    QByteArray out = "{\"documents\":[";
    for (int i = 0; i < rows; ++i) {
        // The comma goes before each row but the first, so no row count leaves a trailing comma; 0
        // rows give a valid empty "documents" array.
        if (i)
            out += ',';
        // The doubled backslashes put JSON escapes into the body, a quoted word in the name and a
        // line break in the notes, so a parse has unescaping to do as well as Hebrew to decode.
        // The ids run d0, d1, d2 and so on; with its quotes, "d1" does not match inside "d10".
        out += "{\"id\":\"d" + QByteArray::number(i) + "\",\"clientName\":\"דירת גן \\\"הגפן\\\" " +
               QByteArray::number(i) + "\",\"total\":1170.50,\"paid\":false,\"notes\":\"שורה\\nשנייה\"}";
    }
    out += "],\"more\":true,\"next\":\"c2\"}";
    return out;
}

// A read made inside a peek.
Task<JObj> peek(Http &http, QString path)
{
    // The read is the ordinary http.get; the flag held true around the call is what turns it into
    // a peek. The path is copied into the lambda, but http is captured by reference, so the Http
    // must outlive the returned task.
    return Peek::active.withValue(true, [&http, path] { return http.get(path); });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the rows for the slot
// of the same name without it. The tests that need a cache or a server build their own, so no kept
// path or request count passes from one to the next.
class TestHttpCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The tables alone.
    void staleAfterWrites_data();
    void staleAfterWrites();
    void keepsAtMostEightyOldestOut();
    void keepsWithinTheByteBudget();
    void recallMakesNewest();
    void recalledUnderInOrder();
    void forgetDocumentsByPrefix();
    void forgetAllRaisesGeneration();
    void leaveRemovesOnlyItsOwnEntry();

    // Reads over the wire.
    void identicalReadsShareOneRequest();
    void differentQueriesAreDifferentReads();
    void cancelledWaiterFailsAlone();
    void cancelledLeaderLeavesItsAnswerToWaiters();
    void failedLeaderFailsEveryWaiter();
    void forgetAllWhileReading();
    void writeWhileReading();
    void peeks();
    void peekNeverWaitsForARead();
    void largeAnswersKeptAsTheirText_data();
    void largeAnswersKeptAsTheirText();
    void writesForgetWhatTheyMakeStale();
};

// Each row holds the path of a write, the path of a kept answer, and whether the write makes that
// answer stale. The rows marked false matter as much as the others: they stop a rule from growing
// until each write empties the cache.
void TestHttpCache::staleAfterWrites_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("cached");
    QTest::addColumn<bool>("stale");

    const QString client = "/api/clients/7";
    QTest::newRow("own list") << client << "/api/clients" << true;
    QTest::newRow("own list with query") << client << "/api/clients?status=all" << true;
    QTest::newRow("below") << client << "/api/clients/7/docs" << true;
    // Staleness goes by the first piece after "/api", not by record: a write to client 7 drops
    // what is kept of client 8 too.
    QTest::newRow("other client") << client << "/api/clients/8" << true;
    // The root must match as a whole piece. "/api/clientsx" begins with the letters of
    // "/api/clients" but is another root, so a plain comparison of leading text would be wrong
    // here.
    QTest::newRow("longer root") << client << "/api/clientsx" << false;
    QTest::newRow("other root") << client << "/api/items" << false;
    QTest::newRow("write query ignored") << "/api/clients/7?x=1" << "/api/clients" << true;

    // A write to a document reaches two roots, its own and the clients. Items are untouched.
    QTest::newRow("document changes clients") << "/api/documents/42" << "/api/clients?page=1" << true;
    QTest::newRow("document changes documents") << "/api/documents/42" << "/api/documents" << true;
    QTest::newRow("document leaves items") << "/api/documents/42" << "/api/items" << false;
    // A practice document is an exception to the document rule: the exact path, with or without a
    // query, and its pdf make nothing stale. One piece further down, as in "practice/x", the usual
    // rule holds again.
    QTest::newRow("practice") << "/api/documents/practice" << "/api/documents" << false;
    QTest::newRow("practice pdf") << "/api/documents/practice/pdf" << "/api/clients" << false;
    QTest::newRow("practice with query") << "/api/documents/practice?x=1" << "/api/documents" << false;
    QTest::newRow("practice below") << "/api/documents/practice/x" << "/api/documents" << true;
    // A path that ends in "preview-pdf" makes nothing stale, not even under its own root. The two
    // rows use different roots and one has a query, so the rule hangs on the last piece with the
    // query cut off.
    QTest::newRow("preview") << "/api/documents/3/preview-pdf" << "/api/documents/3" << false;
    QTest::newRow("preview with query") << "/api/design/preview-pdf?t=1" << "/api/design" << false;

    // A write under one of these roots can change who is asking, so it makes answers of unrelated
    // roots stale as well; "/api/items" stands for those.
    for (const char *root : {"auth", "session", "businesses", "invitations"}) {
        QTest::addRow("identity %s", root) << QString("/api/%1/x").arg(root) << "/api/items" << true;
    }
    QTest::newRow("identity root alone") << "/api/auth" << "/api/me" << true;
    QTest::newRow("deactivate") << "/api/business/deactivate" << "/api/items" << true;
    // Deactivation is matched by the beginning of the piece, so "deactivate-now?x" counts as well.
    // Other writes under "/api/business", such as the logo, touch their own root and leave items
    // alone.
    QTest::newRow("deactivate with more") << "/api/business/deactivate-now?x" << "/api/items" << true;
    QTest::newRow("business other") << "/api/business/logo" << "/api/items" << false;
    QTest::newRow("business own") << "/api/business/logo" << "/api/business" << true;

    // Locking a VAT report reaches beyond its own root to documents and to report settings.
    // "/api/report-settings" is a different piece from "/api/reports", so it needs a rule of its
    // own. The last row shows that another write under reports leaves documents kept.
    QTest::newRow("vat lock reports") << "/api/reports/vat/lock" << "/api/reports/vat?m=1" << true;
    QTest::newRow("vat lock documents") << "/api/reports/vat/lock" << "/api/documents?page=2" << true;
    QTest::newRow("vat lock settings") << "/api/reports/vat/lock" << "/api/report-settings" << true;
    QTest::newRow("vat lock clients") << "/api/reports/vat/lock" << "/api/clients" << false;
    QTest::newRow("other report") << "/api/reports/vat/x" << "/api/documents" << false;

    QTest::newRow("rental end") << "/api/rentals/3/end" << "/api/rentals" << true;
    QTest::newRow("rental documents") << "/api/rentals/3/end" << "/api/documents/1" << true;
    QTest::newRow("rental clients") << "/api/rentals/3/end" << "/api/clients" << false;
    // Writes under these roots make documents stale in addition to whatever they do to their own
    // root. A new root whose writes create or change documents belongs in this list.
    for (const char *root : {"events", "cases", "clinics", "time", "recurring", "fill-links"}) {
        QTest::addRow("drafts %s", root) << QString("/api/%1/1").arg(root) << "/api/documents" << true;
    }

    // The link goes from categories to expenses, and the kept path's query does not matter.
    // Documents are not reached by it.
    QTest::newRow("category renames expenses") << "/api/expense-categories/c1" << "/api/expenses?from=x" << true;
    QTest::newRow("category leaves documents") << "/api/expense-categories/c1" << "/api/documents" << false;

    // A path with no piece after "/api" names no root to compare with, so the answer is the
    // cautious one: stale.
    QTest::newRow("too short") << "/api" << "/api/items" << true;
    QTest::newRow("empty") << "" << "/api/items" << true;
    // Empty pieces between slashes are skipped, so "//api//items//" reads as "api" and "items" and
    // matches the items root.
    QTest::newRow("root only pieces") << "//api//items//" << "/api/items" << true;
}

// The rule is asked directly, with no cache and no server, so a failing row points at the rule
// itself. That Http applies it after real writes is checked in writesForgetWhatTheyMakeStale.
void TestHttpCache::staleAfterWrites()
{
    QFETCH(QString, write);
    QFETCH(QString, cached);
    QFETCH(bool, stale);
    QCOMPARE(staleAfter(write, cached), stale);
}

void TestHttpCache::keepsAtMostEightyOldestOut()
{
    HttpCache cache;
    // The third argument is the generation the answer was read under. A new cache is at 0, so
    // these are kept; an answer from an older generation would be ignored.
    for (int i = 0; i < 80; ++i)
        cache.remember(QString("/api/p/%1").arg(i), numbered(i), 0);
    QCOMPARE(cache.paths().size(), 80);

    // Remembering a path already there moves it, dropping nothing.
    cache.remember("/api/p/0", numbered(100), 0);
    QCOMPARE(cache.paths().size(), 80);
    QCOMPARE(cache.paths().last(), "/api/p/0");

    // An 81st distinct path drops the oldest, now /api/p/1.
    cache.remember("/api/p/80", numbered(80), 0);
    // The order is now p/2 to p/79, then p/0, then p/80: 78 + 2 = 80 paths. Had the repeated path
    // kept its old place, p/0 would have been dropped in place of p/1.
    QCOMPARE(cache.paths().size(), 80);
    QCOMPARE(cache.paths().first(), "/api/p/2");
    QVERIFY(!cache.recalled("/api/p/1"));
    QCOMPARE(cache.recalled("/api/p/0")->dec("n")->toLong(), 100);
}

// Answers are counted by their bodies' sizes; the oldest go first when a new one
// would pass the budget, and one larger than the whole budget is not kept.
void TestHttpCache::keepsWithinTheByteBudget()
{
    constexpr qint64 MiB = 1 << 20;
    // The sums below are worked out for 32 MiB. If the budget changes, the build stops here, and
    // the sizes in this test have to be chosen again.
    static_assert(HttpCache::BYTE_BUDGET == 32 * MiB);
    HttpCache cache;
    // The size counted is the one passed as the fourth argument, not that of the object, so tiny
    // objects can stand for 10 MiB bodies.
    cache.remember("/api/a", numbered(1), 0, 10 * MiB);
    cache.remember("/api/b", numbered(2), 0, 10 * MiB);
    cache.remember("/api/c", numbered(3), 0, 10 * MiB);
    QCOMPARE(cache.bytesHeld(), 30 * MiB);
    cache.recalled("/api/a"); // now the newest
    // The recall left the order b, c, a. With 5 MiB more the sum would be 35 MiB, past 32, so the
    // oldest, b, goes: 30 - 10 + 5 = 25.
    cache.remember("/api/d", numbered(4), 0, 5 * MiB);
    QCOMPARE(cache.paths(), (QStringList{"/api/c", "/api/a", "/api/d"}));
    QCOMPARE(cache.bytesHeld(), 25 * MiB);

    // A path remembered again counts once, with its new size.
    cache.remember("/api/c", numbered(5), 0, 1 * MiB);
    // The 10 MiB counted for the old c must come off before the new 1 MiB is added: 25 - 10 + 1 =
    // 16. Adding without subtracting would give 26 and throw out answers too early later on.
    QCOMPARE(cache.bytesHeld(), 16 * MiB);
    QCOMPARE(cache.paths(), (QStringList{"/api/a", "/api/d", "/api/c"}));

    // The whole budget in one answer fits alone; more than it is not kept, and
    // the older answer of that path goes with it.
    cache.remember("/api/d", numbered(6), 0, 33 * MiB);
    // At 33 MiB the answer cannot fit however many others go, so a and c are not sacrificed for
    // it. The 5 MiB of the older d comes off: 16 - 5 = 11.
    QCOMPARE(cache.paths(), (QStringList{"/api/a", "/api/c"}));
    QCOMPARE(cache.bytesHeld(), 11 * MiB);
    QVERIFY(!cache.recalled("/api/d"));
    // Exactly 32 MiB is still within the budget, but it leaves no room for the 11 MiB held, so
    // both other paths go.
    cache.remember("/api/e", numbered(7), 0, 32 * MiB);
    QCOMPARE(cache.paths(), QStringList{"/api/e"});
    QCOMPARE(cache.bytesHeld(), 32 * MiB);

    // forgetUnder is given the path of a write, not a prefix: a write to "/api/e/1" makes the kept
    // "/api/e" stale although that path is the shorter one. The byte count must fall with it.
    cache.forgetUnder(u"/api/e/1");
    QCOMPARE(cache.bytesHeld(), 0);
    cache.remember("/api/f", numbered(8), 0, 7);
    cache.forgetAll();
    QCOMPARE(cache.bytesHeld(), 0);
}

void TestHttpCache::recallMakesNewest()
{
    HttpCache cache;
    cache.remember("/api/a", numbered(1), 0);
    cache.remember("/api/b", numbered(2), 0);
    QVERIFY(cache.recalled("/api/a"));
    QCOMPARE(cache.paths(), (QStringList{"/api/b", "/api/a"}));
    // A miss gives nothing and must leave the order as it was, or asking for unknown paths would
    // change which answer is dropped next.
    QVERIFY(!cache.recalled("/api/c"));
    QCOMPARE(cache.paths(), (QStringList{"/api/b", "/api/a"}));
}

void TestHttpCache::recalledUnderInOrder()
{
    HttpCache cache;
    cache.remember("/api/documents?page=1", numbered(1), 0);
    cache.remember("/api/items", numbered(2), 0);
    cache.remember("/api/documents?page=2", numbered(3), 0);
    // The match is on leading text, so both queries are found, oldest first. Unlike recalled(),
    // this look-up does not count as a use and moves nothing to the newest place.
    const QList<JObj> found = cache.recalledUnder(u"/api/documents");
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].dec("n")->toLong(), 1);
    QCOMPARE(found[1].dec("n")->toLong(), 3);
    QCOMPARE(cache.paths().first(), "/api/documents?page=1"); // order unchanged
    QVERIFY(cache.recalledUnder(u"/api/nothing").isEmpty());
}

void TestHttpCache::forgetDocumentsByPrefix()
{
    HttpCache cache;
    for (const char *p : {"/api/documents?page=2", "/api/items", "/api/documentsx", "/api/documents/5", "/api/doc"})
        cache.remember(p, JObj(), 0);
    const qint64 gen = cache.generation();
    // Here the match is plain leading text, so "/api/documentsx" goes too, unlike in the rule for
    // writes. "/api/doc" is shorter than the prefix and stays.
    cache.forgetDocuments();
    QCOMPARE(cache.paths(), (QStringList{"/api/items", "/api/doc"}));
    QCOMPARE(cache.generation(), gen);

    cache.remember("/api/clients/1", JObj(), gen);
    // A write under an identity root makes all that is kept stale, so the items, doc and clients
    // answers go at once.
    cache.forgetUnder(u"/api/auth/logout");
    QVERIFY(cache.paths().isEmpty());
    QCOMPARE(cache.generation(), gen); // a write's forgetting never raises it
}

void TestHttpCache::forgetAllRaisesGeneration()
{
    HttpCache cache;
    const qint64 before = cache.generation();
    cache.remember("/api/a", JObj(), before);
    // Joining gives a pair: whether the caller is the leader, who must send the request, and the
    // pending entry that later readers of the same path share.
    auto [leader, pending] = cache.joinInflight("/api/a");
    QVERIFY(leader);
    // Three things happen together: the kept answers go, the in-flight entries go, and the
    // generation rises by one. Without the rise, a read already on its way would put its old
    // answer back when it lands.
    cache.forgetAll();
    QCOMPARE(cache.generation(), before + 1);
    QVERIFY(cache.paths().isEmpty());
    QVERIFY(!cache.isInflight("/api/a"));
    // An answer read under the old generation is not kept.
    cache.remember("/api/a", JObj(), before);
    QVERIFY(cache.paths().isEmpty());
    cache.remember("/api/a", JObj(), before + 1);
    QCOMPARE(cache.paths(), QStringList{"/api/a"});
}

// After forgetAll, the same path can have an old leader still running and a new one with its own
// entry. leaveInflight therefore takes the pending entry as well as the path; removing by path
// alone would take the new leader's entry away, and the next reader would send another request.
void TestHttpCache::leaveRemovesOnlyItsOwnEntry()
{
    HttpCache cache;
    auto first = cache.joinInflight("/api/a");
    QVERIFY(first.first);
    auto joined = cache.joinInflight("/api/a");
    QVERIFY(!joined.first);
    QCOMPARE(joined.second, first.second);
    cache.forgetAll();
    auto second = cache.joinInflight("/api/a");
    QVERIFY(second.first);
    cache.leaveInflight("/api/a", first.second); // the old leader finishing late
    QVERIFY(cache.isInflight("/api/a"));
    cache.leaveInflight("/api/a", second.second);
    QVERIFY(!cache.isInflight("/api/a"));
}

void TestHttpCache::identicalReadsShareOneRequest()
{
    HttpFixture f;
    QVERIFY(f.start());
    // The delay keeps the first request in flight long enough for the other two reads to find it
    // and join.
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"items":[1]})").after(100));

    // A read starts when it is called, not when it is waited for, so all three are under way
    // before the first wait.
    Task<JObj> a = f.http->get("/api/items");
    Task<JObj> b = f.http->get("/api/items");
    Task<JObj> c = f.http->get("/api/items");
    const JObj ja = Async::waitFor(std::move(a));
    const JObj jb = Async::waitFor(std::move(b));
    const JObj jc = Async::waitFor(std::move(c));
    QCOMPARE(f.server.requestCount(), 1);
    QVERIFY(ja.isSameNode(jb) && jb.isSameNode(jc)); // the very same answer
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});
    QVERIFY(!f.http->cache().isInflight("/api/items"));

    // Reads never answer from the cache: a later read asks again.
    Async::waitFor(f.http->get("/api/items"));
    QCOMPARE(f.server.requestCount(), 2);
}

void TestHttpCache::differentQueriesAreDifferentReads()
{
    HttpFixture f;
    QVERIFY(f.start());
    // The script is set for the path without its query and answers both pages. The in-flight table
    // goes by the whole path with the query, so neither read joins the other.
    f.server.on("GET", "/api/documents", ScriptedReply::json(200, "{}").after(50));
    Task<JObj> a = f.http->get("/api/documents?page=1");
    Task<JObj> b = f.http->get("/api/documents?page=2");
    Async::waitFor(std::move(a));
    Async::waitFor(std::move(b));
    QCOMPARE(f.server.requestCount(), 2);
}

void TestHttpCache::cancelledWaiterFailsAlone()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/items", ScriptedReply::never());

    Task<JObj> leader = f.http->get("/api/items");
    Task<JObj> w1 = f.http->get("/api/items");
    Task<JObj> w2 = f.http->get("/api/items");
    Task<JObj> w3 = f.http->get("/api/items");
    // The request must have reached the server before respond(0) can answer it; the number is its
    // place among the requests received.
    QVERIFY(f.server.waitForRequests(1));
    w2.cancel();
    QVERIFY(failsWith<CancelledError>(std::move(w2))); // at once, while the others still wait
    QVERIFY(!leader.isDone() && !w1.isDone() && !w3.isDone());

    QVERIFY(f.server.respond(0, ScriptedReply::json(200, R"({"ok":1})")));
    QCOMPARE(Async::waitFor(std::move(leader)).description(), QByteArray(R"({"ok":1})"));
    QCOMPARE(Async::waitFor(std::move(w1)).description(), QByteArray(R"({"ok":1})"));
    QCOMPARE(Async::waitFor(std::move(w3)).description(), QByteArray(R"({"ok":1})"));
    QCOMPARE(f.server.requestCount(), 1);
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});
}

void TestHttpCache::cancelledLeaderLeavesItsAnswerToWaiters()
{
    HttpFixture f;
    QVERIFY(f.start());
    // Queued answers are used before the standing one. If cancelling the leader had stopped the
    // request and a waiter had sent it again, the waiters would see n = 2 and the server would
    // count 2 requests.
    f.server.queue("GET", "/api/items", {ScriptedReply::json(200, R"({"n":1})").after(150)});
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"n":2})").after(150));

    Task<JObj> leader = f.http->get("/api/items");
    Task<JObj> w1 = f.http->get("/api/items");
    Task<JObj> w2 = f.http->get("/api/items");
    QVERIFY(f.server.waitForRequests(1));
    leader.cancel();
    QVERIFY(failsWith<CancelledError>(std::move(leader)));
    // The request the leader sent goes on for the waiters, and its answer is kept.
    QCOMPARE(Async::waitFor(std::move(w1)).description(), QByteArray(R"({"n":1})"));
    QCOMPARE(Async::waitFor(std::move(w2)).description(), QByteArray(R"({"n":1})"));
    QCOMPARE(f.server.requestCount(), 1);
    QCOMPARE(f.http->recalledUnder("/api/items").value(0).description(), QByteArray(R"({"n":1})"));
}

void TestHttpCache::failedLeaderFailsEveryWaiter()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.queue("GET", "/api/items", {ScriptedReply::error(500, "boom", "נפל").after(100)});
    f.server.on("GET", "/api/items", ScriptedReply::json(200, "{}"));

    Task<JObj> leader = f.http->get("/api/items");
    Task<JObj> waiter = f.http->get("/api/items");
    const auto a = apiError(std::move(leader));
    const auto b = apiError(std::move(waiter));
    QVERIFY(a && b);
    // The waiter gets an error equal to the leader's, not one about a read it joined.
    QCOMPARE(*a, *b);
    QCOMPARE(a->code, QStringLiteral("boom"));
    // An error is not kept as an answer, and the in-flight entry is gone, so the next read sends
    // afresh and gets the standing 200.
    QVERIFY(f.http->cache().paths().isEmpty());
    QVERIFY(!f.http->cache().isInflight("/api/items"));

    Async::waitFor(f.http->get("/api/items"));
    QCOMPARE(f.server.requestCount(), 2);
}

void TestHttpCache::forgetAllWhileReading()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.queue("GET", "/api/items", {ScriptedReply::json(200, R"({"n":1})").after(200)});
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"n":2})"));

    Task<JObj> old = f.http->get("/api/items");
    Task<JObj> oldWaiter = f.http->get("/api/items");
    // The old read has to take the queued answer first. Without this wait, the fresh read might
    // reach the server before it and get n = 1.
    QVERIFY(f.server.waitForRequests(1));
    f.http->forgetAll();
    // A read after the forgetting does not join the old one.
    Task<JObj> fresh = f.http->get("/api/items");
    QCOMPARE(Async::waitFor(std::move(fresh)).description(), QByteArray(R"({"n":2})"));
    QCOMPARE(Async::waitFor(std::move(old)).description(), QByteArray(R"({"n":1})"));
    QCOMPARE(Async::waitFor(std::move(oldWaiter)).description(), QByteArray(R"({"n":1})"));
    QCOMPARE(f.server.requestCount(), 2);
    // The old answer came last but is not kept.
    QCOMPARE(f.http->recalledUnder("/api/items").value(0).description(), QByteArray(R"({"n":2})"));
    QVERIFY(!f.http->cache().isInflight("/api/items"));
}

// A write while reads are on their way: they were sent before the write, so a read
// after the write sends again rather than join one, gets what the server holds now,
// and the older answer is not kept. That holds for a read of another path too: a
// write's path does not tell all it changed (a draft deleted gives its case back
// what it had taken), so a later read of the case must not take an answer sent
// before the delete.
void TestHttpCache::writeWhileReading()
{
    HttpFixture f;
    QVERIFY(f.start());
    // The first read of each path is held open, and the next one of the same path gets the newer
    // answer. That fixes which answer belongs before the write and which after.
    f.server.queue("GET", "/api/documents", {ScriptedReply::never()});
    f.server.on("GET", "/api/documents", ScriptedReply::json(200, R"({"n":2})"));
    f.server.queue("GET", "/api/items", {ScriptedReply::never()});
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"i":2})"));
    f.server.on("DELETE", "/api/documents/3/links/4", ScriptedReply::json(200, "{}"));

    Task<JObj> before = f.http->get("/api/documents");
    Task<JObj> items = f.http->get("/api/items");
    // Both reads must be at the server before the delete is sent, so that the write truly comes
    // after them. This also gives them places 0 and 1, and the delete place 2.
    QVERIFY(f.server.waitForRequests(2));
    Async::waitFor(f.http->del(TestWrite::del, "/api/documents/3/links/4"));
    Task<JObj> after = f.http->get("/api/documents");
    Task<JObj> itemsAgain = f.http->get("/api/items");
    QCOMPARE(Async::waitFor(std::move(after)).description(), QByteArray(R"({"n":2})"));
    QCOMPARE(Async::waitFor(std::move(itemsAgain)).description(), QByteArray(R"({"i":2})"));
    // The held reads, answered now, by their place among the requests.
    const QList<RecordedRequest> sent = f.server.requests();
    // The two held reads may arrive in either order, so they are found by their target. The test
    // for i < 2 leaves out the repeated reads sent after the write, which have been answered
    // already.
    for (int i = 0; i < sent.size(); ++i) {
        if (sent[i].method == "GET" && sent[i].target == "/api/documents" && i < 2)
            QVERIFY(f.server.respond(i, ScriptedReply::json(200, R"({"n":1})")));
        if (sent[i].method == "GET" && sent[i].target == "/api/items" && i < 2)
            QVERIFY(f.server.respond(i, ScriptedReply::json(200, R"({"i":1})")));
    }
    QCOMPARE(Async::waitFor(std::move(before)).description(), QByteArray(R"({"n":1})"));
    QCOMPARE(Async::waitFor(std::move(items)).description(), QByteArray(R"({"i":1})"));
    QCOMPARE(f.server.requestsTo("GET", "/api/documents").size(), 2);
    QCOMPARE(f.server.requestsTo("GET", "/api/items").size(), 2);
    // The older answers came last but are not kept.
    QCOMPARE(f.http->recalledUnder("/api/documents").value(0).description(), QByteArray(R"({"n":2})"));
    QCOMPARE(f.http->recalledUnder("/api/items").value(0).description(), QByteArray(R"({"i":2})"));
}

void TestHttpCache::peeks()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/items", ScriptedReply::json(200, R"({"items":[]})"));
    f.server.on("GET", "/api/clients", ScriptedReply::json(200, R"({"clients":[]})"));

    // Nothing is kept yet, so the peek fails with NotRecalled rather than turn into a request.
    QVERIFY(failsWith<NotRecalled>(peek(*f.http, "/api/items")));
    QCOMPARE(f.server.requestCount(), 0);

    const JObj items = Async::waitFor(f.http->get("/api/items"));
    Async::waitFor(f.http->get("/api/clients"));
    QCOMPARE(f.http->cache().paths(), (QStringList{"/api/items", "/api/clients"}));

    // Answered at once, from the cache, as the very same object; the path becomes newest.
    Task<JObj> p = peek(*f.http, "/api/items");
    // Done before the event loop has run again, which shows that the peek did not wait for
    // anything.
    QVERIFY(p.isDone());
    QVERIFY(p.takeResult().isSameNode(items));
    QCOMPARE(f.http->cache().paths(), (QStringList{"/api/clients", "/api/items"}));
    QCOMPARE(f.server.requestCount(), 2);
    // The peek leaves no network activity counted, since it sent nothing.
    QCOMPARE(NetBusy::shared().count(), 0);

    // Another query is another path.
    QVERIFY(failsWith<NotRecalled>(peek(*f.http, "/api/items?x=1")));
    QCOMPARE(f.server.requestCount(), 2);
}

void TestHttpCache::largeAnswersKeptAsTheirText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("asText");
    const QByteArray large = documentsAnswer(3000);
    // Guards the rows below: if the rows of documentsAnswer got shorter or POOL_BYTES larger, the
    // "large" body would no longer be large and the text cases would test nothing.
    QVERIFY(large.size() >= AnswerDecode::POOL_BYTES);
    QTest::newRow("large object") << large << true;
    // The three leading bytes are the UTF-8 byte order mark. It and the white space come before
    // the opening brace and must not hide that the body is an object.
    QTest::newRow("large object after a byte order mark and white space") << "\xEF\xBB\xBF \n" + large << true;
    // Size alone does not decide. This body is as large as the first one but its outermost value
    // is an array, so it is not kept as text.
    QTest::newRow("large array: an empty object, kept as it is") << "[" + large + "]" << false;
    QTest::newRow("small object: its tree") << documentsAnswer(2) << false;
}

// A large answer is kept as its text: a peek and a look-up by prefix parse it
// again into the answer read, members, texts and order alike (a look-up for
// bytes the text lacks parses nothing), and its bytes count as before; a small
// one keeps the very object read.
void TestHttpCache::largeAnswersKeptAsTheirText()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, asText);
    HttpFixture f;
    QVERIFY(f.start());
    const QString path = QStringLiteral("/api/documents");
    f.server.on("GET", path.toUtf8(), ScriptedReply::json(200, body));

    const JObj read = Async::waitFor(f.http->get(path));
    QCOMPARE(f.http->cache().keptAsText(path), asText);
    // The budget counts the length of the body in both forms, so keeping text instead of a tree
    // does not change when older answers are dropped.
    QCOMPARE(f.http->cache().bytesHeld(), qint64(body.size()));
    Task<JObj> p = peek(*f.http, path);
    QVERIFY(p.isDone());
    const JObj recalled = Async::waitFor(std::move(p));
    QCOMPARE(recalled.description(), read.description());
    // An answer kept as text is parsed anew, so it equals the one read but is another object; one
    // kept as a tree comes back as the same object.
    QCOMPARE(recalled.isSameNode(read), !asText);
    QCOMPARE(recalled.objs("documents").size(), read.objs("documents").size());
    const QList<JObj> under = f.http->recalledUnder(QStringLiteral("/api/documents"));
    QCOMPARE(under.size(), 1);
    QCOMPARE(under.value(0).description(), read.description());
    // A look-up for a record's bytes parses only the text that holds them; a
    // tree is given as it is.
    QCOMPARE(f.http->recalledUnder(QStringLiteral("/api/documents"), "\"d1\"").size(), 1);
    // The search for bytes is a filter for texts alone. A tree is returned without being searched,
    // hence 1 for a record that is not there, so a caller still has to look for the record in what
    // it gets.
    QCOMPARE(f.http->recalledUnder(QStringLiteral("/api/documents"), "\"d-none\"").size(), asText ? 0 : 1);
    QCOMPARE(f.server.requestCount(), 1);
}

void TestHttpCache::peekNeverWaitsForARead()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/items", ScriptedReply::never());
    Task<JObj> read = f.http->get("/api/items");
    QVERIFY(f.server.waitForRequests(1));
    // Joining the read would leave the peek waiting for an answer that the server holds back until
    // respond() is called below.
    Task<JObj> p = peek(*f.http, "/api/items");
    QVERIFY(p.isDone()); // not joined to the read in flight
    QVERIFY(failsWith<NotRecalled>(std::move(p)));
    QVERIFY(f.server.respond(0, ScriptedReply::json(200, "{}")));
    Async::waitFor(std::move(read));
    QCOMPARE(f.server.requestCount(), 1);
}

void TestHttpCache::writesForgetWhatTheyMakeStale()
{
    HttpFixture f;
    QVERIFY(f.start());
    // Paths with no script of their own get an empty object, so the test can read and write many
    // paths and script just the ones that must fail.
    f.server.setFallback([](const RecordedRequest &) { return ScriptedReply::json(200, "{}"); });
    f.server.on("POST", "/api/clients/9", ScriptedReply::error(422, "bad", "x"));
    // The reads are made one after another, so the kept paths stand in this order, and the lists
    // compared below depend on it.
    for (const char *p : {"/api/clients", "/api/clients?status=all", "/api/clients/7/docs", "/api/clientsx",
                          "/api/items", "/api/documents?page=1"})
        Async::waitFor(f.http->get(p));

    // The write to client 7 drops the list, the list with a query, and the path below the client.
    // "/api/clientsx" is another root and stays.
    Async::waitFor(f.http->put(TestWrite::put, "/api/clients/7", obj({{"name", "a"}})));
    QCOMPARE(f.http->cache().paths(), (QStringList{"/api/clientsx", "/api/items", "/api/documents?page=1"}));

    // A practice document makes nothing stale, so the same three paths are still there.
    Async::waitFor(f.http->post(TestWrite::post, "/api/documents/practice", obj({})));
    QCOMPARE(f.http->cache().paths().size(), 3);

    // A failed write forgets just the same.
    Async::waitFor(f.http->get("/api/clients"));
    // The clients list was read again just before, so the write that answers 422 has something to
    // drop. The client cannot tell from an error how much the server did, so it forgets either
    // way.
    QVERIFY(apiError(f.http->post(TestWrite::post, "/api/clients/9")));
    QCOMPARE(f.http->cache().paths(), (QStringList{"/api/clientsx", "/api/items", "/api/documents?page=1"}));

    Async::waitFor(f.http->del(TestWrite::del, "/api/documents/3"));
    QCOMPARE(f.http->cache().paths(), (QStringList{"/api/clientsx", "/api/items"}));

    // Switching the session empties the cache through the rule for identity roots. The answer sets
    // no cookie, so the session slot does not change and the generation stays where it was.
    const qint64 gen = f.http->cache().generation();
    Async::waitFor(f.http->post(TestWrite::post, "/api/session/switch", obj({{"id", "b2"}})));
    QVERIFY(f.http->cache().paths().isEmpty());
    QCOMPARE(f.http->cache().generation(), gen);

    // A transport failure forgets too.
    f.server.on("POST", "/api/items/1", ScriptedReply::closeConnection());
    // Read first so that there is a kept answer to lose. When the connection closes with no reply,
    // the write may or may not have been carried out, and the kept items can no longer be relied
    // on.
    Async::waitFor(f.http->get("/api/items"));
    QVERIFY(apiError(f.http->post(TestWrite::post, "/api/items/1")));
    QVERIFY(f.http->cache().paths().isEmpty());

    // And the public helpers.
    Async::waitFor(f.http->get("/api/documents?page=1"));
    Async::waitFor(f.http->get("/api/items"));
    // The look-up goes by leading text, so the shorter "/api/doc" finds "/api/documents?page=1".
    QCOMPARE(f.http->recalledUnder("/api/doc").size(), 1);
    f.http->forgetDocuments();
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});
    f.http->forgetAll();
    QVERIFY(f.http->recalledUnder("/api/").isEmpty());
}

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it; without that, the meta-object code would be missing when linking.
PELVO_TEST_GUILESS_MAIN(TestHttpCache)
#include "tst_httpcache.moc"
