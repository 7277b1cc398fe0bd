#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Client.h"
#include "Core/ui/clients/ClientSaveOnce.h"
#include "tests/core/ui/ModelFixture.h"
#include "tests/TestMain.h"
#include "tests/core/ui/LargeLists.h"

#include <QJsonArray>

using namespace HomeModelTest;

namespace {

const QByteArray ALL = "/api/clients?status=all&occasional=1";

// One client per test function: the record of unsure creates lives as long as
// the process, so each test saves details of its own.
Client dana()
{
    Client c;
    c.name = "דנה כהן";
    c.email = "Dana@Mail.com";
    c.phone = QString::fromLatin1(QTest::currentTestFunction());
    return c;
}

QByteArray listed(const QList<std::pair<const char *, qint64>> &clients)
{
    QByteArray rows;
    for (const auto &[id, number] : clients) {
        rows += (rows.isEmpty() ? "" : ",") + QByteArray(R"({"id":")") + id + R"(","number":)"
                + QByteArray::number(number) + R"(,"name":"דנה כהן","email":"dana@mail.com","phone":")"
                + QTest::currentTestFunction() + R"("})";
    }
    return R"({"clients":[)" + rows + "]}";
}

// Runs a create to its end: "" on success with the id in `id`, else the error's status.
QString attempt(Fixture &f, ClientSaveOnce &saver, bool occasional, ClientSaveOnce::Result *out = nullptr,
                std::optional<JObj> rental = std::nullopt)
{
    try {
        auto result = Async::waitFor(saver.create(*f.model, dana(), occasional, rental));
        if (out)
            *out = result;
        return QString();
    } catch (const ApiException &e) {
        return QString::number(e.status);
    }
}

// The connection drops before any answer (the transport's own failure, status 0).
ScriptedReply lost()
{
    return ScriptedReply::closeConnection();
}

} // namespace

// Client creation without a second client after a lost answer, against the test
// server's faults: dropped connections, server errors, refusals.
class TestClientSaveOnce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void lostAnswerThenFound();
    void serverErrorThenNothingFound();
    void refusalKeepsTheEntry();
    void refusalRecordsNothing();
    void topFromRecentList();
    void topFromALongRecentList();
    void occasionalBody();
    void tenantAndKeys();
};

void TestClientSaveOnce::lostAnswerThenFound()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    f.server.on("GET", "/api/clients?status=all", json(listed({{"c7", 7}})));
    Async::waitFor(f.api->client<ClientsApi>().clients()); // known top: 7
    f.server.on("POST", "/api/clients", lost());
    ClientSaveOnce saver;
    QCOMPARE(attempt(f, saver, false), QString("0"));
    const QString key = ClientSaveOnce::saveKey(*f.model, dana(), false);
    QCOMPARE(ClientSaveOnce::recordedTop(key), std::optional<qint64>(7));
    QVERIFY(key.startsWith("b1" + QString(QChar(0x1F))));

    // The next attempt, the payment terms and the contact edited meanwhile, finds
    // the client the lost create made (the higher of two) and updates it to what
    // is saved now: the server keeps the edit, not the first values.
    f.server.on("GET", ALL, json(listed({{"c7", 7}, {"c8", 8}, {"c9", 9}})));
    f.server.on("PUT", "/api/clients/c9", json("{}"));
    const int posts = f.count("POST", "/api/clients");
    Client edited = dana();
    edited.paymentTermsDays = 60;
    edited.contactName = QStringLiteral("יוסי");
    ClientSaveOnce other; // another sheet shares the record
    const ClientSaveOnce::Result result = Async::waitFor(other.create(*f.model, edited, false, std::nullopt));
    QCOMPARE(result.id, QString("c9"));
    QVERIFY(!result.existing);
    QCOMPARE(f.count("POST", "/api/clients"), posts);
    const auto updates = f.server.requestsTo("PUT", "/api/clients/c9");
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.first().body, edited.toJson().description());
    QVERIFY(!ClientSaveOnce::recordedTop(key));
}

