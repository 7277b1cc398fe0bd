// The bank-detail devices over the test server: which answers give a list and
// which give none (as a table), this device's key sent along when the lock holds
// one, the names rows show, and a box that goes while its list is read.

#include "core/ui/AppModelTestSupport.h"

#include "Core/data/BankLockStore.h"
#include "Core/data/SecretStore.h"
#include "Core/ui/security/BankDevicesModel.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QPointer>

using namespace ModelTest;

namespace {

// Runs BankDevicesModel against scripted answers for /api/bank/keys and checks the list it ends
// with, the request it sent and the moment it goes away. Box starts the app and sets a user with
// chosen permissions; each test then scripts the server, builds the model, calls load and waits
// for the outcome with until. The server's answer has to be in place before load, since that call
// starts the request. The names shown for devices are checked apart from this, on parsed JSON
// alone.
const QByteArray DEVICES = R"({"enabled":true,"key":{"alg":"x"},"devices":[
    {"id":"d1","name":"MacBook","mine":true,"status":"approved","approvedAt":"2026-03-01T10:00:00Z"},
    {"id":"d2","name":"iPhone","userName":"רון","status":"pending"},
    {"id":"d3","name":"ThinkPad","userName":"דנה","status":"approved","approvedAt":"2026-04-02T08:00:00Z"}]})";

struct Box : AppFixture
{
    // Starts the fixture and puts the user in directly, without reading one from the server. The
    // business is b1, which later decides which stored device key is sent.
    bool start(const QStringList &permissions = {QStringLiteral("bank.view")})
    {
        if (!AppFixture::start())
            return false;
        QByteArray granted;
        // Builds the inside of a JSON array by hand: one permission gives "bank.view" in quotes,
        // further ones get a comma first, and an empty list leaves [].
        for (const QString &p : permissions)
            granted += (granted.isEmpty() ? "\"" : ",\"") + p.toUtf8() + "\"";
        const JObj me = parsed(R"({"id":"u1","businessId":"b1","permissions":[)" + granted + "]}");
        AppModelTest::setMe(*app, Me::of(me));
        return true;
    }
};

} // namespace

class TstBankDevicesModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void sendsThisDevicesKey();
    void who();
    void goneWhileReading();
};

void TstBankDevicesModel::load_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QStringList>("ids"); // "-": no list at all
    QTest::addColumn<int>("asked");
    const QStringList view{QStringLiteral("bank.view")};
    // d2 is pending, so of the three devices only d1 and d3 are listed.
    QTest::newRow("approved devices only") << view << json(DEVICES) << QStringList{"d1", "d3"} << 1;
    // The lock is on and the device approved, but with no "key" in the answer there is no list.
    QTest::newRow("lock without a key")
        << view << json(R"({"enabled":true,"devices":[{"id":"d1","status":"approved"}]})") << QStringList{"-"} << 1;
    QTest::newRow("lock off") << view << json(R"({"enabled":false,"key":{},"devices":[]})") << QStringList{"-"} << 1;
    // An empty list is not the same as no list: here the model holds one with nothing in it, where
    // the rows marked "-" hold none.
    QTest::newRow("on, nobody approved") << view << json(R"({"enabled":true,"key":{},"devices":[]})")
                                         << QStringList{} << 1;
    QTest::newRow("refused") << view << ScriptedReply::error(403, "forbidden", QStringLiteral("אין הרשאה"))
                             << QStringList{"-"} << 1;
    // The answer would give a list if it were asked for, so the count of 0 shows that the
    // permission is checked before any request.
    QTest::newRow("no right to see: nothing asked") << QStringList{} << json(DEVICES) << QStringList{"-"} << 0;
}

