// The buildings screens over the loopback test server: the building route, the
// building page (tables per floor, opening a lease, a lease on a vacant unit,
// editing, deleting and adding units and floors), the new-building form and the
// make-building sheet; pictures under <build>/shots/tenants/.

#include "Core/ui/rentals/RentalFormModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "tests/AppModelTest.h"
#include "tests/server/DemoService.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MBuildingPage.h"
#include "Desktop/Rentals/MKindChips.h"
#include "Desktop/Rentals/MMakeBuildingSheet.h"
#include "Desktop/Rentals/MNewBuilding.h"
#include "Desktop/Rentals/MRentalBuilding.h"
#include "Desktop/Rentals/MUnitAddSheet.h"
#include "Desktop/Rentals/MUnitEditSheet.h"
#include "desktop/AppTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QJsonDocument>
#include <QLineEdit>
#include <QApplication>
#include <QCursor>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace AppTest;

namespace {

// One answer with the odd cases in it. Unit u3 has blanks around its floor's name and belongs with
// u1, u2 has no floor, and u4 names a lease that is not among the rentals. Building b2 has no name
// and no units. The id r1 occurs twice among the rentals, with different clients, and the first is
// the one that counts.
const char *BLD_PAGE = R"({"month":{"period":"2025-03"},
 "buildings":[{"id":"b1","name":"הגפן 12","address":"הגפן 12, חיפה","rented":1,"expected":"5200","received":"0",
   "late":"5200","lateCount":1,"units":[
   {"id":"u1","name":"דירה 1","kind":"apartment","floor":"קומה 1","rentalId":"r1"},
   {"id":"u2","name":"חנות 1","kind":"shop","floor":""},
   {"id":"u3","name":"דירה 2","kind":"apartment","floor":" קומה 1 ","sizeM2":"45"},
   {"id":"u4","name":"דירה 3","kind":"","floor":"קומה 1","rentalId":"gone"}]},
  {"id":"b2","name":"","address":"הרצל 40","units":[]}],
 "rentals":[{"id":"r1","clientId":"c1","clientName":"נועה לוי","monthAmount":"5200","open":"5200",
   "month":{"period":"2025-03","amount":"5200","paid":"0","status":"late","lateDays":4}},
  {"id":"r1","clientId":"c9","clientName":"כפול"}]})";

// A server, a router and a model for one test. The pages hold references to the router and the
// model, so a test must declare its BldHost before its pages, which are then destroyed first.
struct BldHost
{
    Fixture f;
    MRouter router;
    AppModel *app = nullptr;

    // Call it once, before a page is made. The user and the business are put straight into the
    // model, without signing in. Without canEdit the user can view but lacks the permission to
    // draft, and the page then offers no way to add a floor.
    bool start(bool canEdit = true)
    {
        f.server.on("GET", "/api/rentals", ModelTest::json(BLD_PAGE));
        if (!f.start())
            return false;
        app = &f.make();
        Me me;
        me.userId = QStringLiteral("u1");
        me.permissions = {QStringLiteral("documents.view")};
        if (canEdit)
            me.permissions.insert(QStringLiteral("documents.draft"));
        me.rentals = true;
        AppModelTest::setMe(*app, me);
        Business b;
        b.id = QStringLiteral("b1");
        b.rentalsOn = true;
        AppModelTest::setBusiness(*app, b);
        return true;
    }
    // The body of the latest request to that path. With no request, or a body that is not a JSON
    // object, it is an empty object, so a comparison fails with both sides printed instead of
    // crashing.
    QJsonObject sent(const QByteArray &method, const QByteArray &path)
    {
        const auto list = f.server.requestsTo(method, path);
        return list.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(list.last().body).object();
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
};

} // namespace