void TestClientSaveOnce::serverErrorThenNothingFound()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    f.server.queue("POST", "/api/clients",
                   {ScriptedReply::error(503, "server", "x"), json(R"({"id":"c20"})")});
    f.server.on("GET", ALL, json(listed({})));
    ClientSaveOnce saver;
    QCOMPARE(attempt(f, saver, false), QString("503"));
    ClientSaveOnce::Result result;
    QCOMPARE(attempt(f, saver, false, &result), QString());
    QCOMPARE(result.id, QString("c20"));
    QCOMPARE(f.count("GET", ALL), 1);
    QCOMPARE(f.count("POST", "/api/clients"), 2);
    QVERIFY(!ClientSaveOnce::recordedTop(ClientSaveOnce::saveKey(*f.model, dana(), false)));
}

void TestClientSaveOnce::refusalKeepsTheEntry()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    f.server.on("POST", "/api/clients", lost());
    f.server.on("GET", ALL, json(listed({})));
    ClientSaveOnce saver;
    const QString key = ClientSaveOnce::saveKey(*f.model, dana(), false);
    QCOMPARE(attempt(f, saver, false), QString("0"));
    QCOMPARE(ClientSaveOnce::recordedTop(key), std::optional<qint64>(0)); // nothing cached: top 0
    f.server.on("POST", "/api/clients", ScriptedReply::error(422, "invalid", "שם חסר"));
    QCOMPARE(attempt(f, saver, false), QString("422"));
    QCOMPARE(ClientSaveOnce::recordedTop(key), std::optional<qint64>(0));
    // The list cannot be read: the error, no create, the entry as it was.
    f.server.on("GET", ALL, ScriptedReply::error(502, "server", "x"));
    const int posts = f.count("POST", "/api/clients");
    QCOMPARE(attempt(f, saver, false), QString("502"));
    QCOMPARE(f.count("POST", "/api/clients"), posts);
    QCOMPARE(ClientSaveOnce::recordedTop(key), std::optional<qint64>(0));
    // With top 0, a client that existed before the first attempt counts as made.
    f.server.on("GET", ALL, json(listed({{"old", 1}})));
    f.server.on("PUT", "/api/clients/old", json("{}"));
    ClientSaveOnce::Result result;
    QCOMPARE(attempt(f, saver, false, &result), QString());
    QCOMPARE(result.id, QString("old"));
    QCOMPARE(f.count("GET", ALL), 3); // every attempt after the first read the list
}

void TestClientSaveOnce::refusalRecordsNothing()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    Client other = dana();
    other.name = "מישהו אחר";
    f.server.queue("POST", "/api/clients", {ScriptedReply::error(400, "invalid", "x"), json("{}")});
    ClientSaveOnce saver;
    QCOMPARE(attempt(f, saver, false), QString("400"));
    QVERIFY(!ClientSaveOnce::recordedTop(ClientSaveOnce::saveKey(*f.model, dana(), false)));
    ClientSaveOnce::Result result;
    QCOMPARE(attempt(f, saver, false, &result), QString());
    QCOMPARE(result.id, QString()); // no "id": still a success
    QCOMPARE(f.count("GET", ALL), 0);

    // A cancelled create records nothing either, even when its answer was a server error.
    f.server.on("POST", "/api/clients", ScriptedReply::error(500, "server", "x").after(300));
    auto task = saver.create(*f.model, other, false, std::nullopt);
    QVERIFY(until([&] { return f.count("POST", "/api/clients") == 3; }));
    task.cancel();
    QVERIFY(until([&] { return task.isDone(); }));
    QVERIFY_THROWS_EXCEPTION(CancelledError, task.takeResult());
    QVERIFY(!ClientSaveOnce::recordedTop(ClientSaveOnce::saveKey(*f.model, other, false)));
}

