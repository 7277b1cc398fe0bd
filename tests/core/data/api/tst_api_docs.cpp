// The document lists with their paging and the alerts marks, and the document
// writes: what each sends and makes of its answers, what a created draft is
// worth when the caller goes away, and the issue answer.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/AnswerDecode.h"
#include "Core/data/api/AlertsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LinkPlan.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>

#include <atomic>

using namespace ApiTest;

// Only the id, so a list of documents compares as its ids in order.
static QString show(const Doc &d)
{
    return d.id;
}
// More and next appear only when they are set. An expected "[older]" therefore also says that
// there is no further page and no cursor.
static QString show(const DocPage &p)
{
    QString text = show(p.items);
    if (p.more)
        text += u" more";
    if (!p.next.isEmpty())
        text += u" next " + p.next;
    return text;
}
// An answer without a document still decodes, to a detail with an empty id, and shows as the word
// with nothing after it.
static QString show(const DocDetail &d)
{
    return u"detail " + d.doc.id;
}
static QString show(const OpenNote &n)
{
    return n.id + u'/' + n.number;
}
// An empty token leaves two spaces in a row, as in the plan read from an empty object, where the
// currency falls back to ILS.
static QString show(const LinkPlan &p)
{
    return u"plan " + p.token + u' ' + p.currency;
}
// The separators stay when a part is empty, so "t|u||" says that both payment parts are missing
// and not just one.
static QString show(const DocShare &s)
{
    return s.text + u'|' + s.url + u'|' + s.payUrl + u'|' + s.payText;
}

