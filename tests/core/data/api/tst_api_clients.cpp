// The client operations: what each sends and makes of its answers, ids kept to
// one path segment, the logo as a file, and what writes forget.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/ClientNameOrder.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Client.h"

using namespace ApiTest;

// The text form that the expected strings in the table are compared with. Only id, name and
// currency appear, so a wrong tax id or bank would not show up through it; byNameAsEachClientReads
// compares whole records instead.
static QString show(const Client &c)
{
    return c.id + u'|' + c.name + u'|' + c.currency;
}

namespace {

// The name holds Hebrew and double quotes, so the body has to be escaped properly. The id differs
// from the one passed to updateClient, which shows that the path comes from the argument and not
// from the record.
Client sample()
{
    Client c;
    c.id = QStringLiteral("ignored");
    c.name = QStringLiteral("דנה \"כהן\"");
    c.taxId = QStringLiteral("123");
    c.currency = QStringLiteral("USD");
    c.paymentTermsDays = 30;
    c.bank.bank = QStringLiteral("12");
    return c;
}

// The expected body comes from the same toJson the client uses. Rows built on it check that the
// record's JSON is sent whole and unaltered, not which members toJson writes.
QByteArray sampleJson()
{
    return sample().toJson().description();
}

// The client's body with "rental" after its members.
QByteArray tenantJson()
{
    // Dropping the last byte removes the closing brace, so {"a":1} becomes {"a":1 and the appended
    // text adds the new member and closes the object again. This needs a body with at least one
    // member, or the comma would come first.
    QByteArray body = sampleJson();
    body.chop(1);
    return body + R"(,"rental":{"unit":{"id":"u1"},"rent":"4500"}})";
}

// Each row gives a name, the call, the one request it must send, and the answers to try with the
// text each must turn into. A new client operation is covered by adding a row here.
QList<Endpoint> clientsTable()
{
    // A space, a slash and a letter outside ASCII. The slash matters most: sent as %2F it stays
    // inside the id's segment, while a bare one would split the id in two.
    const QString odd = QStringLiteral("a b/ש");
    const QByteArray oddPath = "a%20b%2F%D7%A9";
    // In the first row the element 3 is no object and is dropped without failing the list, and a
    // client sent without a currency reads as ILS. Under create, an id that is a number, or an
    // answer that is an array, gives an empty id and no error.
    return {
        {"all clients", shown([](ClientsApi &a) { return a.clientsAll(); }),
         Sent::none("GET", "/api/clients?status=all&occasional=1"),
         {{json(R"({"clients":[{"id":"c1","name":"א"},3,{"id":"c2","currency":"EUR"}]})"), "[c1|א|ILS, c2||EUR]"},
          {json(R"({"clients":[]})"), "[]"},
          {json("{}"), "[]"}}},
        {"create", shown([](ClientsApi &a) { return a.createClient(sample()); }), Sent::json("POST", "/api/clients", sampleJson()),
         {{json(R"({"id":"c9"})"), "\"c9\""}, {json(R"({"id":9})"), "\"\""}, {json("[]"), "\"\""}}},
        {"create a tenant", shown([](ClientsApi &a) {
             return a.createTenantClient(sample(), parsed(R"({"unit":{"id":"u1"},"rent":"4500"})"));
         }),
         Sent::json("POST", "/api/clients", tenantJson()), {{json(R"({"id":"c9"})"), "\"c9\""}}},
        {"update", shown([odd](ClientsApi &a) { return a.updateClient(odd, sample()); }),
         Sent::json("PUT", "/api/clients/" + oddPath, sampleJson()), {{json("{}"), "done"}}},
        {"notes, empty", shown([](ClientsApi &a) { return a.saveClientNotes("c1", ""); }),
         Sent::json("PUT", "/api/clients/c1/notes", R"({"notes":""})"), {{json("{}"), "done"}}},
        {"bank", shown([](ClientsApi &a) { return a.saveClientBank("c1", BankAccount{"12", "600", "1234"}); }),
         Sent::json("PUT", "/api/clients/c1/bank", R"({"bank":"12","branch":"600","account":"1234"})"),
         {{json("{}"), "done"}}},
        {"archive", shown([odd](ClientsApi &a) { return a.archiveClient(odd); }),
         Sent::none("POST", "/api/clients/" + oddPath + "/archive"), {{json("{}"), "done"}}},
        {"activate", shown([](ClientsApi &a) { return a.activateClient("c1"); }),
         Sent::none("POST", "/api/clients/c1/activate"), {{json("{}"), "done"}}},
        {"logo", shown([](ClientsApi &a) { return a.clientLogo("c1", 7); }), Sent::none("GET", "/api/clients/c1/logo?v=7"),
         {{file("PNG"), "bytes:PNG"}, {missing(), "none"}}},
        {"logo of an odd id", shown([odd](ClientsApi &a) { return a.clientLogo(odd, 0); }),
         Sent::none("GET", "/api/clients/" + oddPath + "/logo?v=0"), {{file("x"), "bytes:x"}}},
        {"put a logo", shown([](ClientsApi &a) { return a.putClientLogo("c/1", QByteArray("\x89PNG", 4)); }),
         Sent{"PUT", "/api/clients/c%2F1/logo", "image/png", QByteArray("\x89PNG", 4)}, {{json("{}"), "done"}}},
        {"delete a logo", shown([](ClientsApi &a) { return a.deleteClientLogo("c1"); }),
         Sent::none("DELETE", "/api/clients/c1/logo"), {{json("{}"), "done"}}},
    };
}

} // namespace

