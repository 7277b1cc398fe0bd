// The rental form's model in the landlord's demo, behind a line that loses the
// answer once the demo made the lease: the form says the lease may be recorded
// and stays with its values; pressed again it is told the lease was added, and
// the demo holds the one lease (the tenant is billed once).

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/RentalFormModel.h"
#include "tests/server/CutRelay.h"

#include <QSignalSpy>

#include <algorithm>
#include <iterator>

using namespace ModelTest;

class TestRentalFormModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void pressedAgainAfterALostAnswer_data();
    void pressedAgainAfterALostAnswer();
};

// A new lease whose create lost its answer once the demo made it: saved again as
// it was, or with the rent corrected, the demo holds the one lease at that address,
// and the corrected rent is saved onto it.
void TestRentalFormModel::pressedAgainAfterALostAnswer_data()
{
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::addColumn<QString>("rent");
    QTest::newRow("cut") << CutRelay::Cut::close << QStringLiteral("4200");
    QTest::newRow("a gateway's 504") << CutRelay::Cut::gatewayTimeout << QStringLiteral("4200");
    QTest::newRow("cut, the rent corrected") << CutRelay::Cut::close << QStringLiteral("4350");
    QTest::newRow("a reset, the rent corrected") << CutRelay::Cut::reset << QStringLiteral("4350");
}

void TestRentalFormModel::pressedAgainAfterALostAnswer()
{
    QFETCH(CutRelay::Cut, cut);
    QFETCH(QString, rent);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    ModelPtr<RentalFormModel> form(new RentalFormModel(*app, QString()));
    QSignalSpy added(form.get(), &RentalFormModel::savedLease);
    form->start();
    QVERIFY(until([&] { return !form->clients().isEmpty(); }));
    RentalInput lease = form->input();
    lease.clientId = form->clients().first().id;
    lease.address = QStringLiteral("הדקל 40, חיפה");
    lease.rent = QStringLiteral("4200");
    lease.startsOn = israelToday().toString();
    form->setInput(lease);
    QVERIFY(form->canSave());

    relay.cutNextWrite(cut, "/api/rentals");
    form->save();
    QVERIFY(until([&] { return !form->busy(); }));
    QCOMPARE(form->error(), std::optional<QString>(QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…")));
    QCOMPARE(form->input(), lease); // the values stay as typed
    QCOMPARE(added.size(), 0);

    lease.rent = rent;
    form->setInput(lease);
    form->save();
    QVERIFY(until([&] { return !form->busy(); }));
    QCOMPARE(form->error(), std::optional<QString>());
    QCOMPARE(added.size(), 1);
    const RentalsPage page = Async::waitFor(apiOf<RentalsApi>(*app).rentals(QString()));
    QList<Rental> made;
    std::copy_if(page.rentals.cbegin(), page.rentals.cend(), std::back_inserter(made),
                 [&lease](const Rental &r) { return r.address == lease.address; });
    QCOMPARE(made.size(), 1);
    QCOMPARE(made.first().id, added.first().first().toString());
    // The values saved last went onto that lease (the demo keeps a made lease's
    // rent to its rent changes, so it is read from what was sent).
    const QByteArray path = "/api/rentals/" + made.first().id.toUtf8();
    const QList<RecordedRequest> puts = f.server.requestsTo("PUT", path);
    QCOMPARE(puts.size(), rent == u"4200" ? 0 : 1);
    if (!puts.isEmpty())
        QCOMPARE(puts.first().json().value("rent").toString(), rent);
}

PELVO_TEST_GUILESS_MAIN(TestRentalFormModel)
#include "tst_rentalformmodel.moc"