namespace {

// The 7 between the documents is no object and has to be skipped without losing its neighbours.
const QByteArray TWO_DOCS = R"({"documents":[{"id":"d1"},7,{"id":"d2"}],"more":true,"next":"c1"})";

QList<Endpoint> documentsTable()
{
    // The first two rows share an answer, but a search returns the bare list and drops the paging.
    // Most odd answers settle for an empty value; allocate is stricter and fails with "missing in
    // response" when the document is not an object.
    return {
        {"one client's documents", shown([](DocsApi &a) { return a.documents(QStringLiteral("a b")); }),
         Sent::none("GET", "/api/documents?clientId=a%20b"), {{json(TWO_DOCS), "[d1, d2] more next c1"}, {json("{}"), "[]"}}},
        {"search", shown([](DocsApi &a) { return a.searchDocuments("שלום & co"); }),
         Sent::none("GET", "/api/documents?q=%D7%A9%D7%9C%D7%95%D7%9D%20%26%20co"), {{json(TWO_DOCS), "[d1, d2]"}}},
        {"mail alert seen", shown([](AlertsApi &a) { return a.mailAlertSeen("m1"); }),
         Sent::json("POST", "/api/alerts/seen", R"({"mail":"m1"})"), {{json("{}"), "done"}}},
        {"one document", shown([](DocsApi &a) { return a.document("d/1"); }), Sent::none("GET", "/api/documents/d%2F1"),
         {{json(R"({"document":{"id":"d1"}})"), "detail d1"}, {json("{}"), "detail "}}},
        {"uninvoiced", shown([](DocsApi &a) { return a.uninvoiced("c 1"); }),
         Sent::none("GET", "/api/documents/uninvoiced?client=c%201"),
         {{json(R"({"documents":[{"id":"n1","number":"7"},"x"]})"), "[n1/7]"}, {json("{}"), "[]"}}},
        {"replace", shown([](DocsApi &a) { return a.replaceDocument("d1", parsed(R"({"z":1,"a":{"b":null}})")); }),
         Sent::json("PUT", "/api/documents/d1", R"({"z":1,"a":{"b":null}})"), {{json("{}"), "done"}}},
        {"delete", shown([](DocsApi &a) { return a.deleteDocument("d1"); }), Sent::none("DELETE", "/api/documents/d1"),
         {{json("{}"), "done"}}},
        {"link plan", shown([](DocsApi &a) { return a.linkPlan({"a", "b"}); }),
         Sent::json("POST", "/api/documents/link", R"({"ids":["a","b"],"dryRun":true})"),
         {{json(R"({"plan":{"token":"t1","currency":"USD"}})"), "plan t1 USD"}, {json("{}"), "plan  ILS"}}},
        {"link", shown([](DocsApi &a) { return a.linkDocuments({"a"}, "t1"); }),
         Sent::json("POST", "/api/documents/link", R"({"ids":["a"],"token":"t1"})"),
         {{json(R"({"toast":"קושרו"})"), "\"קושרו\""}, {json("{}"), "\"\""}}},
        {"unlink", shown([](DocsApi &a) { return a.unlinkDocuments("a b", "c d"); }),
         Sent::none("DELETE", "/api/documents/a%20b/links/c%20d"), {{json(R"({"toast":"x"})"), "\"x\""}}},
        {"draft state", shown([](DocsApi &a) { return a.saveDraftState("d1", parsed(R"({"a":1,"b":[2]})")); }),
         Sent::json("PUT", "/api/documents/d1/draft-state", R"({"a":1,"b":[2]})"), {{json("{}"), "done"}}},
        {"use a client", shown([](DocsApi &a) { return a.useClient("c1"); }), Sent::none("POST", "/api/clients/c1/recent"),
         {{json("{}"), "done"}}},
        {"allocate", shown([](DocsApi &a) { return a.allocate("d1"); }), Sent::json("POST", "/api/documents/d1/allocate", "{}"),
         {{json(R"({"document":{"id":"d1","allocationState":"done"}})"), "d1"},
          {json(R"({"document":"d1"})"), "missing in response"}}},
        {"cancel", shown([](DocsApi &a) { return a.cancel("d1", "d2"); }),
         Sent::json("POST", "/api/documents/d1/cancel", R"({"creditDocumentId":"d2"})"), {{json("{}"), "done"}}},
        {"share link", shown([](DocsApi &a) { return a.shareLink("d1"); }), Sent::json("POST", "/api/documents/d1/share", "{}"),
         {{json(R"({"text":"t","url":"u","payUrl":"p","payText":"q"})"), "t|u|p|q"},
          {json(R"({"text":"t","url":"u","payUrl":3})"), "t|u||"}}},
        {"shared", shown([](DocsApi &a) { return a.shared("d1", "copy", "https://x/y?z=1"); }),
         Sent::json("POST", "/api/documents/d1/shared", R"({"how":"copy","url":"https://x/y?z=1"})"), {{json("{}"), "done"}}},
        {"fill link", shown([](DocsApi &a) { return a.draftFillLink("d1"); }),
         Sent::json("POST", "/api/documents/d1/fill-link", "{}"), {{json(R"({"text":"מלאו"})"), "\"מלאו\""}}},
    };
}

// The ids of a request body's array member.
int countIn(const RecordedRequest &r, const QString &key)
{
    // A missing member, or one that is no array, counts as 0, so a count check fails cleanly on a
    // body of the wrong form.
    return int(r.json().value(key).toArray().size());
}

} // namespace

namespace {

// Two screens' indexes of the documents page, counted as they are made.
std::atomic<int> idsMade = 0;
// Atomic because an index may be made on a pool thread while the test reads the count on its own.
std::atomic<int> countsMade = 0;
// Passed to documentsWith as a template argument, which has to be a function with a fixed address
// and can carry no state. That is why the counters live outside it.
QStringList idsIndex(const QList<Doc> &docs)
{
    ++idsMade;
    QStringList ids;
    for (const Doc &d : docs)
        ids.append(d.id);
    return ids;
}
// Returns another type than idsIndex, so the two indexes kept for one page cannot be mistaken for
// each other.
qsizetype countIndex(const QList<Doc> &docs)
{
    ++countsMade;
    return docs.size();
}

// The documents the alerts would read of a list, as a pick: every thousandth,
// and the thread it ran on.
std::atomic<QThread *> pickedOn = nullptr;
// Takes positions 0, 1000, 2000 and so on: 5000 documents give five, two give just the first, and
// an empty list gives none.
QList<Doc> everyThousandth(const QList<Doc> &docs)
{
    pickedOn = QThread::currentThread();
    QList<Doc> out;
    for (qsizetype i = 0; i < docs.size(); i += 1000)
        out.append(docs.at(i));
    return out;
}

// A first page of `count` documents, long enough to be decoded in the pool.
QByteArray longPage(int count)
{
    QByteArrayList docs;
    for (int i = 0; i < count; ++i)
        docs.append(R"({"id":"d)" + QByteArray::number(i) + R"(","type":"tax_invoice","status":"issued","total":"100"})");
    // The raw literal for the id ends right after the letter d, so the number lands inside the
    // quotes. A document takes about 68 bytes, so 5000 of them make some 340 KB.
    return R"({"documents":[)" + docs.join(',') + R"(],"more":false,"next":""})";
}

} // namespace

class TestApi2Documents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, documentsTable)
    void firstPageTellsTheModel();
    void olderPagesByTheCallersCursor();
    void peekOfTheFirstPageTellsNobody();
    void seenMarksGoInPieces();
    void openedAlerts();
    void createdDraftIsReadOnce();
    void createdDraftSurvivesTheCallersCancel();
    void creditDraft();
    void allocateForgetsBeforeFailing();
    void issuedAnswer();
    void eachIndexBesideOneDecodedPage();
    void theCallbacksDocumentsArePickedWhereThePageIsDecoded();
};