void TestClientSaveOnce::topFromRecentList()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    // The top comes from the list without occasional clients.
    f.server.on("GET", "/api/clients?status=all", json(listed({{"c3", 3}, {"c12", 12}})));
    Async::waitFor(f.api->client<ClientsApi>().clients());
    f.server.on("GET", ALL, json(listed({{"c3", 3}, {"c12", 12}, {"occ", 40}})));
    Async::waitFor(f.api->client<ClientsApi>().clientsAll());
    f.server.queue("POST", "/api/clients", {ScriptedReply::error(500, "server", "x")});
    ClientSaveOnce saver;
    QCOMPARE(attempt(f, saver, false), QString("500"));
    QCOMPARE(ClientSaveOnce::recordedTop(ClientSaveOnce::saveKey(*f.model, dana(), false)),
             std::optional<qint64>(12));
}

// A long recent list is parsed and decoded in the pool, not on the event loop:
// the create is posted once its top is known, and an unsure one records it.
void TestClientSaveOnce::topFromALongRecentList()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    const QByteArray answer = manyClients(5000); // numbered 1 to 5000
    QVERIFY(decodedInPool(answer));
    f.server.on("GET", "/api/clients?status=all", json(answer));
    QCOMPARE(Async::waitFor(f.api->client<ClientsApi>().clients()).size(), 5000);
    f.server.queue("POST", "/api/clients", {ScriptedReply::error(500, "server", "x")});
    ClientSaveOnce saver;
    PoolHold hold;
    QVERIFY(hold.started());
    Task<ClientSaveOnce::Result> creating = saver.create(*f.model, dana(), false, std::nullopt);
    Async::drain();
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.count("POST", "/api/clients"), 0);
    hold.release();
    QVERIFY(until([&] { return creating.isDone(); }));
    QVERIFY_THROWS_EXCEPTION(ApiException, creating.takeResult());
    QCOMPARE(f.count("POST", "/api/clients"), 1);
    QCOMPARE(ClientSaveOnce::recordedTop(ClientSaveOnce::saveKey(*f.model, dana(), false)),
             std::optional<qint64>(5000));
}

void TestClientSaveOnce::occasionalBody()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    f.server.on("POST", "/api/clients", json(R"({"id":"c5","existing":"דנה כהן"})"));
    ClientSaveOnce saver;
    ClientSaveOnce::Result result;
    QCOMPARE(attempt(f, saver, true, &result, obj({{"unit", "3"}})), QString());
    QCOMPARE(result.id, QString("c5"));
    QCOMPARE(result.existing, std::optional<QString>("דנה כהן"));
    QCOMPARE(f.server.lastRequest().body,
             QByteArray(R"({"occasional":true,"name":"דנה כהן","taxId":"","email":"Dana@Mail.com","phone":"occasionalBody"})"));
}

void TestClientSaveOnce::tenantAndKeys()
{
    Fixture f;
    QVERIFY(readyModel(f, {"clients.edit"}));
    f.server.on("POST", "/api/clients", json(R"({"id":"t1","existing":"ignored"})"));
    ClientSaveOnce saver;
    ClientSaveOnce::Result result;
    QCOMPARE(attempt(f, saver, false, &result, obj({{"unit", "3"}})), QString());
    QCOMPARE(result, (ClientSaveOnce::Result{"t1", std::nullopt}));
    QVERIFY(f.server.lastRequest().body.endsWith(R"("rental":{"unit":"3"}})"));

    // Regular and occasional keys never share an entry; case and blanks do.
    const QString regular = ClientSaveOnce::saveKey(*f.model, dana(), false);
    QCOMPARE(ClientSaveOnce::saveKey(*f.model, dana(), true), regular + QChar(0x1F) + "o");
    Client spaced = dana();
    spaced.email = " DANA@mail.COM ";
    spaced.name = "דנה כהן\n";
    QCOMPARE(ClientSaveOnce::saveKey(*f.model, spaced, false), regular);
}

PELVO_TEST_MAIN(TestClientSaveOnce)
#include "tst_clientsaveonce.moc"