class TestApi2Clients : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, clientsTable)
    void oneClientNeverFails();
    void logoFailureOtherThanMissing();
    // A write refused inside a peek leaves what is remembered alone, while the next test's write,
    // refused by the server, does not. The pair fixes when forgetting happens.
    void writeInPeekSendsNothing();
    void failedWriteStillForgets();
    void dotIdNeverReachesAnotherPath();
    void byNameAsEachClientReads();
};

void TestApi2Clients::oneClientNeverFails()
{
    Fixture f;
    QVERIFY(f.start());
    // Three answers for one path, used in order: a client, a member of the wrong kind, and a
    // server error. The last two both have to read as no client.
    f.server.queue("GET", "/api/clients/c%201",
                   {json(R"({"client":{"id":"c 1","name":"א"}})"), json(R"({"client":"x"})"),
                    ScriptedReply::error(500, "boom", "x")});
    const auto one = [](ApiCore &a) { return a.client<ClientsApi>().clientOrNull("c 1"); };
    QCOMPARE(outcome(shown(one), *f.api), QStringLiteral("c 1|א|ILS"));
    QCOMPARE(outcome(shown(one), *f.api), QStringLiteral("none"));
    QCOMPARE(outcome(shown(one), *f.api), QStringLiteral("none"));
    // Three calls made three requests, so the good answer from the first call did not stand in for
    // the two that failed.
    QCOMPARE(f.server.requestCount(), 3);

    // In a peek: the remembered answer, or nothing, without a request.
    QVERIFY(f.remember("/api/clients/c1", R"({"client":{"id":"c1"}})"));
    // Counted after remember(), which makes a request of its own.
    const int sent = f.server.requestCount();
    QCOMPARE(show(f.api->peek([](ApiCore &a) { return a.client<ClientsApi>().clientOrNull("c1"); })), QStringLiteral("c1||ILS"));
    // Nothing is remembered for c2, and the peek still gives no client where a write in a peek
    // throws NotRecalled.
    QCOMPARE(show(f.api->peek([](ApiCore &a) { return a.client<ClientsApi>().clientOrNull("c2"); })), QStringLiteral("none"));
    QCOMPARE(f.server.requestCount(), sent);
}

void TestApi2Clients::logoFailureOtherThanMissing()
{
    Fixture f;
    QVERIFY(f.start());
    // The first error has a body without a code, so the code is built from the status as http_500;
    // the second brings its own, which is kept. Only a missing logo may read as none, as in the
    // table.
    f.server.queue("GET", "/api/clients/c1/logo", {ScriptedReply::json(500, "{}"), ScriptedReply::error(500, "boom", "x")});
    const auto logo = shown([](ClientsApi &a) { return a.clientLogo("c1", 1); });
    QCOMPARE(outcome(logo, *f.api), QStringLiteral("error 500 http_500"));
    QCOMPARE(outcome(logo, *f.api), QStringLiteral("error 500 boom"));
}

void TestApi2Clients::writeInPeekSendsNothing()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));
    const int sent = f.server.requestCount();
    // Only the wait below expects the exception, so the refusal has to arrive through the task.
    // Thrown straight from archiveClient it would escape here and fail the test.
    auto archiving = Peek::active.withValue(true, [&f] { return f.api->client<ClientsApi>().archiveClient("c1"); });
    QVERIFY_THROWS_EXCEPTION(NotRecalled, Async::waitFor(std::move(archiving)));
    QCOMPARE(f.server.requestCount(), sent);
    QVERIFY(f.remembered("/api/clients?status=all"));
}

