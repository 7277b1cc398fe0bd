// One lease read for the field that shows what it owes, over the loopback server:
// the lease handed to the field, none after a failure, and nothing at all for a
// field that went while its read was on the wire.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/ui/rentals/RentalsStore.h"
#include "tests/TestMain.h"

// Named one by one: the folder's files compile together, and another names its own
// plainAmount.
using ModelTest::AppFixture;
using ModelTest::json;
using ModelTest::settle;
using ModelTest::until;
using ModelTest::useMemoryDefaults;

class TstLeaseFor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void handedToTheField()
    {
        AppFixture a;
        QVERIFY(a.start());
        a.f.server.on("GET", "/api/rentals/r1", json(R"({"rental":{"id":"r1","clientId":"c1","rent":"4000"}})"));
        a.f.server.on("GET", "/api/rentals/r2", ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("אין")));
        a.f.server.on("GET", "/api/rentals/r3", ScriptedReply::never());
        QStringList heard;
        const auto got = [&heard](std::optional<Rental> lease) { heard << (lease ? lease->id : QStringLiteral("none")); };
        QObject field;
        AppStores::of(*a.app).rentals().leaseFor(QStringLiteral("r1"), &field, got);
        QVERIFY(until([&] { return heard.size() == 1; }));
        AppStores::of(*a.app).rentals().leaseFor(QStringLiteral("r2"), &field, got);
        QVERIFY(until([&] { return heard.size() == 2; }));
        QCOMPARE(heard, (QStringList{"r1", "none"}));
        {
            QObject gone;
            AppStores::of(*a.app).rentals().leaseFor(QStringLiteral("r3"), &gone, got);
            QVERIFY(until([&] { return a.f.count("GET", "/api/rentals/r3") == 1; }));
        }
        QVERIFY(a.f.server.waitForIdle());
        QVERIFY(settle());
        QCOMPARE(heard.size(), 2);
    }
};

PELVO_TEST_GUILESS_MAIN(TstLeaseFor)
#include "tst_leasefor.moc"
