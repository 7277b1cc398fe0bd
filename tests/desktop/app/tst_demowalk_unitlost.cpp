// A unit added to a floor of the demo landlord's first building while the add's
// answer is lost, walked over the building page and its add sheet on real sockets.
// The answer is lost after the server made the unit (the relay drops it, or answers
// as a gateway that gave up) or before it did (the connection reset unanswered);
// the page reads the building again, and that read may be lost as well. A unit the
// read finds ends the sheet as added; otherwise the sheet keeps what was typed, the
// user corrects it (or not) and presses again. The building holds the one new unit,
// of the values saved last.

#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/BuildingModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Rentals/MBuildingPage.h"
#include "Desktop/Rentals/MUnitAddSheet.h"
#include "Desktop/Rentals/MUnitEditSheet.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Screens/MRouter.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QTest>

using namespace AppTest;

namespace {

enum class UnitLoss {
    afterMade,     // the server made the unit, its answer dropped on the way back
    gatewayMade,   // the server made the unit, a gateway answered 504 in its place
    beforeMade,    // the connection reset before the server took it
};

const QString UL_BUILDING = QStringLiteral("bg1");
const QByteArray UL_UNITS = "/api/rentals/buildings/bg1/units";

QList<RentalUnit> ulUnitsOf(AppModel &app)
{
    const RentalsPage page = Async::waitFor(apiOf<RentalsApi>(app).rentals(QString()));
    for (const RentalBuilding &b : page.buildings) {
        if (b.id == UL_BUILDING)
            return b.units;
    }
    return {};
}

void ulPress(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

Q_DECLARE_METATYPE(UnitLoss)

class TestUnitLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void unitAddedWhenTheAnswerWasLost_data();
    void unitAddedWhenTheAnswerWasLost();
    void unitEditedWhenTheAnswerWasLost_data();
    void unitEditedWhenTheAnswerWasLost();
    void buildingMadeWhenTheAnswerWasLost_data();
    void buildingMadeWhenTheAnswerWasLost();
};

void TestUnitLostWalk::unitAddedWhenTheAnswerWasLost_data()
{
    QTest::addColumn<UnitLoss>("loss");
    QTest::addColumn<bool>("readLost"); // the read after the loss is lost too
    QTest::addColumn<QString>("name");  // before the second press
    QTest::addColumn<QString>("size");  // before the second press
    const QString name = QStringLiteral("מחסן 7");
    const QString corrected = QStringLiteral("מחסן 8");
    QTest::newRow("made, found on the read") << UnitLoss::afterMade << false << name << "9";
    QTest::newRow("made behind a gateway, found on the read") << UnitLoss::gatewayMade << false << name << "9";
    QTest::newRow("made, the read lost, as it was") << UnitLoss::afterMade << true << name << "9";
    QTest::newRow("made, the read lost, the name corrected") << UnitLoss::afterMade << true << corrected << "9";
    QTest::newRow("made, the read lost, the size corrected") << UnitLoss::afterMade << true << name << "11";
    QTest::newRow("not made, as it was") << UnitLoss::beforeMade << false << name << "9";
    QTest::newRow("not made, the name corrected") << UnitLoss::beforeMade << false << corrected << "9";
    QTest::newRow("not made, the read lost, the size corrected") << UnitLoss::beforeMade << true << name << "11";
}

void TestUnitLostWalk::unitAddedWhenTheAnswerWasLost()
{
    QFETCH(UnitLoss, loss);
    QFETCH(bool, readLost);
    QFETCH(QString, name);
    QFETCH(QString, size);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    QStringList held;
    for (const RentalUnit &u : ulUnitsOf(*app))
        held.append(u.id);
    const qsizetype before = held.size();
    QVERIFY(before > 0);

    MRouter router;
    MBuildingPage page(*app, router, UL_BUILDING);
    page.resize(1200, 900);
    page.show();
    QVERIFY(until([&] { return page.model().building().has_value() && f.server.waitForIdle(); }));
    QWidget *addOnFloor = page.control(QStringLiteral("addUnit:קומה 1"));
    QVERIFY(addOnFloor);
    ulPress(addOnFloor);
    QPointer<MUnitAddSheet> sheet = qobject_cast<MUnitAddSheet *>(page.sheet());
    QVERIFY(sheet);
    sheet->field(QStringLiteral("name"))->setText(QStringLiteral("מחסן 7"));
    sheet->field(QStringLiteral("size"))->setText(QStringLiteral("9"));
    if (loss == UnitLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, UL_UNITS);
    else if (loss == UnitLoss::gatewayMade)
        relay.cutNextWrite(CutRelay::Cut::gatewayTimeout, UL_UNITS);
    else
        f.server.queue("POST", UL_UNITS, {ScriptedReply::closeConnection()});
    if (readLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/rentals");
    ulPress(sheet->addButton());
    page.model().addUnit(); // a second press while it adds sends nothing
    QVERIFY(until([&] { return !page.model().addBusy() && f.server.waitForIdle(); }));
    QCOMPARE(f.server.requestsTo("POST", UL_UNITS).size(), 1);
    QCOMPARE(relay.readsLeft(), 0);

    const bool made = loss != UnitLoss::beforeMade;
    if (made && !readLost) {
        // The building read again holds the unit: the sheet ends as added.
        QVERIFY(!page.model().adding());
        QVERIFY(until([&] { return !page.sheet(); }));
        name = QStringLiteral("מחסן 7");
        size = QStringLiteral("9");
    } else {
        // The sheet says what is known and keeps what was typed; the user corrects
        // it (or not) and presses again.
        QVERIFY(page.model().adding());
        QVERIFY(sheet);
        QCOMPARE(sheet->errorText()->text(), readLost ? QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.")
                                                      : QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
        QCOMPARE(sheet->field(QStringLiteral("name"))->text(), QStringLiteral("מחסן 7"));
        QCOMPARE(sheet->field(QStringLiteral("size"))->text(), QStringLiteral("9"));
        sheet->field(QStringLiteral("name"))->setText(name);
        sheet->field(QStringLiteral("size"))->setText(size);
        ulPress(sheet->addButton());
        QVERIFY(until([&] { return !page.model().adding() && f.server.waitForIdle(); }));
        QVERIFY(until([&] { return !page.sheet(); }));
    }

    // The one new unit, of the values saved last, on the floor it was added to,
    // on the page as on the server.
    QCOMPARE(f.server.madeBy("POST", UL_UNITS), 1);
    const QList<RentalUnit> units = ulUnitsOf(*app);
    QCOMPARE(units.size(), before + 1);
    QList<RentalUnit> named;
    for (const RentalUnit &u : units) {
        if (!held.contains(u.id))
            named.append(u);
    }
    QCOMPARE(named.size(), 1);
    QCOMPARE(named.first().name, name);
    QCOMPARE(named.first().floor, QStringLiteral("קומה 1"));
    QVERIFY(named.first().sizeM2);
    QCOMPARE(named.first().sizeM2->normalized().toString(), size);
    QVERIFY(until([&] {
        const auto b = page.model().building();
        return b && b->units.size() == before + 1 && f.server.waitForIdle();
    }));
    QVERIFY(f.server.waitForIdle());
}

void TestUnitLostWalk::unitEditedWhenTheAnswerWasLost_data()
{
    QTest::addColumn<bool>("deleting"); // the vacant unit deleted rather than renamed
    QTest::addColumn<UnitLoss>("loss");
    QTest::addColumn<bool>("readLost"); // the read after the loss is lost too
    QTest::newRow("renamed, made, found on the read") << false << UnitLoss::afterMade << false;
    QTest::newRow("renamed, made, the read lost") << false << UnitLoss::gatewayMade << true;
    QTest::newRow("renamed, not made") << false << UnitLoss::beforeMade << false;
    QTest::newRow("deleted, made, found on the read") << true << UnitLoss::afterMade << false;
    QTest::newRow("deleted, made, the read lost") << true << UnitLoss::afterMade << true;
    QTest::newRow("deleted, not made") << true << UnitLoss::beforeMade << false;
    QTest::newRow("deleted, not made, the read lost") << true << UnitLoss::beforeMade << true;
}

// A vacant unit's edit sheet saving a new name, or deleting the unit, while the
// answer is lost: the buildings are read again, and the sheet ends as done when
// they hold the change, or says what is known and ends at the next press.
void TestUnitLostWalk::unitEditedWhenTheAnswerWasLost()
{
    QFETCH(bool, deleting);
    QFETCH(UnitLoss, loss);
    QFETCH(bool, readLost);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    MRouter router;
    MBuildingPage page(*app, router, UL_BUILDING);
    page.resize(1200, 900);
    page.show();
    QVERIFY(until([&] { return page.model().building().has_value() && f.server.waitForIdle(); }));
    QString id;
    for (const RentalUnit &u : page.model().building()->units) {
        if (u.name == u"דירה 13")
            id = u.id;
    }
    QVERIFY(!id.isEmpty());
    QWidget *edit = page.control(u"edit:" + id);
    QVERIFY(edit);
    ulPress(edit);
    QPointer<MUnitEditSheet> sheet = qobject_cast<MUnitEditSheet *>(page.sheet());
    QVERIFY(sheet);
    const QString renamed = QStringLiteral("דירה 13א");
    sheet->field(QStringLiteral("name"))->setText(renamed);
    const QByteArray method = deleting ? "DELETE" : "PUT";
    const QByteArray path = "/api/rentals/units/" + id.toUtf8();
    if (loss == UnitLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else if (loss == UnitLoss::gatewayMade)
        relay.cutNextWrite(CutRelay::Cut::gatewayTimeout, path);
    else
        f.server.queue(method, path, {ScriptedReply::closeConnection()});
    if (readLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/rentals");
    const auto act = [&] {
        if (deleting)
            ulPress(sheet->deleteButton());
        else
            ulPress(sheet->saveButton());
    };
    act();
    QVERIFY(until([&] { return (!sheet || !sheet->saveButton()->busy()) && f.server.waitForIdle(); }));
    QCOMPARE(f.server.requestsTo(method, path).size(), 1);
    QCOMPARE(relay.readsLeft(), 0);
    const QString doneText = deleting ? QStringLiteral("היחידה נמחקה") : QStringLiteral("היחידה נשמרה");
    if (loss != UnitLoss::beforeMade && !readLost) {
        QVERIFY(until([&] { return !page.sheet(); }));
    } else {
        QVERIFY(sheet);
        QCOMPARE(sheet->errorText()->text(), readLost ? QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.")
                                                      : QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
        QCOMPARE(sheet->field(QStringLiteral("name"))->text(), renamed);
        act();
        QVERIFY(until([&] { return !page.sheet() && f.server.waitForIdle(); }));
    }
    QVERIFY(toastIs(*app, doneText));

    // The unit renamed, or gone, on the server as on the page.
    const QList<RentalUnit> units = ulUnitsOf(*app);
    const auto it = std::find_if(units.cbegin(), units.cend(), [&](const RentalUnit &u) { return u.id == id; });
    if (deleting) {
        QVERIFY(it == units.cend());
    } else {
        QVERIFY(it != units.cend());
        QCOMPARE(it->name, renamed);
    }
    QVERIFY(until([&] {
        const auto b = page.model().building();
        return b && std::any_of(b->units.cbegin(), b->units.cend(), [&](const RentalUnit &u) { return u.id == id; }) != deleting
            && f.server.waitForIdle();
    }));
}

void TestUnitLostWalk::buildingMadeWhenTheAnswerWasLost_data()
{
    QTest::addColumn<UnitLoss>("loss");
    QTest::addColumn<bool>("readLost");   // the read after the loss is lost too
    QTest::addColumn<bool>("corrected");  // the name corrected before the second press
    QTest::newRow("made, found on the read") << UnitLoss::afterMade << false << false;
    QTest::newRow("made behind a gateway, found on the read") << UnitLoss::gatewayMade << false << false;
    QTest::newRow("made, the read lost, as it was") << UnitLoss::afterMade << true << false;
    QTest::newRow("made, the read lost, the name corrected") << UnitLoss::afterMade << true << true;
    QTest::newRow("not made, as it was") << UnitLoss::beforeMade << false << false;
    QTest::newRow("not made, the name corrected") << UnitLoss::beforeMade << false << true;
    QTest::newRow("not made, the read lost, the name corrected") << UnitLoss::beforeMade << true << true;
}

// A new building created while its answer is lost: the buildings are read again;
// one found ends the form as made, otherwise the form keeps what was typed and says
// what is known. A name corrected after a create that may have been made sends that
// create first: the building is the one first sent, and the toast says so. Never
// two buildings.
void TestUnitLostWalk::buildingMadeWhenTheAnswerWasLost()
{
    QFETCH(UnitLoss, loss);
    QFETCH(bool, readLost);
    QFETCH(bool, corrected);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const QByteArray path = "/api/rentals/buildings";
    const auto buildings = [&] {
        const RentalsPage read = Async::waitFor(apiOf<RentalsApi>(*app).rentals(QString()));
        return read.buildings;
    };
    const qsizetype before = buildings().size();

    NewBuildingModel form(*app);
    QString savedId;
    QObject::connect(&form, &NewBuildingModel::saved, &form, [&](const QString &id) { savedId = id; });
    const QString first = QStringLiteral("בית הגפן");
    const QString second = QStringLiteral("בית הזית");
    form.name = first;
    form.address = QStringLiteral("הגפן 4, חיפה");
    QVERIFY(form.canSave());
    if (loss == UnitLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else if (loss == UnitLoss::gatewayMade)
        relay.cutNextWrite(CutRelay::Cut::gatewayTimeout, path);
    else
        f.server.queue("POST", path, {ScriptedReply::closeConnection()});
    if (readLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/rentals");
    form.save();
    form.save(); // a second press while it is sent sends nothing
    QVERIFY(until([&] { return !form.busy() && f.server.waitForIdle(); }));
    QCOMPARE(f.server.requestsTo("POST", path).size(), 1);
    QCOMPARE(relay.readsLeft(), 0);

    const bool made = loss != UnitLoss::beforeMade;
    QString name = first;
    if (made && !readLost) {
        // The buildings read again hold it: the form ends as made.
        QVERIFY(!savedId.isEmpty());
        QVERIFY(toastIs(*app, QStringLiteral("הבניין נוסף")));
    } else {
        QVERIFY(savedId.isEmpty());
        QCOMPARE(form.error().value_or(QString()), readLost ? QStringLiteral("ייתכן שהפעולה נרשמה. לחיצה נוספת בודקת קודם, ולא תירשם פעמיים.")
                                                            : QStringLiteral("הפעולה לא נרשמה. אפשר לנסות שוב."));
        QCOMPARE(form.name, first);
        if (corrected)
            form.name = second;
        form.save();
        QVERIFY(until([&] { return !form.busy() && f.server.waitForIdle(); }));
        QVERIFY(!savedId.isEmpty());
        // Known not made, the corrected name is the building; maybe made (the read
        // lost too), the create first sent is, as the toast says.
        const bool asFirst = readLost && corrected;
        if (!readLost && corrected)
            name = second;
        QVERIFY(toastIs(*app, asFirst ? QStringLiteral("הבניין נוסף כפי שנשלח בפעם הראשונה, בשם \"בית הגפן\": בניין לא משתנה אחרי שנוצר.")
                                      : QStringLiteral("הבניין נוסף")));
    }

    // The one new building, of the name it was made with, on the server.
    QCOMPARE(f.server.madeBy("POST", path), 1);
    const QList<RentalBuilding> now = buildings();
    QCOMPARE(now.size(), before + 1);
    const auto it = std::find_if(now.cbegin(), now.cend(), [&](const RentalBuilding &b) { return b.id == savedId; });
    QVERIFY(it != now.cend());
    QCOMPARE(it->name, name);
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestUnitLostWalk)
#include "tst_demowalk_unitlost.moc"
