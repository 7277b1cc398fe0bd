// The client's frame: the client list, the two look-ups that answer from
// remembered answers, forgetting, peeks, and the areas' clients over the core.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"
#include "core/ui/LargeLists.h"

#include "Core/Clock.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/MemberRecords.h"
#include "Core/data/api/MembersApi.h"
#include "Core/data/api/NamesApi.h"
#include "Core/data/records/Me.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/Doc.h"

#include <QTimer>

using namespace ApiTest;
using namespace std::chrono_literals;

static QString show(const Client &c)
{
    return c.id + u' ' + c.name;
}

namespace {

const QByteArray CLIENTS = R"({"clients":[{"id":"c1","name":"דנה"},"x",{"id":"c2","name":"יוסי"}]})";

QList<Endpoint> clientTable()
{
    return {
        {"clients", shown([](ApiCore &a) { return a.client<ClientsApi>().clients(); }), Sent::none("GET", "/api/clients?status=all"),
         {{json(CLIENTS), "[c1 דנה, c2 יוסי]"}, {json(R"({"clients":{}})"), "[]"}, {json("{}"), "[]"}}},
    };
}

} // namespace

class TestApiFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(clients, clientTable)
    void devEmptySendsNothing();
    void cachedClientOnlyFromTheRememberedList();
    void recalledDocSummaryOldestFirst();
    void recalledDocSummaryOfLongListsInThePool();
    void forgetClearsThenTellsLater();
    void forgetWithoutCallbacks();
    void peekRefusesWritesAndFiles();
    void peekNeverWaits();
    void areaClientsShareTheCore();
};

void TestApiFrame::devEmptySendsNothing()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/clients?status=all", CLIENTS));
    const int before = f.server.requestCount();
    f.api->setDevEmpty(true);
    QCOMPARE(outcome(shown([](ApiCore &a) { return a.client<ClientsApi>().clients(); }), *f.api), QStringLiteral("[]"));
    QCOMPARE(Async::waitFor(f.api->client<ClientsApi>().recalledClient(QStringLiteral("c1"))), std::nullopt);
    QCOMPARE(f.server.requestCount(), before);
}

void TestApiFrame::cachedClientOnlyFromTheRememberedList()
{
    Fixture f;
    QVERIFY(f.start());
    // A short remembered list answers before the recall returns, without the event loop.
    const auto recalled = [&f](const QString &id) -> std::optional<std::optional<Client>> {
        Task<std::optional<Client>> task = f.api->client<ClientsApi>().recalledClient(id);
        if (!task.isDone())
            return std::nullopt;
        return std::optional<std::optional<Client>>(std::in_place, task.takeResult());
    };
    const std::optional<std::optional<Client>> noneAtOnce(std::in_place);
    // The list with occasional clients is another path: not used.
    QVERIFY(f.remember("/api/clients?status=all&occasional=1", CLIENTS));
    const int before = f.server.requestCount();
    QCOMPARE(recalled(QStringLiteral("c1")), noneAtOnce);

    QVERIFY(f.remember("/api/clients?status=all", CLIENTS));
    const int remembered = f.server.requestCount();
    const std::optional<std::optional<Client>> c2 = recalled(QStringLiteral("c2"));
    QVERIFY(c2);
    QCOMPARE(show(*c2), QStringLiteral("c2 יוסי"));
    QCOMPARE(recalled(QStringLiteral("c3")), noneAtOnce);
    QCOMPARE(recalled(QStringLiteral("C1")), noneAtOnce);
    QCOMPARE(f.server.requestCount(), remembered);
    QCOMPARE(remembered, before + 1);
}

