// A write of a landlord's lease whose answer comes once the user has switched to
// another business, over the demo on real sockets: the server takes the write (the
// demo makes it) and holds its answer until the other business is open. Nothing of
// it is told in the business now open (the toast stays the switch's, no document
// opens) and nothing of the landlord's is kept for that business's rentals; the
// write was made once. So for the lease pane's own writes (its model still held),
// and for a cheque's sheet and the sheet making a building of the lease, whose
// writes go on when the sheet has gone with the landlord's page.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/BuildingModel.h"
#include "Core/ui/rentals/ChecksModel.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <algorithm>
#include <functional>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace SwitchMidWrite {

using namespace ModelTest;

// The lease whose January cheque waits to be deposited on the day the test is pinned to.
const QString LEASE = QStringLiteral("rg-32");

using Press = std::function<void(LeasePaneModel &)>;

} // namespace SwitchMidWrite

Q_DECLARE_METATYPE(SwitchMidWrite::Press)

using namespace SwitchMidWrite;

class TstLeaseSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void cleanup() { DemoCalendar::clear(); }
    void answeredAfterTheSwitchTellsNothing_data();
    void answeredAfterTheSwitchTellsNothing();
    void chequeSheetAnsweredAfterTheSwitchTellsNothing_data();
    void chequeSheetAnsweredAfterTheSwitchTellsNothing();
    void buildingAnsweredAfterTheSwitchTellsNothing();
};

void TstLeaseSwitch::answeredAfterTheSwitchTellsNothing_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target"); // where the write goes
    QTest::addColumn<Press>("press");
    QTest::newRow("cheque deposited") << QByteArray("POST") << QByteArray("/api/rentals/checks/*")
                                      << Press([](LeasePaneModel &m) { m.deposit(monthAction(*m.lease())->id); });
    QTest::newRow("monthly draft switched off") << QByteArray("PUT") << QByteArray("/api/rentals/rg-32")
                                                << Press([](LeasePaneModel &m) { m.setFlag(false, std::nullopt); });
    QTest::newRow("lease ended") << QByteArray("POST") << QByteArray("/api/rentals/rg-32/end")
                                 << Press([](LeasePaneModel &m) { m.end(false); });
}

void TstLeaseSwitch::answeredAfterTheSwitchTellsNothing()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(Press, press);
    DemoCalendar::set(QDateTime(QDate(2027, 1, 1), QTime(12, 0), QTimeZone("Asia/Jerusalem")));
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    AppStores::of(*app).rentals().loadRentals(true);
    QVERIFY(until([&] { return AppStores::of(*app).rentals().rentals().has_value(); }));
    QList<Rental> mine;
    for (const Rental &r : AppStores::of(*app).rentals().rentals()->rentals)
        if (r.id == LEASE)
            mine.append(r);
    QCOMPARE(mine.size(), 1);
    ModelPtr<LeasePaneModel> pane(new LeasePaneModel(*app, mine));
    pane->load();
    QVERIFY(until([&] { return pane->lease() && !pane->lease()->months.isEmpty(); }));
    const std::optional<MonthAction> act = monthAction(*pane->lease());
    QVERIFY(act && act->kind == MonthAction::Kind::deposit);
    QVERIFY(f.server.waitForIdle());
    settle();
    QSignalSpy opened(pane.get(), &LeasePaneModel::openDoc);

    const int before = int(f.server.requestsTo(method, target).size());
    f.server.holdAnswers(method, target.chopped(target.endsWith('*') ? 1 : 0));
    press(*pane);
    QVERIFY(until([&] { return f.server.heldAnswers().size() == 1; }));

    QVERIFY(switchedToStudio(f, *app));
    const int writes = f.server.requestCount();

    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(toastText(*app), STUDIO_SWITCHED);
    QCOMPARE(opened.size(), 0);
    const std::optional<Rental> &kept = AppStores::of(*app).rentals().handOver().one;
    QVERIFY2(!kept || kept->id != LEASE, "the landlord's lease is kept for the business now open");
    QCOMPARE(f.server.requestCount(), writes); // nothing more was asked of the business now open
    QCOMPARE(int(f.server.requestsTo(method, target).size()), before + 1);
    QCOMPARE(f.server.madeBy(method, target), before + 1);
}

