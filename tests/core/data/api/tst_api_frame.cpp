// The client's frame: the client list, the two look-ups that answer from
// remembered answers, forgetting, peeks, and the areas' clients over the core.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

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
    void cachedDocSummaryOldestFirst();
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

void TestApiFrame::cachedDocSummaryOldestFirst()
{
    Fixture f;
    QVERIFY(f.start());
    QCOMPARE(f.api->client<DocsApi>().cachedDocSummary(QStringLiteral("d1")), std::nullopt);

    QVERIFY(f.remember("/api/documents?clientId=c1",
                       R"({"documents":[{"id":7,"title":"number id"},{"id":"d1","title":"older"}]})"));
    QVERIFY(f.remember("/api/documents", R"({"documents":[{"id":"d1","title":"newer"},{"id":"d2","title":"only"}]})"));
    QVERIFY(f.remember("/api/clients?status=all", R"({"documents":[{"id":"d3"}]})"));
    const int before = f.server.requestCount();

    auto title = [&f](const char *id) {
        const auto doc = f.api->client<DocsApi>().cachedDocSummary(QString::fromUtf8(id));
        return doc ? doc->title : QStringLiteral("none");
    };
    QCOMPARE(title("d1"), QStringLiteral("older"));
    QCOMPARE(title("d2"), QStringLiteral("only"));
    QCOMPARE(title(""), QStringLiteral("number id")); // an id that is not a string reads as ""
    QCOMPARE(title("d3"), QStringLiteral("none"));    // only answers under "/api/documents"
    // Looking up does not make an answer the most recent one.
    QCOMPARE(title("d1"), QStringLiteral("older"));
    QCOMPARE(f.server.requestCount(), before);
}

void TestApiFrame::forgetClearsThenTellsLater()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/me", "{}"));
    int forgets = 0;
    QList<int> documentLists;
    f.api->setOnForget([&forgets] { ++forgets; });
    f.api->setOnDocuments([&documentLists](const QList<Doc> &docs) { documentLists.append(int(docs.size())); });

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