void TestApi2Documents::firstPageTellsTheModel()
{
    Fixture f;
    QVERIFY(f.start());
    QList<QList<Doc>> told;
    // Counts only the documents handed over; the flag that goes with them is tested further down.
    f.api->setOnDocuments([&told](const QList<Doc> &docs, bool) { told.append(docs); });
    f.server.queue("GET", "/api/documents?clientId=c1", {json(R"({"documents":[{"id":"x"}],"more":false,"next":"zz"})")});
    // Two answers for the plain list: a proper page first, then one whose more is a string and
    // whose next is a number.
    f.server.queue("GET", "/api/documents",
                   {json(TWO_DOCS), json(R"({"documents":[],"more":"true","next":5})")});

    QCOMPARE(outcome(shown([](DocsApi &a) { return a.documents(); }), *f.api), QStringLiteral("[d1, d2] more next c1"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(show(told[0]), QStringLiteral("[d1, d2]"));

    // One client's list leaves the model alone.
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.documents(QStringLiteral("c1")); }), *f.api),
             QStringLiteral("[x] next zz"));
    // Still 1: a list narrowed to one client is not the first page of all documents, so the
    // callback must not get it.
    QCOMPARE(told.size(), 1);

    // Only the JSON true is "more"; a cursor that is no string is none.
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.documents(); }), *f.api), QStringLiteral("[]"));
    // An empty first page is told as well; otherwise the model would go on holding documents that
    // are gone.
    QCOMPARE(told.size(), 2);
}

void TestApi2Documents::olderPagesByTheCallersCursor()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.queue("GET", "/api/documents?limit=2000&before=c%201",
                   {json(R"({"documents":[{"id":"old"}],"more":true,"next":"c2"})")});
    // Two answers for the same cursor, a page and then a refusal, so asking twice shows that the
    // second call really goes to the server.
    f.server.queue("GET", "/api/documents?limit=2000&before=c2",
                   {json(R"({"documents":[{"id":"older"}],"more":false})"), refused()});

    // Two lists page on their own: each asks with the cursor it was given.
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.olderDocuments("c 1"); }), *f.api),
             QStringLiteral("[old] more next c2"));
    // The older page is the very first request, so no first page has to be read before it.
    QCOMPARE(f.server.request(0).target, QByteArray("/api/documents?limit=2000&before=c%201"));
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.olderDocuments("c2"); }), *f.api), QStringLiteral("[older]"));
    // Older pages report a refusal to the caller and do not turn it into an empty page, which
    // would look like the end of the list.
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.olderDocuments("c2"); }), *f.api), REFUSED);

    // No cursor, or one of blanks: an empty page, nothing sent.
    const int sent = f.server.requestCount();
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.olderDocuments(""); }), *f.api), QStringLiteral("[]"));
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.olderDocuments("   "); }), *f.api), QStringLiteral("[]"));
    QCOMPARE(f.server.requestCount(), sent);
}

void TestApi2Documents::peekOfTheFirstPageTellsNobody()
{
    Fixture f;
    QVERIFY(f.start());
    int told = 0;
    f.api->setOnDocuments([&told](const QList<Doc> &, bool) { ++told; });
    QVERIFY(f.remember("/api/documents", TWO_DOCS));
    const auto page = f.api->peek([](ApiCore &a) { return a.client<DocsApi>().documents(); });
    QCOMPARE(show(page), QStringLiteral("[d1, d2] more next c1"));
    // The peek returns the full page, paging included, but the callback stays silent because
    // nothing new was learned from the server.
    QCOMPARE(told, 0);
    // The single request is the one remember() made.
    QCOMPARE(f.server.requestCount(), 1);
}

