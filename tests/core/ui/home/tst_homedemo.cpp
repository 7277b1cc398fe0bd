/*
 * Signs in to the demo service and walks one session through the home model, the client logos and
 * the bank list, then moves to a business without documents. All the models are built over the
 * same AppModel, so sign-in has to reach the ready phase first. Loading is asynchronous: each load
 * or fetch is followed by a wait before its result is read.
 */
#include "Core/data/api/ClientsApi.h"
#include "Core/data/records/Business.h"
#include "Core/ui/bank/BankModel.h"
#include "Core/ui/home/DocMoney.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/Sample.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

using namespace ModelTest;

// The demo business that `scripts/run` shows a person: the home model and the
// bank list over its data, its client logos, and the second business's sample.
class TestHomeDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void demoHome();
};

void TestHomeDemo::demoHome()
{
    // Declared before the models so that it is destroyed after them; they work on the AppModel it
    // hands out.
    Fixture f;
    QVERIFY(f.startDemo());
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));

    ModelPtr<HomeModel> homeHeld(new HomeModel(m));
    HomeModel &home = *homeHeld;
    home.load();
    QVERIFY(until([&] { return home.clientList().has_value() && home.docs().has_value(); }));
    QVERIFY(home.docs()->size() > 20);
    QVERIFY(!home.error());
    const HomeFigures year = HomeFigures::of(*home.docs(), std::nullopt, 12, true, {{"tax_invoice", 1}, {"credit_note", -1}},
                                             israelToday(), false, false);
    QVERIFY(year.revenue > Decimal(0));
    QVERIFY(!year.open.isEmpty());
    const auto ageing = homeAgeing(year.open, israelToday());
    // Buckets 2 and 3 hold the charges 31 to 60 and more than 60 days past their date.
    QVERIFY(ageing[2].second + ageing[3].second > Decimal(0)); // something overdue
    QVERIFY(!Sample::on(home.docs(), BusinessStore::of(m).business()));

    int withLogo = 0;
    const QList<Client> clients = *home.clientList(); // the model may still be loading meanwhile
    for (const Client &c : clients) {
        if (c.logo > 0) {
            ++withLogo;
            const auto bytes = Async::waitFor(f.api->client<ClientsApi>().clientLogo(c.id, c.logo));
            // The hex escape ends at P, which is no hex digit, so this compares the first four
            // bytes of the PNG signature.
            QVERIFY(bytes && bytes->startsWith("\x89PNG"));
        }
    }
    QVERIFY(withLogo >= 2);

    ModelPtr<BankModel> cashHeld(new BankModel(m));
    BankModel &cash = *cashHeld;
    cash.fetch(true);
    QVERIFY(until([&] { return cash.loaded(); }));
    QCOMPARE(cash.rows().size(), 50);
    QVERIFY(cash.total() > 50);
    // This fetch adds to the 50 rows already held instead of replacing them, so the demo data
    // needs at least 100 rows.
    cash.fetch(false);
    QVERIFY(until([&] { return !cash.loading() && cash.rows().size() == 100; }));

    // The second business has issued nothing: the sample shows.
    BusinessStore::of(m).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
    // The phase was already ready before the switch, so the business id is what shows that the
    // second business is in place.
    QVERIFY(until([&] { return m.phase() == Phase::ready && BusinessStore::of(m).business()
                               && BusinessStore::of(m).business()->id == QLatin1String(DemoService::SECOND_BUSINESS); }));
    ModelPtr<HomeModel> emptyHeld(new HomeModel(m));
    HomeModel &empty = *emptyHeld;
    empty.load();
    QVERIFY(until([&] { return empty.docs().has_value() && empty.docs()->isEmpty(); }));
    QVERIFY(Sample::on(empty.docs(), BusinessStore::of(m).business()));
}

PELVO_TEST_MAIN(TestHomeDemo)
#include "tst_homedemo.moc"
