// A late month's receipt made from the lease's month action, walked through the
// lease pane's model over the demo landlord with the draft's answer lost on its way
// back (the line cut, or a gateway that gave up): the toast says the outcome is
// unknown, the pane reads the lease again on its own and still offers the month's
// receipt (a draft pays nothing); pressed again, the pane is handed the draft the
// server made the first time, the only one, which issued pays the month.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalsStore.h"

#include <QSignalSpy>
#include <QTimeZone>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace MonthDraftLost {

using namespace ModelTest;

// The drafts the landlord holds, by id.
QStringList draftsOf(AppModel &app)
{
    QStringList ids;
    for (const Doc &d : Async::waitFor(apiOf<DocsApi>(app).documents(std::nullopt)).items) {
        if (d.status == u"draft")
            ids << d.id;
    }
    ids.sort();
    return ids;
}

const RentalMonth *monthIn(const Rental &x, const QString &period)
{
    for (const RentalMonth &m : x.months) {
        if (m.period == period && m.kind != u"debt")
            return &m;
    }
    return nullptr;
}

} // namespace MonthDraftLost

class TstMonthDraftLost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void monthReceiptDraftMadeOnce_data();
    void monthReceiptDraftMadeOnce();
};

void TstMonthDraftLost::monthReceiptDraftMadeOnce_data()
{
    QTest::addColumn<bool>("lost");
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::newRow("answered") << false << CutRelay::Cut::close;
    QTest::newRow("the line cut") << true << CutRelay::Cut::reset;
    QTest::newRow("a gateway's 502") << true << CutRelay::Cut::badGateway;
}

void TstMonthDraftLost::monthReceiptDraftMadeOnce()
{
    using namespace MonthDraftLost;
    QFETCH(bool, lost);
    QFETCH(CutRelay::Cut, cut);
    // The middle of a month: the demo's late tenants are late.
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, QDateTime(QDate(2030, 5, 20), QTime(12, 0), QTimeZone("Asia/Jerusalem")));
    CutRelay relay; // outlives the program's last request (ended below)
    AppModel *app = readyDemoThroughIn(*f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const QString period = israelToday().toString().left(7);
    RentalsStore &store = AppStores::of(*app).rentals();
    store.loadRentals(true);
    QVERIFY(until([&] { return store.rentals().has_value(); }));
    Rental listed;
    for (const Rental &r : store.rentals()->rentals) {
        if (r.id == u"rg-2")
            listed = r;
    }
    QVERIFY(listed.month);
    QCOMPARE(listed.month->status, QStringLiteral("late"));
    const QStringList draftsBefore = draftsOf(*app);

    ModelPtr<LeasePaneModel> pane(new LeasePaneModel(*app, {listed}));
    pane->load();
    QVERIFY(until([&] { return pane->lease() && !pane->lease()->months.isEmpty() && f->server.waitForIdle(); }));
    settle();
    const std::optional<MonthAction> act = monthAction(*pane->lease());
    QVERIFY(act);
    QCOMPARE(int(act->kind), int(MonthAction::Kind::receipt));
    const QString bill = act->id;
    QSignalSpy made(pane.get(), &LeasePaneModel::draftMade);
    const int leaseReads = f->count("GET", "/api/rentals/rg-2");

    if (lost)
        relay.cutNextWrite(cut, "/api/documents");
    pane->receiptFor(bill);
    QVERIFY(until([&] { return !pane->receipting() && (lost ? relay.cuts() == 1 : !made.isEmpty()); }));
    if (lost) {
        QCOMPARE(toastText(*app), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
        QCOMPARE(made.size(), 0);
        // The pane reads the lease again on its own; the month still asks for its receipt.
        QVERIFY(until([&] { return f->count("GET", "/api/rentals/rg-2") > leaseReads && f->server.waitForIdle(); }));
        settle();
        QVERIFY(pane->lease());
        const std::optional<MonthAction> again = monthAction(*pane->lease());
        QVERIFY(again);
        QCOMPARE(int(again->kind), int(MonthAction::Kind::receipt));
        QCOMPARE(again->id, bill);
        QCOMPARE(draftsOf(*app).size(), draftsBefore.size() + 1);
        pane->receiptFor(bill);
        QVERIFY(until([&] { return !pane->receipting() && !made.isEmpty(); }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", "/api/documents");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    }
    QVERIFY(f->server.waitForIdle());
    settle();
    QCOMPARE(made.size(), 1);
    const QString draft = made.first().first().toString();
    QStringList drafts = draftsOf(*app);
    QVERIFY(drafts.removeOne(draft));
    QCOMPARE(drafts, draftsBefore);

    // Issued, the one draft pays the month on the pane, which follows the change.
    DocsApi &api = apiOf<DocsApi>(*app);
    QCOMPARE(Async::waitFor(api.document(draft)).doc.rare().basedOnId.value_or(QString()), bill);
    QCOMPARE(Async::waitFor(issueDocument(api, draft, obj({{"issueDate", israelToday().toString()}}))).doc.status,
             QStringLiteral("issued"));
    QVERIFY(until([&] {
        const RentalMonth *m = pane->lease() ? monthIn(*pane->lease(), period) : nullptr;
        return m && m->status == u"ok" && f->server.waitForIdle();
    }));
    settle();
    QVERIFY(!monthAction(*pane->lease()));
    pane.reset();
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstMonthDraftLost)
#include "tst_monthdraftlost.moc"
