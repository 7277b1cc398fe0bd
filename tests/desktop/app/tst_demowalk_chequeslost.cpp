// Cheques and an extra charge added to a landlord's lease while the add's answer
// is lost, walked over the tenant's lease pane and the charge sheet against the
// demo landlord on real sockets. The add is lost after the server made it (the relay
// drops its answer) or before it did (the connection reset unanswered), and the
// lease's read after it is lost too, so the sheet cannot tell; the user then corrects
// the count (or not) and presses again. That press reads the lease first: cheques the
// lost add made end the sheet as added and open the receipt it made, never a second
// series, and an add not made goes once, as the sheet holds it then. A charge is the
// same: a charge of the lost add's values the lease holds beyond those it had ends
// its sheet, a corrected amount never a second charge, and another's charge added
// meanwhile is not taken for it. So does a returned cheque's minus receipt: one the
// cheque holds ends its sheet as issued, a corrected reason never a second one.

#include "Core/data/api/RentalRecords.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/records/Rental.h"
#include "Core/data/records/RentalsPage.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/rentals/ChargesLogic.h"
#include "Core/ui/rentals/ChecksModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Core/data/ApiException.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Rentals/MChargeAddSheet.h"
#include "Desktop/Rentals/MCheckMinusSheet.h"
#include "Desktop/Rentals/MChecksAddSheet.h"
#include "Desktop/Rentals/MChecksPane.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoService.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <optional>

using namespace AppTest;

namespace {

enum class AddLoss {
    afterMade,  // the server added them, its answer dropped on the way back
    beforeMade, // the connection reset before the server took it
};

// How many of the lease's cheques carry a number from `first` on, as the demo
// holds them; -1 when the read failed.
int chequesFrom(AppModel &app, const QString &leaseId, int first, int count)
{
    try {
        const Rental now = Async::waitFor(apiOf<RentalsApi>(app).rental(leaseId));
        return int(std::count_if(now.checks.cbegin(), now.checks.cend(), [&](const RentalCheck &k) {
            const int n = k.number.toInt();
            return n >= first && n < first + count;
        }));
    } catch (...) {
        return -1;
    }
}

// The receipt the lease's cheque of `number` holds; "" without one.
QString receiptOf(AppModel &app, const QString &leaseId, int number)
{
    const Rental now = Async::waitFor(apiOf<RentalsApi>(app).rental(leaseId));
    for (const RentalCheck &k : now.checks) {
        if (k.number.toInt() == number && k.receiptDoc)
            return k.receiptDoc->id;
    }
    return QString();
}

// The first active lease the demo lists, of those paid by cheques when `byCheques`;
// none when it has no such lease.
std::optional<Rental> firstActive(AppModel &app, bool byCheques)
{
    const RentalsPage page = Async::waitFor(apiOf<RentalsApi>(app).rentals(QString()));
    for (const Rental &r : page.rentals) {
        if (r.active && (!byCheques || r.payMethod == u"checks"))
            return r;
    }
    return std::nullopt;
}

void typeInto(MField *field, const QString &text)
{
    field->edit()->setText(text);
    Q_EMIT field->edit()->textEdited(text);
}

} // namespace

Q_DECLARE_METATYPE(AddLoss)

namespace {

// Each lost add runs three ways: made and pressed again as it was, made and pressed
// again with `column` corrected, and not made with it corrected.
void correctedRows(const char *column, const QString &asWas, const QString &corrected)
{
    QTest::addColumn<AddLoss>("loss");
    QTest::addColumn<QString>(column); // before the second press
    QTest::addRow("made, as it was") << AddLoss::afterMade << asWas;
    QTest::addRow("made, the %s corrected", column) << AddLoss::afterMade << corrected;
    QTest::addRow("not made, the %s corrected", column) << AddLoss::beforeMade << corrected;
}

// The add's answer lost after the server made it, or the connection closed before.
void loseAdd(AddLoss loss, Fixture &f, CutRelay &relay, const QByteArray &path)
{
    if (loss == AddLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f.server.queue("POST", path, {ScriptedReply::closeConnection()});
}

} // namespace

class TestChequesLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone("Asia/Jerusalem")));
    }
    void cleanupTestCase() { DemoCalendar::clear(); }
    void chequesAddedOnceAfterALostAdd_data();
    void chequesAddedOnceAfterALostAdd();
    void chequesFoundAtOnceOpenTheirReceipt();
    void chargeAddedOnceAfterALostAdd_data();
    void chargeAddedOnceAfterALostAdd();
    void chargeOfAnotherNotTakenForALostAdd();
    void chargeBilledNowFoundOpensItsInvoice();
    void minusReceiptOnceAfterALostAnswer_data();
    void minusReceiptOnceAfterALostAnswer();
};

