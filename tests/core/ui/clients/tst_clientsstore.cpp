// The clients' store over the test server: the active switch's outcomes as a
// table (done, the reason shown, the toast, the change told), a write whose screen
// went before the answer came, the new client that turns out to be an inactive
// twin, and the statement's two channels.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/data/UserMessage.h"
#include "Core/ui/clients/ClientsStore.h"
#include "tests/TestMain.h"

#include <QPointer>

using namespace ModelTest;

namespace {

using Store = AppFixture;

} // namespace

// Calls ClientsStore inside a started app whose server answers from scripted replies. A test
// scripts the replies first, then calls the store with a callback that writes into locals, and
// spins the event loop until that local is filled. After that it checks the callback's values, the
// toast, and which requests the server recorded. The callbacks capture locals by reference, so a
// test has to see the answer arrive before it returns. The _data functions feed the test of the
// same name, matched by column name.
class TstClientsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activeSwitch_data();
    void activeSwitch();
    void writeOutlivesItsScreen();
    void detailsLost_data();
    void detailsLost();
    void createFindsInactiveTwin();
    void statement_data();
    void statement();
    void logoForTheCache_data();
    void logoForTheCache();
};

void TstClientsStore::activeSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("held"); // the client's status read after a lost answer ("" for no read)
    QTest::newRow("made inactive") << false << QByteArray("/api/clients/c1/archive") << json("{}") << true << ""
                                   << "הלקוח סומן כלא פעיל" << "";
    QTest::newRow("active again") << true << QByteArray("/api/clients/c1/activate") << json("{}") << true << ""
                                  << "הלקוח פעיל שוב" << "";
    // The server's own words follow the fixed prefix, so the callback can show the whole sentence
    // as it is.
    QTest::newRow("refused with words")
        << false << QByteArray("/api/clients/c1/archive")
        << ScriptedReply::error(409, "has_open_docs", QStringLiteral("יש ללקוח מסמכים פתוחים")) << false
        << "השינוי לא נשמר: יש ללקוח מסמכים פתוחים" << "<none>" << "";
    // With no message in the reply, the generic text takes the place of the server's words after
    // the same prefix.
    QTest::newRow("refused without words") << true << QByteArray("/api/clients/c1/activate")
                                           << ScriptedReply::error(500, "server", QString()) << false
                                           << "השינוי לא נשמר: " + GENERIC_FAILURE << "<none>" << "";
    // The answer lost: the client read again tells whether the change was kept.
    QTest::newRow("lost, kept") << false << QByteArray("/api/clients/c1/archive") << ScriptedReply::closeConnection()
                                << true << "" << "הלקוח סומן כלא פעיל" << "archived";
    // The read says "active" although the request was to archive, so the switch counts as not
    // done. The reason here is a sentence of its own, without the prefix a refusal gets.
    QTest::newRow("lost, not kept") << false << QByteArray("/api/clients/c1/archive") << ScriptedReply::closeConnection()
                                    << false << "לא נשמר. אפשר לנסות שוב." << "<none>" << "active";
}

void TstClientsStore::activeSwitch()
{
    QFETCH(bool, on);
    QFETCH(QByteArray, path);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, ok);
    QFETCH(QString, why);
    QFETCH(QString, toast);
    QFETCH(QString, held);

    Store s;
    QVERIFY(s.start());
    s.f.server.on("POST", path, reply);
    // The read is scripted just for the rows whose answer is lost. Its status decides the outcome:
    // "archived" after an archive request means done, "active" means not done.
    if (!held.isEmpty())
        s.f.server.on("GET", "/api/clients/c1",
                      json(QStringLiteral(R"({"client":{"id":"c1","name":"גלבוע הנדסה","status":"%1"}})").arg(held).toUtf8()));
    // Made before the call, so that the change told by the switch is counted.
    const ChangeLog changes(*s.app);
    // The outer optional tells "not answered yet" from an answer of false; the inner one is the
    // reason, which may be absent.
    std::optional<std::pair<bool, std::optional<QString>>> outcome;
    AppStores::of(*s.app).feature<ClientsStore>().setActive(QStringLiteral("c1"), on,
                               [&](bool done, std::optional<QString> text) { outcome = {done, text}; });
    QVERIFY(until([&] { return outcome.has_value(); }));
    QCOMPARE(outcome->first, ok);
    // An absent reason and an empty one compare alike here.
    QCOMPARE(outcome->second.value_or(QString()), why);
    QCOMPARE(toastText(*s.app), toast);
    // A lost answer is announced as a change all the same: the screens read again.
    QCOMPARE(changes.count(ApiRoot::CLIENTS), ok || !held.isEmpty() ? 1 : 0);
    // One POST even when its answer is lost: the doubt is settled by reading the client, not by
    // sending the write again.
    QCOMPARE(s.f.count("POST", path), 1);
}