class TestBuildings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        // The tests compare Hebrew words, so the language has to be fixed before the first page is
        // built.
        useLang(QStringLiteral("he"));
    }

    void route()
    {
        BldHost h;
        QVERIFY(h.start());
        // Only the exact word "new" opens the form for a new building. "New" in another case, an
        // empty id and a real id must not.
        for (const char *id : {"new", "New", "", "b1"}) {
            MRentalBuilding r(*h.app, h.router, MScreen::rentalBuilding(QString::fromLatin1(id)));
            QCOMPARE(qobject_cast<MNewBuilding *>(r.shown()) != nullptr, qstrcmp(id, "new") == 0);
        }
    }

    void page()
    {
        BldHost h;
        QVERIFY(h.start());
        h.f.server.on("PUT", "/api/rentals/units/u2", ModelTest::json("{}"));
        // A deletion refused by the server with a conflict; its words are looked for on the sheet
        // further down.
        h.f.server.on("DELETE", "/api/rentals/units/u2", ScriptedReply::error(409, QStringLiteral("refused"), QStringLiteral("אי אפשר למחוק.")));
        h.f.server.on("POST", "/api/rentals/buildings/b1/units", ModelTest::json("{}"));
        MBuildingPage page(*h.app, h.router, QStringLiteral("b1"));
        page.resize(1100, 900);
        page.show();
        // The page is filled from the server's answer. Before that there is no building, and the
        // controls looked up below do not exist.
        QVERIFY(until([&] { return page.model().building().has_value(); }));
        QCOMPARE(page.framePage()->title(), QStringLiteral("הגפן 12"));
        // Four units give two tables: " קומה 1 " is trimmed and joins "קומה 1", and the unit
        // without a floor gets a table with an empty name, placed last.
        QCOMPARE(page.tables(), (QStringList{"קומה 1", ""}));
        // Controls are found by a word for their action, a colon and the id of the unit, or the
        // floor's name for adding a unit.
        QVERIFY(page.control(QStringLiteral("lease:u1")));
        QVERIFY(page.control(QStringLiteral("vacant:u4"))); // its lease is not in the answer
        // The rows' buttons say the same words: a reader hears which unit or floor each is for.
        const auto told = [&](const QString &control) {
            return QAccessible::queryAccessibleInterface(page.control(control))->text(QAccessible::Description);
        };
        // Compared with the model's own units, so a unit added to the answer is covered too. The
        // "vacant" control exists only for units without a known lease, hence the condition.
        for (const RentalUnit &u : page.model().building()->units) {
            QCOMPARE(told(u"edit:" + u.id), u.name);
            if (page.control(u"vacant:" + u.id))
                QCOMPARE(told(u"vacant:" + u.id), u.name);
        }
        QCOMPARE(told(QStringLiteral("addUnit:קומה 1")), QStringLiteral("קומה 1"));
        // The table without a floor has no name to tell, so the general word for units is used.
        QCOMPARE(told(QStringLiteral("addUnit:")), QStringLiteral("יחידות"));

        // A vacant unit starts a new lease with the unit handed over.
        h.click(page.control(QStringLiteral("vacant:u3")));
        // The route carries an empty id, meaning a new lease. The unit travels beside it, in the
        // hand-over of the rentals store, where the form picks it up.
        QCOMPARE(h.router.current().top(), MScreen::rentalForm(QString()));
        const auto &unit = AppStores::of(*h.app).rentals().handOver().unit;
        // The address is the building's; the unit's own data has none.
        QVERIFY(unit && unit->id == u"u3" && unit->address == u"הגפן 12, חיפה");
        // The size arrives as the text "45" and is handed over as a decimal number.
        QCOMPARE(AppStores::of(*h.app).rentals().handOver().unitKind->size, std::optional(*Decimal::strict(u"45")));

        // A rented row opens its lease.
        h.click(page.control(QStringLiteral("lease:u1")));
        // Both entries with the id r1 would fit; the first one's client has to be the one handed
        // over.
        QVERIFY(AppStores::of(*h.app).rentals().handOver().one && AppStores::of(*h.app).rentals().handOver().one->clientName == u"נועה לוי");

        // The edit sheet: saving sends the trimmed values and reloads once.
        const int reads = h.f.count("GET", "/api/rentals");
        h.click(page.control(QStringLiteral("edit:u2")));
        // The cast gives null when another kind of sheet, or none, is open.
        auto *edit = qobject_cast<MUnitEditSheet *>(page.sheet());
        QVERIFY(edit);
        QVERIFY(edit->deleteButton()); // vacant
        edit->field(QStringLiteral("size"))->setText(QStringLiteral(" 1,250 "));
        edit->field(QStringLiteral("name"))->setText(QStringLiteral(" חנות הפינה "));
        h.click(edit->saveButton());
        QVERIFY(until([&] { return h.f.count("GET", "/api/rentals") == reads + 1; }));
        // The whole unit is sent, with the kind and the empty floor that were not touched. The
        // size " 1,250 " loses its blanks and its thousands comma and goes out as "1250".
        QCOMPARE(h.sent("PUT", "/api/rentals/units/u2"),
                 (QJsonObject{{"name", "חנות הפינה"}, {"kind", "shop"}, {"sizeM2", "1250"}, {"floor", ""}}));
        // The sheet may already be gone or only hidden, depending on how far its removal has come.
        QVERIFY(!page.sheet() || !page.sheet()->isVisible());

        // A refused deletion keeps the sheet with the server's words.
        h.click(page.control(QStringLiteral("edit:u2")));
        edit = qobject_cast<MUnitEditSheet *>(page.sheet());
        h.click(edit->deleteButton());
        // Visibility is asked relative to the sheet, so the answer does not depend on the windows
        // around it.
        QVERIFY(until([&] { return edit->errorText()->isVisibleTo(edit); }));
        QCOMPARE(edit->errorText()->text(), QStringLiteral("אי אפשר למחוק."));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(edit->errorText())->role(), QAccessible::Notification);
        h.click(edit->closeButton());
        QVERIFY(!page.sheet());

        // Adding on floor 1 proposes the floor's next flat; a new floor its name.
        h.click(page.control(QStringLiteral("addUnit:קומה 1")));
        auto *add = qobject_cast<MUnitAddSheet *>(page.sheet());
        QVERIFY(add);
        // Floor 1 already has flats 1, 2 and 3, so the next is 4.
        QCOMPARE(add->field(QStringLiteral("name"))->text(), QStringLiteral("דירה 4"));
        // Changing the kind renews a proposed name: there is no parking space yet, so it becomes
        // number 1.
        QTest::mouseClick(add->kindChips()->chip(QStringLiteral("parking")), Qt::LeftButton);
        QCOMPARE(add->field(QStringLiteral("name"))->text(), QStringLiteral("חניה 1"));
        add->field(QStringLiteral("size"))->setText(QStringLiteral("12"));
        h.click(add->addButton());
        // The server counts a request when it arrives, before the page has handled the answer.
        // Waiting for adding() to end as well keeps the next step from meeting a sheet that is
        // still busy.
        QVERIFY(until([&] { return h.f.count("POST", "/api/rentals/buildings/b1/units") == 1 && !page.model().adding(); }));
        QCOMPARE(h.sent("POST", "/api/rentals/buildings/b1/units"),
                 (QJsonObject{{"name", "חניה 1"}, {"kind", "parking"}, {"sizeM2", "12"}, {"floor", "קומה 1"}}));
        h.click(page.control(QStringLiteral("addFloor")));
        // Floor 1 is the highest there is, so the new floor is proposed as floor 2.
        QCOMPARE(page.model().add().fields.floor, QStringLiteral("קומה 2"));
        QVERIFY(page.model().add().newFloor);
    }

    // A first read the server refuses leaves the page with its message and a way to
    // read again.
    void failedReadOffersARetry()
    {
        BldHost h;
        QVERIFY(h.start());
        // A queued reply is used once and goes ahead of the standing one. The first read is
        // refused and the retry gets the normal page without further setup.
        h.f.server.queue("GET", "/api/rentals", {ScriptedReply::error(503, QStringLiteral("unavailable"), QString())});
        MBuildingPage page(*h.app, h.router, QStringLiteral("b1"));
        page.resize(1100, 900);
        page.show();
        MError *said = nullptr;
        QVERIFY(until([&] {
            // Looked up at each attempt, since the view is made only after the refusal arrives.
            said = page.findChild<MError *>();
            return said && said->isVisibleTo(&page);
        }));
        QVERIFY2(said->retryButton(), "the refused read offers no way to read again");
        QTest::mouseClick(said->retryButton(), Qt::LeftButton);
        QVERIFY(until([&] { return page.model().building().has_value(); }));
    }

    void readOnlyAndMissing()
    {
        BldHost h;
        QVERIFY(h.start(false));
        // Building b2 has an empty name, so this also shows what the title falls back on.
        MBuildingPage page(*h.app, h.router, QStringLiteral("b2"));
        page.show();
        QVERIFY(until([&] { return page.model().building().has_value(); }));
        QCOMPARE(page.framePage()->title(), QStringLiteral("הרצל 40")); // no name: the address
        QVERIFY(!page.control(QStringLiteral("addUnit")) && !page.control(QStringLiteral("addFloor")));
        MBuildingPage none(*h.app, h.router, QStringLiteral("nope"));
        // Waits for the answer as a whole, because building() stays empty for an unknown id and
        // waiting for it would run out. The title is then the plain word for a building.
        QVERIFY(until([&] { return none.model().page().has_value(); }));
        QCOMPARE(none.framePage()->title(), QStringLiteral("בניין"));
    }

    void newBuilding()
    {
        BldHost h;
        QVERIFY(h.start());
        h.f.server.on("POST", "/api/rentals/buildings", ModelTest::json(R"({"buildingId":"b77"})"));
        // The router starts at the form's own route, so the change to the new building's route
        // after saving can be seen.
        h.router.go(MScreen::rentalBuilding(QStringLiteral("new")));
        MNewBuilding form(*h.app, h.router);
        form.resize(1000, 900);
        form.show();
        // An empty address or a blank unit name keeps the button disabled. A name used twice does
        // not; that is refused only on saving.
        QVERIFY(form.saveButton()->disabled());
        form.addressField()->setText(QStringLiteral("  הרצל 1, חיפה "));
        QVERIFY(!form.saveButton()->disabled());
        // A new floor comes with one unit, and the next click adds a second to it. Floors and
        // units are counted from 0, so unitName(1, 1) is the second unit of the second floor.
        h.click(form.addFloorButton());
        h.click(form.addUnitButton(1));
        // The new floor's units count on from the building's.
        QCOMPARE(form.unitName(1, 0)->text(), QStringLiteral("דירה 2"));
        QCOMPARE(form.unitName(1, 1)->text(), QStringLiteral("דירה 3"));
        form.unitName(1, 1)->setText(QStringLiteral("  "));
        QVERIFY(form.saveButton()->disabled());
        // A name another unit has is refused with its words; nothing is sent.
        form.unitName(1, 1)->setText(QStringLiteral("דירה 1"));
        // The refusal comes from the form itself, before a request is made, and the count of
        // requests below confirms that.
        h.click(form.saveButton());
        QVERIFY(until([&] {
            const MText *said = form.findChild<MText *>(QStringLiteral("nbError"));
            return said && said->isVisible() && said->text() == u"כבר יש בבניין יחידה בשם דירה 1";
        }));
        QCOMPARE(h.f.count("POST", "/api/rentals/buildings"), 0);
        form.unitName(1, 1)->setText(QStringLiteral("פנטהאוז"));
        h.click(form.saveButton());
        // The id in the route comes from the server's answer to the saving, not from the form.
        QVERIFY(until([&] { return h.router.current().top() == MScreen::rentalBuilding(QStringLiteral("b77")); }));
        const QJsonObject body = h.sent("POST", "/api/rentals/buildings");
        QCOMPARE(body.value("address").toString(), QStringLiteral("הרצל 1, חיפה"));
        // One unit on the first floor and two on the second, sent as one flat list in that order.
        // Each unit carries its floor's name, and the floor at index 1 is called "קומה 1".
        QCOMPARE(body.value("units").toArray().size(), 3);
        QCOMPARE(body.value("units").toArray().at(2).toObject(),
                 (QJsonObject{{"name", "פנטהאוז"}, {"kind", "apartment"}, {"floor", "קומה 1"}}));
        QCOMPARE(h.app->toast()->text, QStringLiteral("הבניין נוסף"));
    }

    void makeBuilding()
    {
        BldHost h;
        QVERIFY(h.start());
        // The replies are used in order: the first attempt is refused, the second makes the
        // building.
        h.f.server.queue("POST", "/api/rentals/r1/building",
                         {ScriptedReply::error(400, QStringLiteral("bad"), QStringLiteral("שם הבניין חסר.")),
                          ModelTest::json(R"({"buildingId":"b9"})")});
        Rental r;
        r.id = QStringLiteral("r1");
        r.address = QStringLiteral("החלוץ 17, חיפה");
        QWidget layer;
        layer.resize(900, 700);
        layer.show();
        QString done;
        bool closed = false;
        // The first callback tells of closing, the second hands over the new building's id. The
        // sheet is a child of the layer but is deleted by hand below, before the layer goes.
        auto *sheet = new MMakeBuildingSheet(*h.app, r, [&] { closed = true; }, [&](const QString &id) { done = id; }, &layer);
        sheet->show();
        // The proposals come from the lease: its address as the building's name, two units, and
        // "דירה 1" for the unit the lease is on.
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("החלוץ 17, חיפה"));
        QCOMPARE(sheet->unitsField()->text(), QStringLiteral("2"));
        QCOMPARE(sheet->unitField()->text(), QStringLiteral("דירה 1"));
        sheet->unitsField()->edit()->setFocus();
        // Selecting first makes the typing replace the proposed 2 instead of adding to it.
        sheet->unitsField()->edit()->selectAll();
        // Typed key by key, so that the field's limits apply to each character: the letter is
        // dropped and the fourth digit no longer fits, which leaves 123.
        QTest::keyClicks(sheet->unitsField()->edit(), QStringLiteral("12a34"));
        QCOMPARE(sheet->unitsField()->text(), QStringLiteral("123"));
        h.click(sheet->saveButton());
        QVERIFY(until([&] { return sheet->errorText()->isVisibleTo(sheet); }));
        QCOMPARE(sheet->errorText()->text(), QStringLiteral("שם הבניין חסר."));
        // Told to a reader as it shows: a notification of its words.
        QCOMPARE(QAccessible::queryAccessibleInterface(sheet->errorText())->role(), QAccessible::Notification);
        // The same sheet can be sent again after a refusal, with its fields as they were.
        h.click(sheet->saveButton());
        QVERIFY(until([&] { return done == u"b9"; }));
        // The number of units goes out as a JSON number, while the names are text.
        QCOMPARE(h.sent("POST", "/api/rentals/r1/building"),
                 (QJsonObject{{"name", "החלוץ 17, חיפה"}, {"units", 123}, {"unit", "דירה 1"}}));
        // Success is told through the second callback alone; the one for closing is not called as
        // well.
        QVERIFY(!closed);
        delete sheet;

        // Closed while it is sent: the building is still made and the toast says so.
        h.f.server.queue("POST", "/api/rentals/r1/building", {ModelTest::json(R"({"buildingId":"b10"})").after(200)});
        done.clear();
        // Toasts are told apart by id, because a toast with the same words could already be there.
        const qint64 before = h.app->toast() ? h.app->toast()->id : 0;
        sheet = new MMakeBuildingSheet(*h.app, r, {}, [&](const QString &id) { done = id; }, &layer);
        sheet->show();
        h.click(sheet->saveButton());
        // Two requests were made above, so the third is the one now under way. The sheet is
        // deleted only after it has reached the server.
        QVERIFY(until([&] { return h.f.count("POST", "/api/rentals/r1/building") == 3; }));
        delete sheet;
        QVERIFY(until([&] { return h.app->toast() && h.app->toast()->id != before; }));
        QCOMPARE(h.app->toast()->text, QStringLiteral("הבניין נוסף"));
        // The callback belongs to the sheet and must not run once the sheet is gone, though the
        // toast still comes.
        QVERIFY(done.isEmpty());
    }

    // The demo landlord, as a person drives it with scripts/run: a lease on a
    // vacant unit of its first building, then the unit rented on the page.
    void demoLandlord()
    {
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        MRouter router;
        MBuildingPage page(app, router, QStringLiteral("bg1"));
        page.resize(1200, 900);
        page.show();
        QVERIFY(until([&] { return page.model().building().has_value(); }));
        QCOMPARE(page.tables().first(), QStringLiteral("קומה 1"));
        // Looked up by the unit's name. If the demo data had it rented there would be no "vacant"
        // control, and the check after the loop would say so.
        QWidget *vacant = nullptr;
        for (const RentalUnit &u : page.model().building()->units) {
            if (u.name == u"דירה 13")
                vacant = page.control(u"vacant:" + u.id);
        }
        QVERIFY(vacant);
        // The click leaves the unit in the store's hand-over. The form model below reads it in
        // start(), so the click must come first; the name and the size of 78 show that it arrived.
        QTest::mouseClick(vacant, Qt::LeftButton, {}, QPoint(vacant->width() / 2, vacant->height() / 2));
        RentalFormModel form(app, QString());
        form.start();
        RentalInput in = form.input();
        QCOMPARE(in.description, QStringLiteral("דירה 13"));
        QCOMPARE(in.sizeM2, QStringLiteral("78"));
        in.clientId = QStringLiteral("cg-95");
        form.setInput(in);
        form.save(); // no rent, no start: the server keeps a draft
        QString draftFor;
        // Connected before until() runs the event loop, and the answer to the saving is handled in
        // that loop.
        connect(&form, &RentalFormModel::savedDraft, &form, [&](const QString &c) { draftFor = c; });
        QVERIFY(until([&] { return !form.busy(); }));
        QCOMPARE(draftFor, QStringLiteral("cg-95"));
        // With a rent and a start date the same form now saves a lease instead of a draft, and the
        // other signal tells its id.
        in.rent = QStringLiteral("5,300");
        in.startsOn = QStringLiteral("2026-01-01");
        form.setInput(in);
        QString leaseId;
        connect(&form, &RentalFormModel::savedLease, &form, [&](const QString &id) { leaseId = id; });
        form.save();
        QVERIFY(until([&] { return !leaseId.isEmpty(); }));
        // The form and the page have separate models, so the page sees the new lease only after
        // reading again.
        page.model().reload();
        QVERIFY(until([&] {
            const auto b = page.model().building();
            // The server's answer must join the two ends: a unit of the building now carries the
            // id of the lease just saved.
            return b && std::any_of(b->units.begin(), b->units.end(),
                                    [&](const RentalUnit &u) { return u.rentalId == leaseId; });
        }));
        QVERIFY(page.control(QStringLiteral("lease:bg1-u17")) || page.model().building()->rented >= 17);
    }

    // The page scrolls its unit rows under a pointer that stays put: the row the
    // pointer lit goes dark and the row now under it lights, as a move would do.
    void litRowFollowsTheScroll()
    {
        Fixture f;
        AppModel *landlord = readyDemoIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(landlord);
        AppModel &app = *landlord;
        MRouter router;
        MBuildingPage page(app, router, QStringLiteral("bg1"));
        // Lower than in the other tests, to leave more rows out of view. The scroll bar's range is
        // awaited below, as it is zero until the rows are laid out.
        page.resize(1200, 700);
        page.show();
        // Finding the widget under a screen point needs a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(until([&] { return page.model().building().has_value(); }));
        settle();
        // The row under a point of the page: the outermost hand button there.
        const auto rowAt = [&](const QPoint &global) {
            MHandButton *row = nullptr;
            // Goes on up to the page and keeps the last hand button met, because a row is a hand
            // button that can hold smaller ones of the same kind.
            for (QWidget *w = QApplication::widgetAt(global); w && w != &page; w = w->parentWidget())
                if (auto *b = qobject_cast<MHandButton *>(w))
                    row = b;
            return row;
        };
        QScrollBar *bar = page.findChild<MPage *>()->scrollArea()->verticalScrollBar();
        QVERIFY(until([&] { return bar->maximum() > 0; }));
        const QPoint at(page.width() / 2, page.height() / 2);
        const QPoint global = page.mapToGlobal(at);
        MHandButton *before = rowAt(global);
        QVERIFY(before);
        // The cursor is really placed there and a move is sent too, so the position asked of the
        // system and the one in the event agree.
        QCursor::setPos(global);
        QTest::mouseMove(&page, at);
        QVERIFY(until([&] { return before->hovered(); }));
        // Three row heights take another row under the point, also when a floor's heading lies
        // between.
        bar->setValue(bar->value() + 3 * before->height());
        MHandButton *now = rowAt(global);
        QVERIFY(now && now != before);
        // Checked right after scrolling, with no mouse event sent and no wait: the change has to
        // happen as part of the scrolling itself.
        QVERIFY(!before->hovered());
        QVERIFY(now->hovered());
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                    << QString::fromLatin1(lang) << dark;
    }
    // The unit edit sheet's English picture is left to the eye: the check places a
    // column head behind the scrim in a kind chip of the sheet.
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        // Set before the pages are made, as their texts and colours depend on both.
        useLang(lang);
        ViewkitTest::useDark(dark);
        BldHost h;
        QVERIFY(h.start());
        QStringList faults;
        const auto dir = ViewkitTest::shotsDir(QStringLiteral("tenants"));
        // A failed check inside the lambda leaves only the lambda. The test is still marked as
        // failed, and the remaining pictures are taken.
        const auto shoot = [&](QWidget *w, const QString &name) {
            QVERIFY(ViewkitTest::atRest());
            QVERIFY(w->grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
            // Allowances are made for each picture by name. Only the unit edit sheet gets one, and
            // only for its chips, so the other pictures are held to the full check.
            ViewkitTest::LayoutAllow allow;
            if (name == u"building-unitedit")
                allow.trailing = [](const QWidget *at) { return at->inherits("MChoiceChip"); };
            // The lease the building is made from is the test's data.
            for (const QString &fault : ViewkitTest::screenFaults(w, allow, {QStringLiteral("החלוץ 17, חיפה")}))
                faults.append(name + u": " + fault);
        };
        {
            // The block ends the page's life before the next screen is built, so only one of them
            // is on show at a time.
            MBuildingPage page(*h.app, h.router, QStringLiteral("b1"));
            page.resize(1200, 900);
            page.show();
            QVERIFY(until([&] { return page.model().building().has_value(); }));
            shoot(&page, QStringLiteral("building-page"));
            h.click(page.control(QStringLiteral("addFloor")));
            shoot(&page, QStringLiteral("building-addunit"));
            // The sheet for adding is closed through the model before the one for editing is
            // opened, so the next picture shows only the latter.
            page.model().closeAdd();
            h.click(page.control(QStringLiteral("edit:u2")));
            shoot(&page, QStringLiteral("building-unitedit"));
        }
        {
            MNewBuilding form(*h.app, h.router);
            form.resize(1000, 900);
            form.show();
            h.click(form.addFloorButton());
            shoot(&form, QStringLiteral("building-new"));
        }
        {
            QWidget layer;
            layer.resize(900, 600);
            layer.show();
            Rental r;
            r.id = QStringLiteral("r1");
            r.address = QStringLiteral("החלוץ 17, חיפה");
            // Both callbacks are empty since nothing is sent here. The sheet is left to its
            // parent, which deletes it at the end of the block.
            auto *sheet = new MMakeBuildingSheet(*h.app, r, {}, {}, &layer);
            sheet->show();
            // The layer is taken rather than the sheet alone, so the picture includes what lies
            // around the sheet.
            shoot(&layer, QStringLiteral("building-make"));
        }
        // Put back before the faults are judged, because a failed check returns at once and would
        // leave the later tests in the wrong language.
        useLang(QStringLiteral("he"));
        ViewkitTest::useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestBuildings)
#include "tst_buildings.moc"
