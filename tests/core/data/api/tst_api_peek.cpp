// The first-paint peek: answers from the remembered answers alone, at once, on
// the caller's thread, never sending, writing or forgetting anything.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/Clock.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Item.h"

#include <QCoreApplication>
#include <QTimer>

using namespace ApiTest;

// Checks that a peek gives back what the remembered answers can supply at once, and an empty
// optional otherwise. Each test starts a Fixture with a scripted server and, where it needs an
// answer to be remembered, seeds it with remember or lets an ordinary read fetch it. The load is
// handed to peek as a function of the client, and the test then looks at the result and, in most
// cases, at the server's request count. Seeding has to come before the count is taken.
static QString show(const Client &c)
{
    return c.id + u'|' + c.name;
}

namespace {

// Whether the event loop ran while fn did: a peek that answers at once never
// lets it run.
template<class F>
bool loopRanDuring(F fn)
{
    bool ran = false;
    // A zero timer fires only when events are processed, so `ran` becomes true inside fn only if
    // fn let the loop run.
    QTimer::singleShot(0, [&ran] { ran = true; });
    fn();
    // Read before processEvents below, which fires the timer itself and would make the result true
    // for any fn.
    const bool during = ran;
    QCoreApplication::processEvents(); // let the timer go before `ran` does
    return during;
}

const QByteArray CLIENTS = R"({"clients":[{"id":"c1","name":"א"},{"id":"c2","name":"ב"}]})";

} // namespace

class TestApi2Peek : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void answersFromTheRememberedAnswer();
    void nothingRememberedIsNothing();
    void writesInsideAPeekSendNothing();
    void aLateLoadGivesNothing();
    void otherReadsStillReachTheServer();
};

void TestApi2Peek::answersFromTheRememberedAnswer()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/clients?status=all", CLIENTS));
    // Seeding goes through the server too, so later counts are compared with this one and not with
    // zero.
    const int sent = f.server.requestCount();
    std::optional<QList<Client>> first;
    QVERIFY(!loopRanDuring([&] { first = f.api->client<ClientsApi>().peek([](ClientsApi &a) { return a.clients(); }); }));
    QCOMPARE(show(first), QStringLiteral("[c1|א, c2|ב]"));
    const auto second = f.api->client<ClientsApi>().peek([](ClientsApi &a) { return a.clients(); });
    QCOMPARE(second, first);
    // A single client is found in the remembered list: c2 is there, c9 is not and gives none, and
    // neither lookup sends a request.
    QCOMPARE(show(Async::waitFor(f.api->client<ClientsApi>().recalledClient("c2"))), QStringLiteral("c2|ב"));
    QCOMPARE(show(Async::waitFor(f.api->client<ClientsApi>().recalledClient("c9"))), QStringLiteral("none"));
    QCOMPARE(f.server.requestCount(), sent);
}

void TestApi2Peek::nothingRememberedIsNothing()
{
    Fixture f;
    QVERIFY(f.start());
    // Any request would get a usable answer, so an empty result below cannot come from a server
    // that failed to reply.
    f.server.setFallback([](const RecordedRequest &) { return json("{}"); });
    std::optional<QList<Client>> clients;
    QVERIFY(!loopRanDuring([&] { clients = f.api->client<ClientsApi>().peek([](ClientsApi &a) { return a.clients(); }); }));
    QVERIFY(!clients);
    // Nothing, not false: a flag read from an answer that is not there.
    const auto admin = f.api->peek([](ApiCore &a) -> Task<bool> {
        auto reading = a.http().get(QStringLiteral("/api/me"));
        const JObj me = co_await std::move(reading);
        co_return me.boolean("admin");
    });
    QVERIFY(!admin.has_value());
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<ItemsApi>().items(); }));
    QCOMPARE(f.server.requestCount(), 0);
}

void TestApi2Peek::writesInsideAPeekSendNothing()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.setFallback([](const RecordedRequest &) { return json(R"({"revoked":1,"id":"x"})"); });
    QVERIFY(f.remember("/api/clients?status=all", CLIENTS));
    // The fallback would satisfy the writes below, so an empty result together with an unchanged
    // count shows that they were stopped before sending.
    const int sent = f.server.requestCount();
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<AccountApi>().revokeOthers(); }));
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<ClientsApi>().createClient(Client()); }));
    QVERIFY(!f.api->peek([](ApiCore &a) { return a.client<ClientsApi>().clientLogo("c1", 1); }));
    // A load that reads, then writes: nothing for the whole load.
    QVERIFY(!f.api->peek([](ApiCore &a) -> Task<qint64> {
        // This read can be met from the seeded list, so the load gets past its first await and
        // ends at the write.
        auto reading = a.client<ClientsApi>().clients();
        co_await std::move(reading);
        auto writing = a.client<AccountApi>().revokeOthers();
        co_return co_await std::move(writing);
    }));
    QCOMPARE(f.server.requestCount(), sent);
    // An ordinary write can drop remembered answers even when the server refuses it; one stopped
    // inside a peek must leave the list in place.
    QVERIFY(f.remembered("/api/clients?status=all"));
}

void TestApi2Peek::aLateLoadGivesNothing()
{
    Fixture f;
    QVERIFY(f.start());
    int ended = 0;
    // The sleep keeps the load from finishing at once, although it asks the server for nothing.
    const auto late = f.api->peek([&ended](ApiCore &) -> Task<int> {
        co_await Async::sleep(std::chrono::milliseconds(400));
        ++ended;
        co_return 7;
    });
    QVERIFY(!late);
    Async::drain();
    QCOMPARE(ended, 0); // dropped, not finished later
}

void TestApi2Peek::otherReadsStillReachTheServer()
{
    Fixture f;
    QVERIFY(f.start());
    // The reply is held back 100 ms so that the read is still waiting when the peek is made.
    f.server.on("GET", "/api/clients", ScriptedReply::json(200, CLIENTS).after(100));
    Task<QList<Client>> reading = f.api->client<ClientsApi>().clients(); // in flight, not yet remembered
    // Without this wait the peek could run before the request had reached the server, and would
    // not be tested against a read in flight.
    QVERIFY(f.server.waitForRequests(1));
    QVERIFY(!f.api->client<ClientsApi>().peek([](ClientsApi &a) { return a.clients(); })); // does not join it
    QCOMPARE(show(Async::waitFor(std::move(reading))), QStringLiteral("[c1|א, c2|ב]"));
    QCOMPARE(f.server.requestCount(), 1);
    // The finished read has left its answer remembered, so the same peek that gave nothing above
    // now gives both clients.
    QCOMPARE(show(f.api->client<ClientsApi>().peek([](ClientsApi &a) { return a.clients(); })), QStringLiteral("[c1|א, c2|ב]"));
}

PELVO_TEST_GUILESS_MAIN(TestApi2Peek)
#include "tst_api_peek.moc"