void TestApiFrame::recalledDocSummaryOldestFirst()
{
    Fixture f;
    QVERIFY(f.start());
    // Short remembered lists answer before the recall returns, without the event loop.
    const auto title = [&f](const char *id) {
        Task<std::optional<Doc>> task = f.api->client<DocsApi>().recalledDocSummary(QString::fromUtf8(id));
        if (!task.isDone())
            return QStringLiteral("not at once");
        const std::optional<Doc> doc = task.takeResult();
        return doc ? doc->title : QStringLiteral("none");
    };
    QCOMPARE(title("d1"), QStringLiteral("none"));

    // Other answers under the path, oldest of all: not document lists.
    QVERIFY(f.remember("/api/documents/uninvoiced?client=c1", R"({"documents":[{"id":"d1"},{"id":"d2"}]})"));
    QVERIFY(f.remember("/api/documents/d2", R"({"documents":[{"id":"d2","title":"detail"}]})"));
    QCOMPARE(title("d1"), QStringLiteral("none"));
    QVERIFY(f.remember("/api/documents?clientId=c1",
                       R"({"documents":[{"id":7,"title":"number id"},{"id":"d1","title":"older"}]})"));
    QVERIFY(f.remember("/api/documents", R"({"documents":[{"id":"d1","title":"newer"},{"id":"d2","title":"only"}]})"));
    QVERIFY(f.remember("/api/clients?status=all", R"({"documents":[{"id":"d3"}]})"));
    const int before = f.server.requestCount();

    QCOMPARE(title("d1"), QStringLiteral("older"));
    QCOMPARE(title("d2"), QStringLiteral("only"));
    QCOMPARE(title(""), QStringLiteral("number id")); // an id that is not a string reads as ""
    QCOMPARE(title("d3"), QStringLiteral("none"));    // only answers under "/api/documents"
    // Looking up does not make an answer the most recent one.
    QCOMPARE(title("d1"), QStringLiteral("older"));
    QCOMPARE(f.server.requestCount(), before);
}

void TestApiFrame::recalledDocSummaryOfLongListsInThePool()
{
    Fixture f;
    QVERIFY(f.start());
    const QByteArray many = ModelTest::largeList("documents", 6000, [](const QByteArray &n) -> QByteArray {
        return R"({"id":"d)" + n + R"(","title":"מסמך )" + n + R"(","type":"tax_invoice"})";
    });
    QVERIFY2(!many.isEmpty(), "the list is too short to be parsed in the pool");
    QVERIFY(f.remember("/api/documents", many));
    QVERIFY(f.remember("/api/documents?clientId=c1", R"({"documents":[{"id":"d7","title":"short"}]})"));

    // Held: nothing of the long list is parsed on the calling thread.
    auto hold = std::make_unique<ModelTest::PoolHold>();
    QVERIFY(hold->started());
    Task<std::optional<Doc>> last = f.api->client<DocsApi>().recalledDocSummary(QStringLiteral("d5999"));
    QVERIFY(!last.isDone());
    hold.reset();
    const std::optional<Doc> found = Async::waitFor(std::move(last));
    QVERIFY(found);
    QCOMPARE(found->title, QStringLiteral("מסמך 5999"));

    // Oldest first, across a long list and a short one; an id in neither is none.
    Task<std::optional<Doc>> oldest = f.api->client<DocsApi>().recalledDocSummary(QStringLiteral("d7"));
    QCOMPARE(Async::waitFor(std::move(oldest)).value_or(Doc()).title, QStringLiteral("מסמך 7"));
    Task<std::optional<Doc>> none = f.api->client<DocsApi>().recalledDocSummary(QStringLiteral("d6000"));
    QCOMPARE(Async::waitFor(std::move(none)), std::nullopt);
}

void TestApiFrame::forgetClearsThenTellsLater()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/me", "{}"));
    int forgets = 0;
    QList<int> documentLists;
    f.api->setOnForget([&forgets] { ++forgets; });
    f.api->setOnDocuments([&documentLists](const QList<Doc> &docs, bool) { documentLists.append(int(docs.size())); });

    f.api->forget();
    QVERIFY(f.http->cache().paths().isEmpty());
    // Started, not waited for.
    QCOMPARE(forgets, 0);
    QVERIFY(documentLists.isEmpty());
    QVERIFY(TestServer::waitUntil([&] { return forgets == 1 && documentLists.size() == 1; }));
    QCOMPARE(documentLists, QList<int>{0});
}

void TestApiFrame::forgetWithoutCallbacks()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/me", "{}"));
    f.api->forget();
    QVERIFY(f.http->cache().paths().isEmpty());
    QCoreApplication::processEvents();
}

