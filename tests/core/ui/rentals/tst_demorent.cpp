// The landlord's money actions over the demo's "נכסי גפן", through the models the
// screens use, each also with its answer lost on the way back: a late month's
// receipt, made from the month's open bill and issued, pays the month on the lease,
// the rentals page, home's open charges, the widget's feed and the documents list;
// a monthly charge stopped stays stopped when the lease is read again, and its
// sheet offers no second stop; and a building's unit names are its own.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/api/RentalBuildings.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/HomeRules.h"
#include "Core/ui/home/WidgetFeed.h"
#include "Core/ui/rentals/BuildingLogic.h"
#include "Core/ui/rentals/BuildingModel.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalChargeLogic.h"
#include "Core/ui/rentals/RentalChargeModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

// Named, so that its use of the test support stays here in the folder's batch.
namespace DemoRent {

using namespace ModelTest;

// A day in the middle of a month: the demo's late tenants are late, its
// monthly charges run.
QDateTime midMonth()
{
    return QDateTime(QDate(2030, 5, 20), QTime(12, 0), QTimeZone("Asia/Jerusalem"));
}

QString money(const Decimal &d)
{
    return d.normalized().toString();
}

// The demo signed in through a relay that can lose an answer, working in the
// landlord's business on the pinned day.
struct Landlord
{
    CutRelay relay; // outlives the program's last request
    Fixture f;
    AppModel *app = nullptr;
    QTemporaryDir widgetDir;

    Landlord() { DemoCalendar::set(midMonth()); }
    ~Landlord()
    {
        f.server.waitForIdle();
        settle();
        DemoCalendar::clear();
    }

    bool open()
    {
        useMemoryDefaults();
        app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        return app && BusinessStore::of(*app).catalog().has_value();
    }

    // The rentals page as its screen reads it again.
    RentalsPage rentals()
    {
        AppStores::of(*app).rentals().loadRentals(true);
        settle();
        return AppStores::of(*app).rentals().rentals().value_or(RentalsPage());
    }

    static Rental leaseIn(const RentalsPage &page, const QString &id)
    {
        for (const Rental &r : page.rentals) {
            if (r.id == id)
                return r;
        }
        return Rental();
    }

    // Home's open charges, as its tile shows them.
    Decimal homeOpen(HomeModel &home)
    {
        home.load();
        settle();
        if (!home.docs())
            return Decimal(-1);
        return HomeBoard::of(*home.docs(), 1, true, HomeRules::signsOf(BusinessStore::of(*app).catalog()), israelToday(), false, false, 6,
                             true, false)
            .openSum;
    }

    QString widgetFile() const { return widgetDir.filePath(QStringLiteral("widget.json")); }

    // The widget's figures as its feed last wrote them.
    JObj widget() const
    {
        QFile file(widgetFile());
        if (!file.open(QIODevice::ReadOnly))
            return JObj();
        const std::optional<JObj> all = JsonParser::parse(file.readAll()).asObj();
        return all ? all->obj("data").value_or(JObj()) : JObj();
    }

    // The documents list, read again as its screen does on a change.
    QList<Doc> docs(DocsModel &list)
    {
        list.load();
        settle();
        return list.shown().value_or(QList<Doc>());
    }
};

const RentalMonth *monthOf(const Rental &x, const QString &period)
{
    for (const RentalMonth &m : x.months) {
        if (m.period == period && m.kind != u"debt")
            return &m;
    }
    return nullptr;
}

bool listsDoc(const JObj &widget, const QString &id)
{
    const QList<JObj> rows = widget.objs("oldest");
    return std::any_of(rows.cbegin(), rows.cend(), [&](const JObj &row) { return row.text("id") == id; });
}

const Doc *docIn(const QList<Doc> &docs, const QString &id)
{
    for (const Doc &d : docs) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

} // namespace DemoRent

class TestDemoRent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthReceiptPaysTheMonthEverywhere_data();
    void monthReceiptPaysTheMonthEverywhere();
    void stoppedChargeStaysStopped_data();
    void stoppedChargeStaysStopped();
    void unitNamesAreTheBuildingsOwn();
};