void TstLeaseSwitch::chequeSheetAnsweredAfterTheSwitchTellsNothing_data()
{
    QTest::addColumn<bool>("returned"); // the cheque marked returned, else deposited
    QTest::newRow("deposited") << false;
    QTest::newRow("returned") << true;
}

void TstLeaseSwitch::chequeSheetAnsweredAfterTheSwitchTellsNothing()
{
    QFETCH(bool, returned);
    DemoCalendar::set(QDateTime(QDate(2027, 1, 1), QTime(12, 0), QTimeZone("Asia/Jerusalem")));
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const Rental lease = Async::waitFor(apiOf<RentalsApi>(*app).rental(LEASE));
    const auto waiting = std::find_if(lease.checks.cbegin(), lease.checks.cend(), [&](const RentalCheck &k) {
        return k.status == (returned ? u"deposited" : u"wait");
    });
    QVERIFY(waiting != lease.checks.cend());
    AppStores::of(*app).rentals().loadRentals(true);
    QVERIFY(until([&] { return AppStores::of(*app).rentals().rentals().has_value(); }));
    QVERIFY(f.server.waitForIdle());
    settle();

    ModelPtr<CheckSheetModel> sheet(new CheckSheetModel(*app, lease, *waiting));
    int handedBack = 0;
    f.server.holdAnswers("POST", "/api/rentals/checks/");
    if (returned)
        sheet->markReturned([&](const Rental &, const QString &) { ++handedBack; });
    else
        sheet->deposit([&](const Rental &, const QString &) { ++handedBack; });
    QVERIFY(until([&] { return f.server.heldAnswers().size() == 1; }));

    // The sheet goes with the landlord's page, its write going on.
    QVERIFY(switchedToStudio(f, *app, [&] { sheet.reset(); }));
    const int asked = f.server.requestCount();

    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(toastText(*app), STUDIO_SWITCHED);
    QCOMPARE(handedBack, 0);
    QCOMPARE(f.server.requestCount(), asked); // nothing more was asked of the business now open
    const QList<RecordedRequest> sent = f.server.requestsTo("POST", "/api/rentals/checks/*");
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().target.endsWith(returned ? "/return" : "/deposit"));
    QCOMPARE(f.server.madeBy("POST", "/api/rentals/checks/*"), 1);
}

void TstLeaseSwitch::buildingAnsweredAfterTheSwitchTellsNothing()
{
    DemoCalendar::set(QDateTime(QDate(2027, 1, 1), QTime(12, 0), QTimeZone("Asia/Jerusalem")));
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const Rental lease = Async::waitFor(apiOf<RentalsApi>(*app).rental(LEASE));
    QVERIFY(lease.buildingId.isEmpty());
    QVERIFY(f.server.waitForIdle());
    settle();

    ModelPtr<MakeBuildingModel> sheet(new MakeBuildingModel(*app, lease));
    sheet->name = QStringLiteral("הרצל 40");
    sheet->units = QStringLiteral("3");
    sheet->unit = QStringLiteral("חנות 1");
    int done = 0;
    connect(sheet.get(), &MakeBuildingModel::done, this, [&] { ++done; });
    const QByteArray target = "/api/rentals/" + LEASE.toUtf8() + "/building";
    f.server.holdAnswers("POST", target);
    sheet->save();
    QVERIFY(until([&] { return f.server.heldAnswers().size() == 1; }));

    // The sheet goes with the landlord's page, its write going on.
    QVERIFY(switchedToStudio(f, *app, [&] { sheet.reset(); }));

    QCOMPARE(f.server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(toastText(*app), STUDIO_SWITCHED);
    QCOMPARE(done, 0);
    QCOMPARE(f.server.madeBy("POST", target), 1);
}

PELVO_TEST_MAIN(TstLeaseSwitch)

#include "tst_leaseswitch.moc"
