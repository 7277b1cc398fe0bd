// The rentals' page as the store holds it once the rentals screen has gone, walked
// over the demo landlord: a late month paid by a receipt issued elsewhere (its
// answer given or lost on the way back) is paid on the page the store holds, read
// again on its own, and on the page it gives next, so the alerts panel opened then
// no longer says the tenant is late, and the late sum is down by the rent, as on a
// page read afresh.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/alerts/AlertsModel.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QSignalSpy>
#include <QTimeZone>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace RentalsFollow {

using namespace ModelTest;

const QString LATE_LEASE = QStringLiteral("rg-2");

// Whether the page alerts that the lease is late.
bool alertsLate(const RentalsPage &page)
{
    return std::any_of(page.alerts.cbegin(), page.alerts.cend(),
                       [](const RentalAlert &a) { return a.kind == u"late" && a.rentalId == LATE_LEASE && !a.debt; });
}

} // namespace RentalsFollow

class TstRentalsFollow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void paidElsewhereAlertsNoMore_data();
    void paidElsewhereAlertsNoMore();
};

void TstRentalsFollow::paidElsewhereAlertsNoMore_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("answered") << false;
    QTest::newRow("the issue's answer lost") << true;
}

void TstRentalsFollow::paidElsewhereAlertsNoMore()
{
    using namespace RentalsFollow;
    QFETCH(bool, lost);
    // The middle of a month: the demo's late tenants are late.
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, QDateTime(QDate(2030, 5, 20), QTime(12, 0), QTimeZone("Asia/Jerusalem")));
    CutRelay relay; // outlives the program's last request (ended below)
    AppModel *app = readyDemoThroughIn(*f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);

    // The rentals screen read its page, then went.
    RentalsStore &store = AppStores::of(*app).rentals();
    store.loadRentals(true);
    QVERIFY(until([&] { return store.rentals().has_value() && f->server.waitForIdle(); }));
    settle();
    const RentalsPage before = *store.rentals();
    QVERIFY(alertsLate(before));
    Rental listed;
    for (const Rental &r : before.rentals) {
        if (r.id == LATE_LEASE)
            listed = r;
    }
    QVERIFY(listed.month);
    const Decimal rent = listed.month->amount;

    // The month's receipt, made from its bill and issued away from the rentals screen.
    QString receipt;
    {
        ModelPtr<LeasePaneModel> pane(new LeasePaneModel(*app, {listed}));
        pane->load();
        QVERIFY(until([&] { return pane->lease() && !pane->lease()->months.isEmpty(); }));
        const std::optional<MonthAction> act = monthAction(*pane->lease());
        QVERIFY(act && act->kind == MonthAction::Kind::receipt);
        QSignalSpy made(pane.get(), &LeasePaneModel::draftMade);
        pane->receiptFor(act->id);
        QVERIFY(until([&] { return !made.isEmpty(); }));
        receipt = made.first().first().toString();
    }
    DocsApi &api = apiOf<DocsApi>(*app);
    if (lost)
        relay.cutNextWrite(CutRelay::Cut::close, "/api/documents/" + receipt.toUtf8() + "/issue");
    QCOMPARE(outcomeOf(issueDocument(api, receipt, obj({{"issueDate", israelToday().toString()}}))),
             lost ? QStringLiteral("outcome_unknown") : QString());
    QCOMPARE(relay.cuts(), lost ? 1 : 0);
    QCOMPARE(Async::waitFor(api.document(receipt)).doc.status, QStringLiteral("issued"));
    // The page held is read again on its own (the client page's rental tabs draw it).
    QVERIFY(until([&] { return store.rentals() && !alertsLate(*store.rentals()) && f->server.waitForIdle(); }));
    settle();

    // The alerts panel opens: the page it draws from has the month paid.
    ModelPtr<AlertsModel> alerts(new AlertsModel(*app));
    alerts->appear();
    QVERIFY(until([&] { return store.rentals().has_value() && f->server.waitForIdle(); }));
    settle();
    QVERIFY(store.rentals());
    QVERIFY(!alertsLate(*store.rentals()));
    QCOMPARE(ModelTest::plainAmount(store.rentals()->late), ModelTest::plainAmount(before.late - rent));
    alerts.reset();
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstRentalsFollow)
#include "tst_rentalsfollow.moc"