// Inside a peek nothing reaches the server: writes, uploads and file transfers
// refuse, and nothing remembered is forgotten.
void TestApiFrame::peekRefusesWritesAndFiles()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/members", R"({"members":[]})"));
    QVERIFY(f.remember("/api/business/name-uses/n1", R"({"uses":[]})"));
    const int before = f.server.requestCount();

    auto refusedInPeek = [&f](const Call &call) {
        bool refused = false;
        const auto got = f.api->peek([call, &refused](ApiCore &a) -> Task<QString> {
            try {
                auto running = call(a);
                co_return co_await std::move(running);
            } catch (const NotRecalled &) {
                refused = true;
                throw;
            }
        });
        return refused && !got;
    };
    QVERIFY(refusedInPeek(finished([](MembersApi &a) { return a.invite("a@b", "r", false); })));
    QVERIFY(refusedInPeek(finished([](NamesApi &a) { return a.deleteBrand("n1", false); })));
    QVERIFY(refusedInPeek(finished([](NamesApi &a) { return a.putBrandLogo("n1", "PNG"); })));
    QVERIFY(refusedInPeek(finished([](NamesApi &a) { return a.brandLogo("n1"); })));
    QVERIFY(refusedInPeek(finished([](DocsApi &a) { return a.previewPdf("d1", std::nullopt); })));
    QVERIFY(refusedInPeek(finished([](AccountApi &a) { return a.login("a", "b", false); })));
    // A read with nothing remembered refuses too; a remembered one answers.
    QVERIFY(refusedInPeek(finished([](AccountApi &a) { return a.me(); })));
    QCOMPARE(f.api->peek([](ApiCore &a) { return a.client<MembersApi>().members(); }).has_value(), true);
    QCOMPARE(f.api->peek([](ApiCore &a) { return a.client<CasesApi>().setCaseSwitch(true); }), std::nullopt); // not false

    QCOMPARE(f.server.requestCount(), before);
    QVERIFY(f.remembered("/api/members"));
    QVERIFY(f.remembered("/api/business/name-uses/n1"));
}

void TestApiFrame::peekNeverWaits()
{
    Fixture f;
    QVERIFY(f.start());
    // A load that would have to wait gives nothing at once, and the event loop is
    // not turned meanwhile: a timer due now does not fire inside the peek.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QCOMPARE(f.api->peek([](ApiCore &) -> Task<qint64> {
        co_await Async::sleep(10ms);
        co_return 10;
    }),
             std::nullopt);
    QVERIFY(!fired);
    QTRY_VERIFY(fired);

    // A load that ends without waiting gives its value, also after one was dropped.
    QCOMPARE(f.api->peek([](ApiCore &) -> Task<qint64> { co_return 7; }), std::optional<qint64>(7));
}

// An area's client is made once per core, sends through the core's transport and
// peeks at the answers the core remembers; forgetting through the core reaches it.
void TestApiFrame::areaClientsShareTheCore()
{
    Fixture f;
    QVERIFY(f.start());
    CasesApi &cases = f.api->client<CasesApi>();
    QCOMPARE(&f.api->client<CasesApi>(), &cases);
    QCOMPARE(&cases.core(), static_cast<ApiCore *>(f.api.get()));
    QCOMPARE(&cases.http(), f.http.get());
    QVERIFY(static_cast<void *>(&f.api->client<BooksApi>()) != static_cast<void *>(&cases));

    QVERIFY(f.remember("/api/cases/lawyers", R"({"lawyers":[{"id":"u1","name":"רות"}]})"));
    const int before = f.server.requestCount();
    const std::optional<QList<Lawyer>> shown = cases.peek([](CasesApi &a) { return a.caseLawyers(); });
    QVERIFY(shown.has_value());
    QCOMPARE(shown->size(), 1);
    const auto recalled = Async::waitFor(cases.recall([](CasesApi &a) { return a.caseLawyers(); }));
    QVERIFY(recalled.has_value());
    QCOMPARE(f.server.requestCount(), before);

    f.api->forget();
    QCOMPARE(cases.peek([](CasesApi &a) { return a.caseLawyers(); }), std::nullopt);
    QCOMPARE(f.server.requestCount(), before);
}

PELVO_TEST_GUILESS_MAIN(TestApiFrame)
#include "tst_api_frame.moc"