void TestApi2Documents::seenMarksGoInPieces()
{
    Fixture f;
    QVERIFY(f.start());
    // A standing answer, used whenever nothing is queued for the path. The queue further down goes
    // first, and once it is used up this answer applies again.
    f.server.on("POST", "/api/alerts/seen", json("{}"));
    QStringList ids;
    for (int i = 1; i <= 2500; ++i)
        ids.append(QString::number(i));
    const QList<ShipMark> marks{{"d1", "late", "2024-01-01T10:00:00Z"}};

    QCOMPARE(outcome(shown([&](AlertsApi &a) { return a.alertsSeen(ids, marks); }), *f.api), QStringLiteral("done"));
    // 2500 ids go as 1000, 1000 and 500, and the shipment marks follow in a request of their own.
    QCOMPARE(f.server.requestCount(), 4);
    QCOMPARE(countIn(f.server.request(0), "ids"), 1000);
    QCOMPARE(f.server.request(0).json().value("ids").toArray().first().toString(), QStringLiteral("1"));
    QCOMPARE(countIn(f.server.request(1), "ids"), 1000);
    QCOMPARE(countIn(f.server.request(2), "ids"), 500);
    QCOMPARE(f.server.request(2).json().value("ids").toArray().last().toString(), QStringLiteral("2500"));
    // The whole body is compared, which also shows that no empty ids member travels with the
    // marks.
    QCOMPARE(f.server.request(3).body, QByteArray(R"({"delivery":[{"id":"d1","kind":"late","at":"2024-01-01T10:00:00Z"}]})"));

    // The first refusal ends it.
    f.server.queue("POST", "/api/alerts/seen", {json("{}"), refused()});
    QCOMPARE(outcome(shown([&](AlertsApi &a) { return a.alertsSeen(ids, marks); }), *f.api), REFUSED);
    // Four requests from before and two from this call: the second piece was refused, so the third
    // piece and the marks were never sent.
    QCOMPARE(f.server.requestCount(), 6);

    // Nothing to mark: nothing sent; marks alone start at once.
    QCOMPARE(outcome(shown([](AlertsApi &a) { return a.alertsSeen({}, {}); }), *f.api), QStringLiteral("done"));
    QCOMPARE(f.server.requestCount(), 6);
    QCOMPARE(outcome(shown([&](AlertsApi &a) { return a.alertsSeen({}, marks); }), *f.api), QStringLiteral("done"));
    QCOMPARE(f.server.requestCount(), 7);
    // Index 6 is the seventh request, the one with marks alone.
    QVERIFY(f.server.request(6).json().contains("delivery"));
}

void TestApi2Documents::openedAlerts()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/alerts/opened", json("{}"));
    // The items are taken and captured by value, so the call owns its list and does not depend on
    // the temporaries passed in.
    const auto open = [&f](QList<OpenedAlert> items, bool all) {
        return outcome(shown([items, all](AlertsApi &a) { return a.openAlerts(items, all); }), *f.api);
    };

    QCOMPARE(open({}, false), QStringLiteral("done"));
    QCOMPARE(f.server.requestCount(), 0);
    // With all set there is something to say even without items, so one request goes out; without
    // it, the call above sent nothing.
    QCOMPARE(open({}, true), QStringLiteral("done"));
    QCOMPARE(f.server.request(0).body, QByteArray(R"({"all":true})"));

    // An alert without a time leaves the member at out of its item and does not send null.
    QCOMPARE(open({{"k1", std::nullopt}, {"k2", QStringLiteral("t2")}}, false), QStringLiteral("done"));
    QCOMPARE(f.server.request(1).body, QByteArray(R"({"items":[{"key":"k1"},{"key":"k2","at":"t2"}]})"));

    QList<OpenedAlert> many;
    for (int i = 0; i < 1500; ++i)
        many.append({QString::number(i), std::nullopt});
    QCOMPARE(open(many, true), QStringLiteral("done"));
    // One request for all, one for the two keys, and two for the 1500 items.
    QCOMPARE(f.server.requestCount(), 4);
    QCOMPARE(countIn(f.server.request(2), "items"), 1000);
    // The all flag goes with the first piece only; the check on the last request shows that it is
    // not repeated.
    QVERIFY(f.server.request(2).body.endsWith(R"(],"all":true})"));
    QCOMPARE(countIn(f.server.request(3), "items"), 500);
    QVERIFY(!f.server.request(3).json().contains("all"));
}