void TestChequesLostWalk::chequesAddedOnceAfterALostAdd_data()
{
    correctedRows("count", QStringLiteral("6"), QStringLiteral("5"));
}

void TestChequesLostWalk::chequesAddedOnceAfterALostAdd()
{
    QFETCH(AddLoss, loss);
    QFETCH(QString, count);
    const int first = 8101;
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const std::optional<Rental> byCheques = firstActive(*app, true);
    QVERIFY(byCheques);
    const Rental lease = *byCheques;
    QCOMPARE(chequesFrom(*app, lease.id, first, 6), 0);
    const QByteArray addPath = "/api/rentals/" + lease.id.toUtf8() + "/checks";
    const QByteArray leasePath = "/api/rentals/" + lease.id.toUtf8();

    QWidget window;
    window.resize(1100, 900);
    MRouter router;
    MRentalPane pane(*app, router, {lease}, false, true, {}, &window, &window);
    pane.resize(1000, 900);
    window.show();
    QVERIFY(until([&] { return pane.findChild<MChecksPane *>() != nullptr && f.server.waitForIdle(); }));
    const QPointer<MChecksPane> checks = pane.findChild<MChecksPane *>();
    QVERIFY(checks && checks->addButton());
    checks->addButton()->click();
    QVERIFY(until([&] { return checks->addSheet() != nullptr; }));
    typeInto(checks->addSheet()->numberField(), QString::number(first));
    typeInto(checks->addSheet()->countField(), QStringLiteral("6"));
    typeInto(checks->addSheet()->amountField(), QStringLiteral("5200"));

    // The add's answer is lost, and every read of the lease after it too.
    loseAdd(loss, f, relay, addPath);
    relay.cutNextReads(4, CutRelay::Cut::reset, leasePath);
    checks->addSheet()->addButton()->click();
    checks->addSheet()->model().save({}); // a second press while it is out sends nothing
    QVERIFY(until([&] { return f.server.requestsTo("POST", addPath).size() == 1 && f.server.waitForIdle(); }));
    QVERIFY(settle());
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(f.server.requestsTo("POST", addPath).size(), 1);
    QVERIFY(relay.readsLeft() < 4); // the lease was read after the loss, and that read lost
    QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")));
    const int made = loss == AddLoss::afterMade ? 6 : 0;
    // The sheet could not tell: it stays with what was typed.
    const MChecksPane *shown = pane.findChild<MChecksPane *>();
    QVERIFY(shown && shown->addSheet());
    QCOMPARE(shown->addSheet()->countField()->text(), QStringLiteral("6"));

    // The reads answer again (those left to lose are used up here, so none meets
    // the next press); the user corrects the count (or not) and presses again.
    for (int tries = 0; relay.readsLeft() > 0 && tries < 8; ++tries) {
        try {
            Async::waitFor(apiOf<RentalsApi>(*app).rental(lease.id));
        } catch (...) {
            // One of the reads lost on purpose.
        }
    }
    QCOMPARE(relay.readsLeft(), 0);
    QVERIFY(settle());
    typeInto(shown->addSheet()->countField(), count);
    const int posts = int(f.server.requestsTo("POST", addPath).size());
    shown->addSheet()->addButton()->click();
    QVERIFY(until([&] {
        const MChecksPane *now = pane.findChild<MChecksPane *>();
        return now && !now->addSheet() && f.server.waitForIdle();
    }));
    const QList<RecordedRequest> sent = f.server.requestsTo("POST", addPath);
    QCOMPARE(f.server.madeBy("POST", addPath), 1);
    QCOMPARE(chequesFrom(*app, lease.id, first, 6), made ? made : count.toInt());
    if (made)
        QCOMPARE(sent.size(), posts); // the read found them: nothing sent again
    else
        QCOMPARE(sent.size(), posts + 1);
    // Found or sent, the receipt the add made with the cheques opens to review.
    QCOMPARE(app->toast()->text, QStringLiteral("הקבלה מוכנה. בודקים ומפיקים."));
    QCOMPARE(router.current().top(), MScreen::doc(receiptOf(*app, lease.id, first)));
}

