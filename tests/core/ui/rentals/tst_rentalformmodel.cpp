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

using namespace ModelTest;

class TestRentalFormModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void pressedAgainAfterALostAnswer_data();
    void pressedAgainAfterALostAnswer();
};

void TestRentalFormModel::pressedAgainAfterALostAnswer_data()
{
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::newRow("cut") << CutRelay::Cut::close;
    QTest::newRow("a gateway's 504") << CutRelay::Cut::gatewayTimeout;
}

void TestRentalFormModel::pressedAgainAfterALostAnswer()
{
    QFETCH(CutRelay::Cut, cut);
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

    form->save();
    QVERIFY(until([&] { return added.size() == 1; }));
    QVERIFY(!form->error());
    QCOMPARE(toastText(*app), QStringLiteral("השכירות נוספה"));
    const RentalsPage page = Async::waitFor(apiOf<RentalsApi>(*app).rentals(QString()));
    QCOMPARE(std::count_if(page.rentals.cbegin(), page.rentals.cend(),
                           [&lease](const Rental &r) { return r.address == lease.address; }),
             1);
}

PELVO_TEST_GUILESS_MAIN(TestRentalFormModel)
#include "tst_rentalformmodel.moc"