void TestApi2Documents::createdDraftIsReadOnce()
{
    Fixture f;
    QVERIFY(f.start());
    // One answer for each of the three creates below: an id that needs encoding, an id whose read
    // will fail, and no id at all.
    f.server.queue("POST", "/api/documents", {json(R"({"id":"d 9"})"), json(R"({"id":"d8"})"), json("{}")});
    f.server.queue("GET", "/api/documents/d%209", {json(R"({"document":{"id":"d 9"}})")});
    f.server.queue("GET", "/api/documents/d8", {missing()});
    // This makes request 0, which is why the create is request 1 and the read after it request 2.
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));
    const QByteArray draft = R"({"type":"tax_invoice","clientId":"c1","lines":[]})";
    const auto create = shown([draft](DocsApi &a) { return a.createDocument(parsed(draft)); });

    QCOMPARE(outcome(create, *f.api), QStringLiteral("\"d 9\""));
    QCOMPARE(f.server.request(1).body, draft); // the caller's body, unchanged
    QCOMPARE(f.server.request(2).target, QByteArray("/api/documents/d%209"));
    QVERIFY(f.remembered("/api/documents/d%209")); // warm for the editor
    // A new draft also drops the remembered client list.
    QVERIFY(!f.remembered("/api/clients?status=all"));

    // A failed read after the draft was made loses nothing.
    QCOMPARE(outcome(create, *f.api), QStringLiteral("\"d8\""));
    // No id, nothing to read.
    const int sent = f.server.requestCount();
    QCOMPARE(outcome(create, *f.api), QStringLiteral("\"\""));
    // Just the POST. With an empty id a read would go to the path of the list itself.
    QCOMPARE(f.server.requestCount(), sent + 1);
}

void TestApi2Documents::createdDraftSurvivesTheCallersCancel()
{
    Fixture f;
    QVERIFY(f.start());
    // Never answering keeps the request open, so the cancel surely falls while it is under way.
    f.server.on("POST", "/api/documents", ScriptedReply::never());
    f.server.on("GET", "/api/documents/*", ScriptedReply::never());

    // Cancelled while the draft is being made: the answer still comes back as the id,
    // and nothing more is read for a caller that has gone.
    Task<QString> making = f.api->client<DocsApi>().createDocument(parsed("{}"));
    // Waits until the request has reached the server. Cancelled sooner, the task might end before
    // a draft was being made, which is another case.
    QVERIFY(f.server.waitForRequests(1));
    making.cancel();
    // Answers the held request by its index, after the cancel.
    QVERIFY(f.server.respond(0, json(R"({"id":"d1"})")));
    // The wait gives the id and does not report a cancellation, so a draft that exists on the
    // server is not lost to the caller.
    QCOMPARE(Async::waitFor(std::move(making)), QStringLiteral("d1"));
    QCOMPARE(f.server.requestCount(), 1);

    // Cancelled during the read that follows: the id all the same, without
    // waiting for the read, which the cancel aborts (it is never answered here).
    f.server.on("POST", "/api/documents", json(R"({"id":"d2"})"));
    Task<QString> reading = f.api->client<DocsApi>().createDocument(parsed("{}"));
    // One request from the first part, then this create and the read that follows it.
    QVERIFY(f.server.waitForRequests(3));
    QCOMPARE(f.server.request(2).target, QByteArray("/api/documents/d2"));
    reading.cancel();
    QCOMPARE(Async::waitFor(std::move(reading)), QStringLiteral("d2"));

    // Refused inside a peek: nothing sent.
    auto peeking = Peek::active.withValue(true, [&f] { return f.api->client<DocsApi>().createDocument(parsed("{}")); });
    QVERIFY_THROWS_EXCEPTION(NotRecalled, Async::waitFor(std::move(peeking)));
    QCOMPARE(f.server.requestCount(), 3);
}

void TestApi2Documents::creditDraft()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/documents/credit", json(R"({"id":"cr1"})"));
    // The read after the credit draft fails, and the id still comes back, as with createDocument.
    f.server.on("GET", "/api/documents/cr1", ScriptedReply::error(500, "boom", "x"));
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.creditDraft({"a", "b"}); }), *f.api), QStringLiteral("\"cr1\""));
    QCOMPARE(f.server.request(0).body, QByteArray(R"({"ids":["a","b"]})"));
    QCOMPARE(f.server.request(1).target, QByteArray("/api/documents/cr1"));

    f.server.on("POST", "/api/documents/credit", refused());
    // Only the later read may fail quietly. A refusal of the POST itself means there is no draft,
    // and it reaches the caller.
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.creditDraft({"a"}); }), *f.api), REFUSED);
}