// Cheques whose add lost its answer, found in the lease read at once after it:
// the sheet ends as added and the draft receipt the add made opens for review, as
// the add's answer would have opened it; the documents hold that one receipt.
void TestChequesLostWalk::chequesFoundAtOnceOpenTheirReceipt()
{
    const int first = 8201;
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const std::optional<Rental> byCheques = firstActive(*app, true);
    QVERIFY(byCheques);
    const Rental lease = *byCheques;
    const QByteArray addPath = "/api/rentals/" + lease.id.toUtf8() + "/checks";
    QWidget window;
    window.resize(1100, 900);
    MRouter router;
    MRentalPane pane(*app, router, {lease}, false, true, {}, &window, &window);
    pane.resize(1000, 900);
    window.show();
    QVERIFY(until([&] { return pane.findChild<MChecksPane *>() != nullptr && f.server.waitForIdle(); }));
    const QPointer<MChecksPane> checks = pane.findChild<MChecksPane *>();
    checks->addButton()->click();
    QVERIFY(until([&] { return checks->addSheet() != nullptr; }));
    typeInto(checks->addSheet()->numberField(), QString::number(first));
    typeInto(checks->addSheet()->countField(), QStringLiteral("3"));
    typeInto(checks->addSheet()->amountField(), QStringLiteral("5200"));
    loseAdd(AddLoss::afterMade, f, relay, addPath);
    checks->addSheet()->addButton()->click();
    QVERIFY(until([&] {
        const MChecksPane *now = pane.findChild<MChecksPane *>();
        return now && !now->addSheet() && f.server.waitForIdle();
    }));
    QVERIFY(settle());
    QCOMPARE(f.server.requestsTo("POST", addPath).size(), 1);
    QCOMPARE(chequesFrom(*app, lease.id, first, 3), 3);
    QCOMPARE(app->toast()->text, QStringLiteral("הקבלה מוכנה. בודקים ומפיקים."));
    const QString receipt = receiptOf(*app, lease.id, first);
    QVERIFY(!receipt.isEmpty());
    QCOMPARE(router.current().top(), MScreen::doc(receipt));
}

void TestChequesLostWalk::chargeAddedOnceAfterALostAdd_data()
{
    correctedRows("amount", QStringLiteral("180"), QStringLiteral("210"));
}