void TstBankDevicesModel::load()
{
    QFETCH(QStringList, permissions);
    QFETCH(ScriptedReply, reply);
    QFETCH(QStringList, ids);
    QFETCH(int, asked);
    Box b;
    QVERIFY(b.start(permissions));
    b.f.server.on("GET", "/api/bank/keys", reply);
    ModelPtr<BankDevicesModel> model(new BankDevicesModel(*b.app, nullptr));
    int loads = 0;
    // Connected before load so that a loaded sent early is not missed. It must come for a refusal
    // and for a load that asks nothing too, or the wait below fails.
    connect(model.get(), &BankDevicesModel::loaded, this, [&] { ++loads; });
    model->load();
    QVERIFY(until([&] { return loads == 1; }));
    // Waited for separately, as loaded may be told before the loading mark is cleared.
    QVERIFY(until([&] { return !model->loading(); }));
    // Starts as the table's mark for no list and is emptied only when the model has one, which
    // keeps nullopt apart from an empty list.
    QStringList got{QStringLiteral("-")};
    if (model->devices()) {
        got.clear();
        for (const BankDevice &d : *model->devices())
            got.append(d.id);
    }
    QCOMPARE(got, ids);
    QCOMPARE(b.f.count("GET", "/api/bank/keys"), asked);
}

void TstBankDevicesModel::sendsThisDevicesKey()
{
    Box b;
    QVERIFY(b.start());
    b.f.server.on("GET", "/api/bank/keys", json(DEVICES));
    auto secrets = std::make_shared<MemorySecretStore>();
    // The secret holds one device key for each business. The user belongs to b1, so dev-7 must be
    // sent and dev-9, kept for b2, must not.
    secrets->set(QString::fromLatin1(BankLockStore::ITEM), QStringLiteral(R"({"dev:b1":"dev-7","dev:b2":"dev-9"})"));
    // Declared before the model, which is given its address, so that it is destroyed after it.
    BankLockStore lock(secrets, *b.f.prefs);
    ModelPtr<BankDevicesModel> model(new BankDevicesModel(*b.app, &lock));
    model->load();
    QVERIFY(until([&] { return model->devices().has_value(); }));
    QCOMPARE(b.f.server.requestsTo("GET", "/api/bank/keys").first().target, QByteArray("/api/bank/keys?device=dev-7"));
}

void TstBankDevicesModel::who()
{
    const auto whoOf = [](const char *json) { return bankDeviceWho(BankDevice::of(parsed(json))); };
    // For the user's own device the name stands alone, even though a userName is there.
    QCOMPARE(whoOf(R"({"mine":true,"name":"MacBook","userName":"דנה"})"), QStringLiteral("MacBook"));
    // A userName of spaces counts as missing, and the general word for a team member takes its
    // place.
    QCOMPARE(whoOf(R"({"mine":false,"name":"iPhone","userName":"  "})"), QStringLiteral("חבר צוות · iPhone"));
    // Only JSON true makes a device the user's own.
    QCOMPARE(whoOf(R"({"mine":"true","name":"","userName":"רון"})"), QStringLiteral("רון · "));
}

void TstBankDevicesModel::goneWhileReading()
{
    Box b;
    QVERIFY(b.start());
    // The request is never answered, so the read is still open when the model is let go.
    b.f.server.on("GET", "/api/bank/keys", ScriptedReply::never());
    ModelPtr<BankDevicesModel> model(new BankDevicesModel(*b.app, nullptr));
    // Turns null when the model is really destroyed, which may be later than the reset below.
    QPointer<BankDevicesModel> watch(model.get());
    bool told = false;
    connect(model.get(), &BankDevicesModel::loaded, this, [&] { told = true; });
    model->load();
    // Without this wait the reset could come before the request reached the server, and no read
    // would be cut short.
    QVERIFY(until([&] { return b.f.count("GET", "/api/bank/keys") == 1; }));
    model.reset(); // the box goes: its read is cancelled, the model goes once it has ended
    QVERIFY(until([&] { return watch.isNull(); }));
    // The cancelled read must end without loaded, as whoever listened for it has gone.
    QVERIFY(!told);
}

PELVO_TEST_GUILESS_MAIN(TstBankDevicesModel)
#include "tst_bankdevicesmodel.moc"