void TestApi2Documents::allocateForgetsBeforeFailing()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/documents", "{}"));
    QVERIFY(f.remember("/api/clients?status=all", "{}"));
    QVERIFY(f.remember("/api/items", "{}"));
    // The call succeeds but the answer has no document. The server may have changed the document
    // by then, so the lists have to be forgotten before the answer is checked.
    f.server.on("POST", "/api/documents/d1/allocate", json("{}"));
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.allocate("d1"); }), *f.api), QStringLiteral("missing in response"));
    QVERIFY(!f.remembered("/api/documents"));
    QVERIFY(!f.remembered("/api/clients?status=all"));
    // The items are not affected by an allocation and stay remembered.
    QVERIFY(f.remembered("/api/items"));
}

void TestApi2Documents::issuedAnswer()
{
    // Decoded directly, without a server. The e-mail and the cancelled original are optional, and
    // when absent they stay unset instead of becoming empty records.
    const auto issued = DocsApi::Issued::of(parsed(R"({"document":{"id":"d1"}})"));
    QCOMPARE(issued.doc.id, QStringLiteral("d1"));
    QVERIFY(!issued.email);
    QVERIFY(!issued.original);

    const auto full = DocsApi::Issued::of(parsed(
        R"({"document":{"id":"d1"},"email":{"status":"sent","message":3},"original":{"cancelled":"true","message":"m"}})"));
    // A message that is a number reads as empty text, and a link that was not sent stays unset.
    QCOMPARE(full.email, std::optional<EmailResult>(EmailResult{"sent", "", std::nullopt}));
    // Only the JSON true counts as cancelled, so the string "true" gives false.
    QCOMPARE(full.original, std::optional<BaseCancel>(BaseCancel{false, "m"}));
    QVERIFY(full != issued);
    QCOMPARE(DocsApi::Issued::of(parsed(R"({"document":{"id":"d1"},"email":{"link":"l"}})")).email->link,
             std::optional<QString>(QStringLiteral("l")));

    // The document is the one part that must be there; an array in its place throws instead of
    // giving a document without an id.
    QVERIFY_THROWS_EXCEPTION(ApiCore::MissingInResponse, DocsApi::Issued::of(parsed(R"({"document":[]})")));
}

// Two screens reading the first page each with an index of their own (the home's
// board and the documents list) find the page the first read decoded, kept
// beside its remembered answer, and each its own index made once of that very
// page: a recall by either decodes nothing again, whichever read first.
void TestApi2Documents::eachIndexBesideOneDecodedPage()
{
    Fixture f;
    QVERIFY(f.start());
    const QByteArray page = longPage(5000);
    // Guards the test itself: were the page to fall below the pool's limit, it would be decoded
    // another way and the checks below would no longer cover the pool.
    QVERIFY(page.size() >= AnswerDecode::POOL_BYTES);
    f.server.queue("GET", "/api/documents", {json(page)});
    // The counters are shared by the whole program, so they start from zero here.
    idsMade = 0;
    countsMade = 0;
    // The template argument names the index to keep, and the function passed in chooses what to
    // return from the page and that index. The result pairs the page with the chosen value.
    const auto byIds = [](DocsApi &a) {
        return a.documentsWith<&idsIndex>([](const DocPage &, const QStringList &ids) { return ids; });
    };
    const auto byCount = [](DocsApi &a) {
        return a.documentsWith<&countIndex>([](const DocPage &, const qsizetype &count) { return count; });
    };
    DocsApi &docs = f.api->client<DocsApi>();
    // The only read that goes to the server. It decodes the page and makes the first index.
    const auto read = Async::waitFor(byIds(docs));
    QCOMPARE(read.second.size(), 5000);
    // Each row gives the counts expected after its recall. The first recall raises countsMade from
    // 0 to 1, and the next two must leave both counts at 1.
    const struct
    {
        const char *what;
        bool ids; // else the count
        int idsMade, countsMade;
    } recalls[] = {
        {"the other screen's index, made of the kept page", false, 1, 1},
        {"the first read's index, kept", true, 1, 1},
        {"the other screen's again, kept too", false, 1, 1},
    };
    for (const auto &r : recalls) {
        // The two branches return different pair types, so the page's list is carried out here for
        // the check they share.
        std::optional<QList<Doc>> items;
        if (r.ids) {
            // A recall gives an empty optional when nothing is kept, so that is tested before the
            // value is used.
            const auto got = Async::waitFor(docs.recall(byIds));
            QVERIFY2(got && got->second == read.second, r.what);
            items = got->first.items;
        } else {
            const auto got = Async::waitFor(docs.recall(byCount));
            QVERIFY2(got && got->second == 5000, r.what);
            items = got->first.items;
        }
        // Copies of a QList share one buffer until one is written to, so equal addresses mean the
        // same decoded page. Equal contents alone would not rule out a second decoding.
        QVERIFY2(items->constData() == read.first.items.constData(), r.what); // the very page, not decoded again
        QVERIFY2(idsMade == r.idsMade && countsMade == r.countsMade, r.what);
    }
    // One answer was queued and one request made, so the recalls were served from memory.
    QCOMPARE(f.server.requestCount(), 1);
}