// דני כהן's month is late and billed on a transaction bill. The lease's month
// action makes the receipt from that bill, with what it owes; issued in the
// editor, it pays the month: the lease pane (which follows the change itself)
// shows the month paid with nothing more to do, the rentals page no longer has
// the tenant late, home's open charges and the widget's are down by the rent and
// no longer list the bill, and the documents list has the bill paid and one
// receipt for it. An issue whose answer is lost ends the same once read again,
// with one receipt.
void TestDemoRent::monthReceiptPaysTheMonthEverywhere_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("answered") << false;
    QTest::newRow("the issue's answer lost") << true;
}

void TestDemoRent::monthReceiptPaysTheMonthEverywhere()
{
    using namespace ModelTest;
    using namespace DemoRent;
    QFETCH(bool, lost);
    Landlord l;
    QVERIFY(l.open());
    const QString period = israelToday().toString().left(7);
    const RentalsPage before = l.rentals();
    const Rental listed = Landlord::leaseIn(before, QStringLiteral("rg-2"));
    QCOMPARE(listed.clientName, QStringLiteral("דני כהן"));
    QVERIFY(listed.month);
    QCOMPARE(listed.month->status, QStringLiteral("late"));
    const Decimal rent = listed.month->amount;
    QCOMPARE(money(rent), QStringLiteral("4800"));

    ModelPtr<HomeModel> home(new HomeModel(*l.app));
    const Decimal homeBefore = l.homeOpen(*home);
    WidgetFeed feed(*l.app, [&l] { return l.widgetFile(); });
    feed.tick(true);
    QVERIFY(until([&] { return !feed.busy() && l.widget().contains("open"); }));
    const Decimal widgetBefore = l.widget().dec("open").value_or(Decimal(-1));

    ModelPtr<LeasePaneModel> pane(new LeasePaneModel(*l.app, {listed}));
    pane->load();
    QVERIFY(until([&] { return pane->lease() && !pane->lease()->months.isEmpty(); }));
    const std::optional<MonthAction> act = monthAction(*pane->lease());
    QVERIFY(act);
    QCOMPARE(int(act->kind), int(MonthAction::Kind::receipt));
    const QString bill = act->id;
    QVERIFY(listsDoc(l.widget(), bill));

    // The receipt as the month's action makes it: based on the bill, what the bill owes.
    QSignalSpy made(pane.get(), &LeasePaneModel::draftMade);
    pane->receiptFor(bill);
    pane->receiptFor(bill); // a second press while it is made makes nothing
    QVERIFY(until([&] { return !made.isEmpty() && !pane->receipting(); }));
    settle();
    QCOMPARE(made.size(), 1);
    QCOMPARE(l.f.count("POST", "/api/documents"), 1);
    const QString receiptId = made.first().first().toString();
    auto receipt = std::make_shared<EditorModel>(*l.app, receiptId);
    receipt->start();
    QVERIFY(until([&] { return receipt->detail().has_value() || receipt->loadError().has_value(); }));
    settle();
    QVERIFY(receipt->detail());
    QCOMPARE(receipt->detail()->doc.rare().basedOnId.value_or(QString()), bill);
    QCOMPARE(receipt->paymentsPart().payments().size(), 1);
    QCOMPARE(money(receipt->paymentsPart().payments().first().amount.value_or(Decimal(-1))), money(rent));
    receipt->mailPart().setSendEmail(false);

    const QByteArray issuePath = "/api/documents/" + receiptId.toUtf8() + "/issue";
    if (lost)
        l.relay.cutNextWrite();
    const EditorModel::IssueOutcome issued = Async::waitFor(receipt->issue());
    QCOMPARE(int(issued.kind), int(EditorModel::IssueOutcome::Kind::Issued));
    QCOMPARE(l.relay.cuts(), lost ? 1 : 0);
    receipt.reset();

    // The lease pane reads the lease again on its own: the month paid, no action left.
    QVERIFY(until([&] {
        const RentalMonth *m = pane->lease() ? monthOf(*pane->lease(), period) : nullptr;
        return m && m->status == u"ok" && l.f.server.waitForIdle();
    }));
    settle();
    const RentalMonth *paid = monthOf(*pane->lease(), period);
    QVERIFY(paid);
    QCOMPARE(money(paid->paid), money(rent));
    QVERIFY(!monthAction(*pane->lease()));
    QCOMPARE(money(pane->lease()->open), QStringLiteral("0"));

    // The rentals page: the tenant paid, the month's late sum down by the rent.
    const RentalsPage after = l.rentals();
    const Rental row = Landlord::leaseIn(after, QStringLiteral("rg-2"));
    QVERIFY(row.month);
    QCOMPARE(row.month->status, QStringLiteral("ok"));
    QCOMPARE(money(after.late), money(before.late - rent));
    QCOMPARE(money(after.received), money(before.received + rent));

    // Home's and the widget's open charges (the feed follows the change itself).
    QCOMPARE(money(l.homeOpen(*home)), money(homeBefore - rent));
    QVERIFY(until([&] { return !feed.busy() && l.widget().dec("open") == widgetBefore - rent; }));
    QVERIFY(!listsDoc(l.widget(), bill));

    // The documents list: the bill paid, one receipt issued for it.
    ModelPtr<DocsModel> list(new DocsModel(*l.app));
    const QList<Doc> docs = l.docs(*list);
    const Doc *billed = docIn(docs, bill);
    QVERIFY(billed);
    QVERIFY(!isOpen(*billed));
    QVERIFY(docIn(docs, receiptId));
    QCOMPARE(docIn(docs, receiptId)->status, QStringLiteral("issued"));
    QCOMPARE(l.f.count("POST", issuePath), 1);
    QCOMPARE(l.f.count("POST", "/api/documents"), 1);
}