void TestChequesLostWalk::chargeAddedOnceAfterALostAdd()
{
    QFETCH(AddLoss, loss);
    QFETCH(QString, amount);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const std::optional<Rental> active = firstActive(*app, false);
    QVERIFY(active);
    const Rental lease = Async::waitFor(apiOf<RentalsApi>(*app).rental(active->id));
    const QByteArray addPath = "/api/rentals/" + lease.id.toUtf8() + "/charges";

    QWidget window;
    window.resize(1100, 900);
    window.show();
    int ended = 0;
    QPointer<MChargeAddSheet> sheet = new MChargeAddSheet(*app, lease, {}, [&](const Rental &, const QString &) { ++ended; }, &window);
    typeInto(sheet->amountField(), QStringLiteral("180"));
    loseAdd(loss, f, relay, addPath);
    sheet->addButton()->click();
    sheet->model().save({}); // a second press while it is out sends nothing
    QVERIFY(until([&] { return !sheet->model().busy() && f.server.waitForIdle(); }));
    QVERIFY(settle());
    QCOMPARE(f.server.requestsTo("POST", addPath).size(), 1);
    QCOMPARE(ended, 0);
    QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")));
    const qsizetype before = lease.charges.size();
    const qsizetype made = loss == AddLoss::afterMade ? 1 : 0;
    QCOMPARE(Async::waitFor(apiOf<RentalsApi>(*app).rental(lease.id)).charges.size(), before + made);

    // The user corrects the amount (or not) and presses again.
    typeInto(sheet->amountField(), amount);
    sheet->addButton()->click();
    QVERIFY(until([&] { return ended == 1 && f.server.waitForIdle(); }));
    QCOMPARE(f.server.madeBy("POST", addPath), 1);
    const Rental now = Async::waitFor(apiOf<RentalsApi>(*app).rental(lease.id));
    QCOMPARE(now.charges.size(), before + 1);
    QCOMPARE(f.server.requestsTo("POST", addPath).size(), made ? 1 : 2);
    if (!made)
        QCOMPARE(f.server.requestsTo("POST", addPath).last().json().value("amount").toString(), amount);
    QCOMPARE(app->toast()->text, QStringLiteral("החיוב נוסף"));
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

// A charge added meanwhile by someone else (another sheet, another device) is not
// the lost add's: an add not made, pressed again, makes its own charge, once.
void TestChequesLostWalk::chargeOfAnotherNotTakenForALostAdd()
{
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const std::optional<Rental> active = firstActive(*app, false);
    QVERIFY(active);
    const Rental lease = Async::waitFor(apiOf<RentalsApi>(*app).rental(active->id));
    const QByteArray addPath = "/api/rentals/" + lease.id.toUtf8() + "/charges";
    QWidget window;
    window.resize(1100, 900);
    window.show();
    int ended = 0;
    QPointer<MChargeAddSheet> sheet = new MChargeAddSheet(*app, lease, {}, [&](const Rental &, const QString &) { ++ended; }, &window);
    typeInto(sheet->amountField(), QStringLiteral("180"));
    loseAdd(AddLoss::beforeMade, f, relay, addPath);
    sheet->addButton()->click();
    QVERIFY(until([&] { return !sheet->model().busy() && f.server.waitForIdle(); }));
    QVERIFY(settle());
    QCOMPARE(ended, 0);
    // Another's arnona bill of 95 goes onto the lease meanwhile.
    ChargeForm other;
    other.kind = QStringLiteral("arnona");
    other.amount = QStringLiteral("95");
    Async::waitFor(apiOf<RentalsApi>(*app).addCharge(lease.id, chargeBody(other, QString(), std::nullopt)));
    sheet->addButton()->click();
    QVERIFY(until([&] { return ended == 1 && f.server.waitForIdle(); }));
    const Rental now = Async::waitFor(apiOf<RentalsApi>(*app).rental(lease.id));
    QCOMPARE(now.charges.size(), lease.charges.size() + 2);
    const qsizetype mine = std::count_if(now.charges.cbegin(), now.charges.cend(), [](const RentalCharge &c) {
        return c.kind == u"water" && c.amount == Decimal(180);
    });
    QCOMPARE(mine, 1);
    QCOMPARE(f.server.requestsTo("POST", addPath).size(), 3);
    QCOMPARE(app->toast()->text, QStringLiteral("החיוב נוסף"));
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

// A charge billed at once whose add lost its answer after the server made it: found
// at the next press, its sheet ends with the draft invoice the add made, which the
// lease pane opens as it opens the add's own answer.
void TestChequesLostWalk::chargeBilledNowFoundOpensItsInvoice()
{
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    const std::optional<Rental> active = firstActive(*app, false);
    QVERIFY(active);
    const Rental lease = Async::waitFor(apiOf<RentalsApi>(*app).rental(active->id));
    const QByteArray addPath = "/api/rentals/" + lease.id.toUtf8() + "/charges";
    QWidget window;
    window.resize(1100, 900);
    window.show();
    std::optional<QString> opened;
    QPointer<MChargeAddSheet> sheet =
        new MChargeAddSheet(*app, lease, {}, [&](const Rental &, const QString &doc) { opened = doc; }, &window);
    ChargeForm now = sheet->model().form();
    now.pickHow(QStringLiteral("now"));
    sheet->model().setForm(now);
    typeInto(sheet->amountField(), QStringLiteral("240"));
    loseAdd(AddLoss::afterMade, f, relay, addPath);
    sheet->addButton()->click();
    QVERIFY(until([&] { return !sheet->model().busy() && f.server.waitForIdle(); }));
    QVERIFY(settle());
    QVERIFY(!opened);
    sheet->addButton()->click();
    QVERIFY(until([&] { return opened.has_value() && f.server.waitForIdle(); }));
    QCOMPARE(f.server.requestsTo("POST", addPath).size(), 1);
    const Rental after = Async::waitFor(apiOf<RentalsApi>(*app).rental(lease.id));
    QCOMPARE(after.charges.size(), lease.charges.size() + 1);
    QVERIFY(after.charges.last().doc);
    QCOMPARE(*opened, after.charges.last().doc->id);
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

void TestChequesLostWalk::minusReceiptOnceAfterALostAnswer_data()
{
    correctedRows("reason", QStringLiteral("אין כיסוי"), QStringLiteral("אין כיסוי מספיק"));
}

void TestChequesLostWalk::minusReceiptOnceAfterALostAnswer()
{
    QFETCH(AddLoss, loss);
    QFETCH(QString, reason);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThroughIn(f, relay, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
    QVERIFY(app);
    RentalsApi &api = apiOf<RentalsApi>(*app);
    const RentalsPage page = Async::waitFor(api.rentals(QString()));
    QString leaseId, chequeId;
    for (const Rental &r : page.rentals) {
        for (const RentalCheck &k : r.checks) {
            if (leaseId.isEmpty() && k.status == u"wait" && k.receiptDoc && k.receiptDoc->status == u"issued") {
                leaseId = r.id;
                chequeId = k.id;
            }
        }
    }
    QVERIFY(!leaseId.isEmpty());
    // The bank returned it, and the code the minus receipt asks for once was given.
    Async::waitFor(api.returnCheck(chequeId));
    try {
        Async::waitFor(api.minusCheck(chequeId, QStringLiteral("אין כיסוי"), false));
        QFAIL("the demo asks for a code first");
    } catch (const ApiException &e) {
        QCOMPARE(e.code, QStringLiteral("mfa_required"));
    }
    const Rental lease = Async::waitFor(api.rental(leaseId));
    const auto returned = std::find_if(lease.checks.cbegin(), lease.checks.cend(),
                                       [&](const RentalCheck &k) { return k.id == chequeId; });
    QVERIFY(returned != lease.checks.cend());
    const QByteArray path = "/api/rentals/checks/" + chequeId.toUtf8() + "/minus-receipt";

    QWidget window;
    window.resize(1100, 900);
    window.show();
    int ended = 0;
    std::optional<Doc> issued;
    QPointer<MCheckMinusSheet> sheet = new MCheckMinusSheet(
        *app, lease, *returned, QStringLiteral("אין כיסוי"), {},
        [&](const Rental &, const std::optional<Doc> &doc) {
            ++ended;
            issued = doc;
        },
        &window);
    sheet->sendSwitch()->setOn(false);
    loseAdd(loss, f, relay, path);
    sheet->issueButton()->click();
    QVERIFY(until([&] { return !sheet->model().busy() && f.server.waitForIdle(); }));
    QVERIFY(settle());
    QCOMPARE(ended, 0);
    QCOMPARE(f.server.requestsTo("POST", path).size(), 2); // the code's ask, and the lost one
    QVERIFY(app->toast() && app->toast()->text.startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")));
    const bool made = loss == AddLoss::afterMade;

    // The user corrects the reason (or not) and presses again.
    typeInto(sheet->reasonField(), reason);
    sheet->issueButton()->click();
    QVERIFY(until([&] { return ended == 1 && f.server.waitForIdle(); }));
    QCOMPARE(f.server.madeBy("POST", path), 1);
    const Rental now = Async::waitFor(api.rental(leaseId));
    const auto after = std::find_if(now.checks.cbegin(), now.checks.cend(), [&](const RentalCheck &k) { return k.id == chequeId; });
    QVERIFY(after != now.checks.cend() && after->minusDoc);
    // The minus receipt the cheque holds is the one the sheet ends with.
    QVERIFY(issued);
    QCOMPARE(issued->id, after->minusDoc->id);
    QCOMPARE(f.server.requestsTo("POST", path).size(), made ? 2 : 3);
    delete sheet.data();
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestChequesLostWalk)
#include "tst_demowalk_chequeslost.moc"