void TestApi2Documents::theCallbacksDocumentsArePickedWhereThePageIsDecoded()
{
    Fixture f;
    QVERIFY(f.start());
    QList<std::pair<QString, bool>> told; // the documents given and whether the list held none
    // The second argument is the pick. It runs where the page is decoded, and the callback then
    // gets the picked documents, not the list, on the application's thread.
    f.api->setOnDocuments(
        [&told](const QList<Doc> &docs, bool none) {
            QCOMPARE(QThread::currentThread(), qApp->thread());
            // The flag speaks of the whole list and not of the pick, so it lets the callback tell
            // an empty list from a pick that found nothing.
            told.append({show(docs), none});
        },
        &everyThousandth);
    const QByteArray page = longPage(5000);
    QVERIFY(page.size() >= AnswerDecode::POOL_BYTES);
    f.server.queue("GET", "/api/documents", {json(page), json(TWO_DOCS), json(R"({"documents":[]})")});
    DocsApi &docs = f.api->client<DocsApi>();

    // A long page: picked in the pool job that decoded it, the list itself given to the screen.
    pickedOn = nullptr;
    const auto read = Async::waitFor(
        docs.documentsWith<&countIndex>([](const DocPage &, const qsizetype &count) { return count; }));
    // The index counts all 5000 documents: picking for the callback does not shorten what the
    // screen gets.
    QCOMPARE(read.second, 5000);
    QCOMPARE(read.first.items.size(), 5000);
    QCOMPARE(told.size(), 1);
    // The positions 0 to 4000 in steps of 1000, five documents out of 5000.
    QCOMPARE(told[0], std::make_pair(QStringLiteral("[d0, d1000, d2000, d3000, d4000]"), false));
    // Checked on its own because a null pointer also differs from the application's thread, and
    // the next line would pass if the pick had never run.
    QVERIFY(pickedOn.load() != nullptr);
    QVERIFY(pickedOn.load() != qApp->thread());

    // A short page and an empty one, by the plain read: picked as well.
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.documents(); }), *f.api), QStringLiteral("[d1, d2] more next c1"));
    QCOMPARE(told.size(), 2);
    // The page holds two documents and the pick takes position 0 only, so a page too short for the
    // pool is picked from as well.
    QCOMPARE(told[1], std::make_pair(QStringLiteral("[d1]"), false));
    QCOMPARE(outcome(shown([](DocsApi &a) { return a.documents(); }), *f.api), QStringLiteral("[]"));
    QCOMPARE(told.size(), 3);
    // The list itself was empty, so the flag is true here for the first time.
    QCOMPARE(told[2], std::make_pair(QStringLiteral("[]"), true));

    // A peek of the kept page tells nobody, as before.
    const auto recalled = Async::waitFor(
        docs.recall([](DocsApi &a) { return a.documentsWith<&countIndex>([](const DocPage &, const qsizetype &n) { return n; }); }));
    QVERIFY(recalled);
    // The count has not moved, so a recall with an index is as silent as a plain peek.
    QCOMPARE(told.size(), 3);
}

PELVO_TEST_GUILESS_MAIN(TestApi2Documents)
#include "tst_api_docs.moc"