void TstClientsStore::detailsLost_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("kept") << true;
    QTest::newRow("not kept") << false;
}

// A client's details saved while the answer is lost: the client is read again. It
// holds the details sent: the save ends as saved; it holds others: it says it was
// not saved, and the form keeps what was typed.
void TstClientsStore::detailsLost()
{
    QFETCH(bool, kept);
    Store s;
    QVERIFY(s.start());
    // The two records differ in the phone alone, so that one field decides whether the save was
    // kept.
    const QByteArray before = R"({"client":{"id":"c1","name":"גלבוע הנדסה","kind":"company","taxId":"514007913","phone":"08-6400000"}})";
    const QByteArray after = R"({"client":{"id":"c1","name":"גלבוע הנדסה","kind":"company","taxId":"514007913","phone":"08-6411111"}})";
    // The details sent are parsed from the same JSON the server returns in the "kept" row, so the
    // record read back matches them field by field.
    const Client updated = Client::of(*JsonParser::parse(after).asObj()->obj("client"));
    s.f.server.on("PUT", "/api/clients/c1", ScriptedReply::closeConnection());
    s.f.server.on("GET", "/api/clients/c1", json(kept ? after : before));
    std::optional<bool> outcome;
    AppStores::of(*s.app).feature<ClientsStore>().saveDetails(QStringLiteral("c1"), updated, [&](bool ok) { outcome = ok; });
    QVERIFY(until([&] { return outcome.has_value(); }));
    QCOMPARE(*outcome, kept);
    QCOMPARE(s.f.count("PUT", "/api/clients/c1"), 1);
    // A lower bound, since what matters is that the client was read again, not how often.
    QVERIFY(s.f.count("GET", "/api/clients/c1") >= 1);
    QCOMPARE(toastText(*s.app), kept ? QStringLiteral("פרטי הלקוח נשמרו") : QStringLiteral("לא נשמר. אפשר לנסות שוב."));
}

// The server holds the upload open, the screen is deleted meanwhile, and then the held request is
// answered. The store must still call back and show its toast, so neither may depend on the screen
// being alive.
void TstClientsStore::writeOutlivesItsScreen()
{
    Store s;
    QVERIFY(s.start());
    // No answer goes out until respond() is called below, which keeps the upload in flight for as
    // long as the test needs.
    s.f.server.on("PUT", "/api/clients/c1/logo", ScriptedReply::never());
    auto *screen = new QObject;
    bool told = false;
    // Starts as true, so the later check passes only if the callback ran and found its guard null.
    bool screenThere = true;
    // A QPointer turns null when its QObject is deleted, so the callback can ask about the screen
    // without touching freed memory. It is captured by value, while the flags are captured by
    // reference.
    AppStores::of(*s.app).feature<ClientsStore>().setLogo(QStringLiteral("c1"), QByteArray("png"),
                             [&, guard = QPointer<QObject>(screen)](bool ok) {
                                 told = ok;
                                 screenThere = !guard.isNull();
                             });
    // The request must have reached the server before the screen goes; deleting earlier would not
    // test a write in flight.
    QVERIFY(until([&] { return s.f.count("PUT", "/api/clients/c1/logo") == 1; }));
    delete screen; // the screen goes while the upload waits for its answer
    // The recorded request's index is what respond() takes to pick the held request to answer.
    const int held = s.f.server.requestsTo("PUT", "/api/clients/c1/logo").first().index;
    QVERIFY(s.f.server.respond(held, json("{}")));
    QVERIFY(until([&] { return told; }));
    QVERIFY(!screenThere);
    QCOMPARE(toastText(*s.app), QStringLiteral("הלוגו נשמר"));
}