// The water of מיכל אדלר's lease, a monthly charge that runs, stopped from its
// sheet: the lease as the server holds it, read again by the pane, has the charge
// stopped this month, so the open sheet reads "כל חודש, עד …" and offers no
// second stop. With the stop's answer lost the pane reads the lease again and
// shows the same, and the stop was sent once.
void TestDemoRent::stoppedChargeStaysStopped_data()
{
    QTest::addColumn<bool>("lost");
    QTest::newRow("answered") << false;
    QTest::newRow("the stop's answer lost") << true;
}

void TestDemoRent::stoppedChargeStaysStopped()
{
    using namespace ModelTest;
    using namespace DemoRent;
    QFETCH(bool, lost);
    Landlord l;
    QVERIFY(l.open());
    const Rental listed = Landlord::leaseIn(l.rentals(), QStringLiteral("rg-3"));
    QVERIFY(!listed.id.isEmpty());
    ModelPtr<LeasePaneModel> pane(new LeasePaneModel(*l.app, {listed}));
    pane->load();
    QVERIFY(until([&] { return pane->lease() && !pane->lease()->charges.isEmpty(); }));
    settle();
    std::optional<RentalCharge> water;
    for (const RentalCharge &g : pane->lease()->charges) {
        if (g.monthly && g.stoppedOn.isEmpty())
            water = g;
    }
    QVERIFY(water);
    pane->sheet([&](LeasePaneModel &m) { m.chargeOpen = water; });
    QVERIFY(chargeActions(*water, true).stop);

    ModelPtr<RentalChargeModel> sheet(new RentalChargeModel(*l.app, *water));
    const QByteArray stopPath = "/api/rentals/charges/" + water->id.toUtf8() + "/stop";
    if (lost)
        l.relay.cutNextWrite();
    sheet->stop([&pane](const Rental &lease) { pane->refresh(lease, false); });
    QVERIFY(until([&] { return !sheet->busy(); }));
    QCOMPARE(sheet->error().has_value(), lost);
    QCOMPARE(l.relay.cuts(), lost ? 1 : 0);
    QVERIFY(until([&] {
        return pane->chargeOpen && !pane->chargeOpen->stoppedOn.isEmpty() && l.f.server.waitForIdle();
    }));
    settle();
    // Read again, the lease is as the server holds it.
    pane->load();
    settle();
    QVERIFY(pane->chargeOpen);
    QCOMPARE(pane->chargeOpen->stoppedOn, israelToday().toString().left(7));
    QVERIFY(!chargeActions(*pane->chargeOpen, true).stop);
    QVERIFY(chargeCollection(*pane->chargeOpen).startsWith(u"כל חודש, עד "));
    QCOMPARE(l.f.count("POST", stopPath), 1);
}

