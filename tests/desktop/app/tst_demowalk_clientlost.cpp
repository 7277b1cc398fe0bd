// A new client saved from its sheet while the create's answer is lost, walked over
// the sheet against the demo business on real sockets. The answer is lost after the
// server made the client (the relay drops it) or before it did (the connection reset
// unanswered); the user then corrects a detail, or leaves the form as it was, and
// presses again. The business holds the one client, with the details saved last,
// and the sheet hands that client to its opener. A client made not active from its
// card while the answer is lost is read again: kept, the switch ends as changed, as
// the clients list shows it; not kept, it says so.

#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/MadeSince.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QTest>


using namespace AppTest;

namespace {

enum class ClientLoss {
    afterMade,  // the server made the client, its answer dropped on the way back
    beforeMade, // the connection reset before the server took it
};

} // namespace

Q_DECLARE_METATYPE(ClientLoss)

class TestClientLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void clientCorrectedAfterALostCreate_data();
    void clientCorrectedAfterALostCreate();
    void activeSwitchedAfterALostAnswer_data();
    void activeSwitchedAfterALostAnswer();
};

void TestClientLostWalk::clientCorrectedAfterALostCreate_data()
{
    QTest::addColumn<ClientLoss>("loss");
    QTest::addColumn<QString>("name");  // before the second press
    QTest::addColumn<QString>("phone"); // before the second press
    const QString name = QStringLiteral("גלבוע הפקות");
    const QString phone = QStringLiteral("03-5550101");
    QTest::newRow("made, as it was") << ClientLoss::afterMade << name << phone;
    QTest::newRow("made, the phone corrected") << ClientLoss::afterMade << name << QStringLiteral("03-5550199");
    QTest::newRow("made, the name corrected") << ClientLoss::afterMade << QStringLiteral("גלבוע הפקות ואירועים") << phone;
    QTest::newRow("not made, the phone corrected") << ClientLoss::beforeMade << name << QStringLiteral("03-5550199");
    QTest::newRow("not made, as it was") << ClientLoss::beforeMade << name << phone;
}

void TestClientLostWalk::clientCorrectedAfterALostCreate()
{
    QFETCH(ClientLoss, loss);
    QFETCH(QString, name);
    QFETCH(QString, phone);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    const QList<Client> before = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());

    QWidget layer;
    layer.resize(900, 900);
    layer.show();
    MRouter router;
    QList<Client> saved;
    QPointer<MNewClientSheet> sheet = new MNewClientSheet(
        *app, router, QStringLiteral("גלבוע הפקות"), false, false, [] {}, [&](const Client &c) { saved.append(c); }, {},
        &layer);
    sheet->show();
    sheet->phoneField()->setText(QStringLiteral("03-5550101"));
    if (loss == ClientLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, "/api/clients");
    else
        f.server.queue("POST", "/api/clients", {ScriptedReply::closeConnection()});
    sheet->save();
    sheet->save(); // a second press while it saves sends nothing
    QVERIFY(until([&] { return !sheet->busy() && f.server.waitForIdle(); }));
    QVERIFY(saved.isEmpty());
    QCOMPARE(f.server.requestsTo("POST", "/api/clients").size(), 1);
    QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("הלקוח לא נשמר:")));
    // The form keeps what was typed; the user corrects it (or not) and presses again.
    QCOMPARE(sheet->fields().phone, QStringLiteral("03-5550101"));
    sheet->nameField()->setText(name);
    sheet->phoneField()->setText(phone);
    sheet->save();
    QVERIFY(until([&] { return saved.size() == 1 && f.server.waitForIdle(); }));

    // The one new client, of the details saved last, the one handed over.
    const QList<Client> after = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
    const QList<Client> made = madeSince(before, after);
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().name, name);
    QCOMPARE(made.first().phone, phone);
    QCOMPARE(saved.first().id, made.first().id);
    QCOMPARE(f.server.madeBy("POST", "/api/clients"), 1);
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

void TestClientLostWalk::activeSwitchedAfterALostAnswer_data()
{
    QTest::addColumn<ClientLoss>("loss");
    QTest::newRow("made") << ClientLoss::afterMade;
    QTest::newRow("not made") << ClientLoss::beforeMade;
}

void TestClientLostWalk::activeSwitchedAfterALostAnswer()
{
    QFETCH(ClientLoss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    const QList<Client> all = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
    const auto active = std::find_if(all.cbegin(), all.cend(), [](const Client &c) { return c.status != u"archived"; });
    QVERIFY(active != all.cend());
    const QByteArray path = "/api/clients/" + active->id.toUtf8() + "/archive";
    if (loss == ClientLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f.server.queue("POST", path, {ScriptedReply::closeConnection()});
    std::optional<std::pair<bool, std::optional<QString>>> outcome;
    AppStores::of(*app).feature<ClientsStore>().setActive(active->id, false,
                                                          [&](bool ok, std::optional<QString> why) { outcome = {ok, why}; });
    QVERIFY(until([&] { return outcome.has_value() && f.server.waitForIdle(); }));
    QVERIFY(settle());
    const bool made = loss == ClientLoss::afterMade;
    QCOMPARE(outcome->first, made);
    QCOMPARE(outcome->second.value_or(QString()), made ? QString() : QStringLiteral("לא נשמר. אפשר לנסות שוב."));
    if (made)
        QCOMPARE(ModelTest::toastText(*app), QStringLiteral("הלקוח סומן כלא פעיל"));
    // The clients list says the same.
    const QList<Client> after = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
    const auto now = std::find_if(after.cbegin(), after.cend(), [&](const Client &c) { return c.id == active->id; });
    QVERIFY(now != after.cend());
    QCOMPARE(now->status == u"archived", made);
    QCOMPARE(f.server.requestsTo("POST", path).size(), 1);
}

PELVO_TEST_MAIN(TestClientLostWalk)
#include "tst_demowalk_clientlost.moc"