// With the occasional flag false, create() first lists the clients of every status and looks for
// the same tax id. A match that is inactive is handed back as "asleep" with the existing client,
// and nothing is created.
void TstClientsStore::createFindsInactiveTwin()
{
    Store s;
    QVERIFY(s.start());
    // The tax id equals the new record's but the name lacks the company suffix, so the match
    // cannot rest on the name.
    s.f.server.on("GET", "/api/clients?status=all",
                  json(R"({"clients":[{"id":"c7","name":"נגרות השרון","taxId":"515555555","status":"archived"}]})"));
    Client record;
    record.name = QStringLiteral("נגרות השרון בע״מ");
    record.taxId = QStringLiteral("515555555");
    std::optional<ClientsStore::Created> made;
    AppStores::of(*s.app).feature<ClientsStore>().create(record, false, std::nullopt, [&](ClientsStore::Created c) { made = c; });
    QVERIFY(until([&] { return made.has_value(); }));
    QCOMPARE(made->kind, ClientsStore::Created::Kind::asleep);
    QCOMPARE(made->client.id, QStringLiteral("c7"));
    // The twin stops the save before any POST.
    QCOMPARE(s.f.count("POST", "/api/clients"), 0);

    // Occasional: no twin is looked for, and a refusal says so without the prefix.
    s.f.server.on("POST", "/api/clients", ScriptedReply::error(422, "invalid", QStringLiteral("שם לא תקין")));
    // Without the reset the next wait would end at once on the first call's answer.
    made.reset();
    AppStores::of(*s.app).feature<ClientsStore>().create(record, true, std::nullopt, [&](ClientsStore::Created c) { made = c; });
    QVERIFY(until([&] { return made.has_value(); }));
    QCOMPARE(made->kind, ClientsStore::Created::Kind::failed);
    QCOMPARE(toastText(*s.app), QStringLiteral("שם לא תקין"));
    // Still the one list read from the first call, which shows that the occasional path did not
    // look.
    QCOMPARE(s.f.count("GET", "/api/clients?status=all"), 1);
}

void TstClientsStore::statement_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toast");
    QTest::newRow("mail") << "email" << json(R"({"ok":true})") << true << "" << "מצב החשבון נשלח";
    // The shared text goes to the callback for the caller to use, so no toast is shown; the mail
    // row is the reverse, with a toast and an empty text.
    QTest::newRow("chat") << "share" << json(R"({"text":"מצב החשבון: 1,200 ₪"})") << true << "מצב החשבון: 1,200 ₪"
                          << "<none>";
    // A failure shows a fixed toast and leaves the text empty.
    QTest::newRow("chat refused without words") << "share" << ScriptedReply::error(500, "server", QString()) << false
                                                << "" << "לא הצלחנו להכין את ההודעה";
}

void TstClientsStore::statement()
{
    QFETCH(QString, channel);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(QString, toast);

    Store s;
    QVERIFY(s.start());
    // Both channels post to this one path, so the body's "channel", checked at the end, is what
    // tells them apart.
    s.f.server.on("POST", "/api/clients/c1/statement", reply);
    std::optional<std::pair<bool, QString>> outcome;
    AppStores::of(*s.app).feature<ClientsStore>().sendStatement(QStringLiteral("c1"), channel, QStringLiteral("a@b.co"), QStringLiteral("שלום"),
                                   [&](bool done, const QString &t) { outcome = {done, t}; });
    QVERIFY(until([&] { return outcome.has_value(); }));
    QCOMPARE(outcome->first, ok);
    QCOMPARE(outcome->second, text);
    QCOMPARE(toastText(*s.app), toast);
    QCOMPARE(parsed(s.f.server.requestsTo("POST", "/api/clients/c1/statement").first().body).text("channel"), channel);
}

void TstClientsStore::logoForTheCache_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("got");
    QTest::newRow("a logo") << ScriptedReply::bytes(200, "png-bytes", "image/png") << "png-bytes";
    QTest::newRow("none") << ScriptedReply::bytes(404, "", "text/plain") << "<none>";
    QTest::newRow("failed") << ScriptedReply::error(500, "down", QStringLiteral("x")) << "<none>";
}

// The logo cache's read: answered on every path, once.
void TstClientsStore::logoForTheCache()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, got);
    Store s;
    QVERIFY(s.start());
    // The asterisk lets the pattern match the address with its query, which carries the version.
    s.f.server.on("GET", "/api/clients/c1/logo*", reply);
    // A list rather than an optional, so that a second callback would show as an extra entry
    // instead of overwriting the first.
    QStringList heard;
    AppStores::of(*s.app).feature<ClientsStore>().logo(QStringLiteral("c1"), 3, [&heard](std::optional<QByteArray> bytes) {
        heard << (bytes ? QString::fromLatin1(*bytes) : QStringLiteral("<none>"));
    });
    QVERIFY(until([&] { return !heard.isEmpty(); }));
    // Gives a late second answer the chance to land before the list is compared.
    QVERIFY(settle());
    QCOMPARE(heard, QStringList{got});
    // The version passed to logo(), 3, travels as the query item "v".
    QCOMPARE(s.f.server.requestsTo("GET", "/api/clients/c1/logo*").first().queryItem(QStringLiteral("v")), QStringLiteral("3"));
}

// The class has Q_OBJECT in a .cpp, so its moc output must be included below; without it the
// meta-object code would not be linked.
PELVO_TEST_GUILESS_MAIN(TstClientsStore)
#include "tst_clientsstore.moc"