// A unit's name is its building's once. The first unit of a new floor of "הגפן 12"
// is proposed a name no unit of the building has, and is added; a name another
// unit has is refused with its words before anything is sent, by the add-unit
// sheet, a unit's edit and the new-building form alike, and the demo refuses such
// a name sent all the same, as the service does.
void TestDemoRent::unitNamesAreTheBuildingsOwn()
{
    using namespace ModelTest;
    using namespace DemoRent;
    Landlord l;
    QVERIFY(l.open());
    ModelPtr<BuildingModel> page(new BuildingModel(*l.app, QStringLiteral("bg1")));
    page->load();
    QVERIFY(until([&] { return page->building().has_value() && !page->taskScope().running(); }));
    const QList<RentalUnit> units = page->building()->units;
    const QStringList names = bdNames(units);
    QVERIFY(names.contains(QStringLiteral("דירה 1")));
    const QByteArray addPath = "/api/rentals/buildings/bg1/units";

    page->openAdd(bdNextFloor(*page->building()), true);
    QVERIFY(!names.contains(page->add().fields.name));
    page->pickAddKind(QStringLiteral("apartment"));
    const QString proposed = page->add().fields.name;
    QVERIFY2(proposed.startsWith(u"דירה ") && !names.contains(proposed), qPrintable(proposed));
    UnitFields taken = page->add().fields;
    taken.name = QStringLiteral(" דירה 1 ");
    page->setAddFields(taken);
    page->addUnit();
    QCOMPARE(page->addError(), std::optional<QString>(QStringLiteral("כבר יש בבניין יחידה בשם דירה 1")));
    QVERIFY(page->adding());
    settle();
    QCOMPARE(l.f.count("POST", addPath), 0);
    UnitFields free = taken;
    free.name = proposed;
    page->setAddFields(free);
    page->addUnit();
    QVERIFY(until([&] { return !page->adding() && !page->addBusy(); }));
    QCOMPARE(page->addError(), std::nullopt);
    QVERIFY(until([&] { return page->building() && bdNames(page->building()->units).contains(proposed); }));

    RentalsApi &api = apiOf<RentalsApi>(*l.app);
    QCOMPARE(outcomeOf(RentalBuildings::addUnit(api, QStringLiteral("bg1"), proposed, QStringLiteral("apartment"), QString(),
                                                QStringLiteral("קומה 9"))),
             QStringLiteral("unit_name_taken"));

    // A unit renamed as another.
    const RentalUnit first = units.first();
    ModelPtr<UnitEditModel> edit(new UnitEditModel(*l.app, first, bdNames(page->building()->units, first.id)));
    UnitFields renamed = edit->fields();
    renamed.name = proposed;
    edit->setFields(renamed);
    edit->save();
    QCOMPARE(edit->error(), std::optional<QString>(u"כבר יש בבניין יחידה בשם " + proposed));
    settle();
    QCOMPARE(l.f.count("PUT", "/api/rentals/units/" + first.id.toUtf8()), 0);
    QCOMPARE(outcomeOf(RentalBuildings::updateUnit(api, first.id, proposed, first.kind, QString(), first.floor)),
             QStringLiteral("unit_name_taken"));
    // Its own name is no other unit's.
    QCOMPARE(outcomeOf(RentalBuildings::updateUnit(api, first.id, first.name, first.kind, QString(), first.floor)), QString());

    // A new building whose two units share a name.
    ModelPtr<NewBuildingModel> created(new NewBuildingModel(*l.app));
    created->address = QStringLiteral("הגפן 20, חיפה");
    created->form().addFloor();
    created->form().setUnitName(1, 0, QStringLiteral("דירה 1"));
    created->save();
    QCOMPARE(created->error(), std::optional<QString>(QStringLiteral("כבר יש בבניין יחידה בשם דירה 1")));
    settle();
    QCOMPARE(l.f.count("POST", "/api/rentals/buildings"), 0);
    QCOMPARE(outcomeOf(api.newRentalBuilding(QString(), created->address, created->form().units())),
             QStringLiteral("unit_name_taken"));
}

PELVO_TEST_GUILESS_MAIN(TestDemoRent)
#include "tst_demorent.moc"