void TestApi2Clients::failedWriteStillForgets()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(f.remember("/api/clients?status=all", R"({"clients":[]})"));
    QVERIFY(f.remember("/api/items", R"({"items":[]})"));
    f.server.on("POST", "/api/clients/c1/archive", refused());
    // The refusal reaches the caller, and the client list is forgotten all the same.
    QCOMPARE(outcome(shown([](ClientsApi &a) { return a.archiveClient("c1"); }), *f.api), REFUSED);
    QVERIFY(!f.remembered("/api/clients?status=all"));
    // Forgetting goes by path: the items are not touched by a client write.
    QVERIFY(f.remembered("/api/items"));
}

void TestApi2Clients::dotIdNeverReachesAnotherPath()
{
    Fixture f;
    QVERIFY(f.start());
    // Answers whatever arrives with success, so an id that slipped through would end as done and
    // be counted.
    f.server.setFallback([](const RecordedRequest &) { return json("{}"); });
    // Percent-encoding leaves dots as they are, so /api/clients/../activate would resolve to
    // /api/activate. The id is turned down before sending, hence status 0.
    QCOMPARE(outcome(shown([](ClientsApi &a) { return a.activateClient(".."); }), *f.api), QStringLiteral("error 0 bad_server"));
    QCOMPARE(outcome(shown([](ClientsApi &a) { return a.clientLogo("..", 1); }), *f.api), QStringLiteral("error 0 bad_server"));
    QCOMPARE(f.server.requestCount(), 0);
}

// A long list put in name order: each row is the client its element alone
// decodes to, whatever the members it sends, their order, or a name missing,
// null, of another kind or sent twice; no element lost or made twice.
void TestApi2Clients::byNameAsEachClientReads()
{
    // In each shape %1 becomes the row's number and %2 a shuffled one. Between them the name is
    // first, in the middle, last, absent, null, a number, sent twice and empty.
    const QList<QByteArray> shapes = {
        R"("id":"c%1","name":"לוי %2","email":"a%1@x.co.il","openTotal":"12.50")",
        R"("logoState":"none","phone":"05-%1","name":"Acme %2","id":"c%1","number":%1)",
        R"("id":"c%1","address":{"city":"חיפה","zip":"3%1"},"bank":{"bank":"12"},"name":"כהן %2")",
        R"("id":"c%1","currency":"USD","kind":"private")",
        R"("name":null,"id":"c%1","status":"archived")",
        R"("id":"c%1","name":%1,"notes":"שורה\nשנייה")",
        R"("name":"ראשון","id":"c%1","contactName":"דנה","name":"בן %2")",
        R"("id":"c%1","name":"","logoLight":true,"logo":4,"generalTotal":98000)",
    };
    QByteArray body = "{\"clients\":[";
    const int count = 600; // past the rows decoded in one piece
    for (int i = 0; i < count; ++i) {
        QByteArray client = shapes.at(i % shapes.size());
        // 7919 leaves 119 over 600, and 119 shares no factor with 600, so the numbers 0, 119, 238
        // and so on are all different and out of order. The rows therefore do not arrive sorted by
        // name.
        client.replace("%1", QByteArray::number(i)).replace("%2", QByteArray::number((i * 7919) % count));
        body += (i ? ",{" : "{") + client + "}";
    }
    body += "]}";
    const JObj answer = parsed(body);

    const QList<Client> rows = ClientsApi::clientsByNameIn(answer);
    QCOMPARE(rows.size(), count);
    QList<Client> inAnswer;
    // The ids c0 to c599 are distinct, so no insert replaces an earlier client.
    QHash<QString, Client> each;
    for (const JObj &item : answer.objs("clients")) {
        inAnswer.append(Client::of(item));
        each.insert(inAnswer.last().id, inAnswer.last());
    }
    QSet<QString> seen;
    for (const Client &row : rows) {
        // With the size check above, distinct ids mean that no client was made twice to cover for
        // a lost one.
        QVERIFY2(!seen.contains(row.id), qPrintable(row.id));
        seen.insert(row.id);
        const Client alone = each.value(row.id);
        // Compared before the whole record, because a failure here prints both names while the
        // next check prints only the id.
        QCOMPARE(row.name, alone.name);
        QVERIFY2(row == alone, qPrintable(row.id));
    }
    // And in the order the clients decoded alone are put in.
    QVERIFY(rows == inNameOrder(inAnswer));
}

PELVO_TEST_GUILESS_MAIN(TestApi2Clients)
#include "tst_api_clients.moc"
