// Client money recorded on the day it really moved, walked through the program's
// models against the demo's law office on real sockets: a deposit or a refund typed
// with an earlier date on the case's trust sheet takes its place among the case's
// movements by that day, on the case's page and in the register, and each movement's
// balance is what the case held after it, adding up to the balance every screen
// shows. Money cannot leave before it came: a withdrawal dated before the deposit
// it would take, or one that would leave too little for what went out after its
// day, is refused with what the case could give then.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "desktop/app/WalkLaw.h"
#include "tests/TestMain.h"

#include "Core/LocalDate.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/cases/CaseFormModel.h"
#include "Core/ui/cases/CaseHandOver.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/cases/TrustModel.h"
#include "Core/ui/cases/TrustRules.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CasesStore.h"

#include <QDate>
#include <QDateTime>

using namespace ModelTest;

namespace {

const QString DAYS_LAW = QString::fromLatin1(DemoService::LAW_BUSINESS);
// 28 December 2026, ten in the morning in Israel.
const QDateTime DAYS_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);
const QString DAYS_CASE = QStringLiteral("case-1");

// One movement as a list shows it: its kind, its signed amount and the balance after it.
QString dayLine(const QString &kind, bool in, const Decimal &amount, const Decimal &balance)
{
    return kind + (in ? u'+' : u'-') + ModelTest::plainAmount(amount) + u'=' + ModelTest::plainAmount(balance);
}

} // namespace

class TestTrustDaysWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { beginDemoCase(f, DAYS_DAY); }
    void cleanup();
    void movementTakesItsDay_data();
    void movementTakesItsDay();
    void deletedMovementTakesItsMoney_data();
    void deletedMovementTakesItsMoney();
    void trustKeptWhileTheCaseHoldsMoney_data();
    void trustKeptWhileTheCaseHoldsMoney();
    void clientKeptWhileTheCaseHoldsMoney_data();
    void clientKeptWhileTheCaseHoldsMoney();

private:
    // The case's movements, oldest first, as its page lists them and as the register
    // does, then as they run from nothing, and what the page, the cases list and the
    // register say the case holds ("page/list/register"); the page is read again.
    struct Shown
    {
        QString onPage, inRegister, running, held;
    };
    Shown shown(CaseModel &page);
    // The law office opened, its client refunded `refunded` from the case first ("" for
    // nothing), and the case's page read into `page`.
    void openRefunded(const QString &refunded, ModelPtr<CaseModel> &page);
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
};

void TestTrustDaysWalk::cleanup()
{
    QVERIFY(endDemoCase(f, app));
}

void TestTrustDaysWalk::openRefunded(const QString &refunded, ModelPtr<CaseModel> &page)
{
    useMemoryDefaults();
    app = readyDemoIn(*f, DAYS_LAW);
    QVERIFY(app);
    if (!refunded.isEmpty()) {
        const CaseReply made = Async::waitFor(apiOf<CasesApi>(*app).caseTrust(
            DAYS_CASE, obj({{"kind", "refund"}, {"amount", refunded}, {"movedOn", israelToday().toString()},
                            {"party", QStringLiteral("משה כהן")}, {"purpose", "fees"}, {"key", "walk-refund"}})));
        QVERIFY(made.lcase);
    }
    page.reset(new CaseModel(*app, DAYS_CASE));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value() && f->server.waitForIdle(); }));
}

void TestTrustDaysWalk::movementTakesItsDay_data()
{
    QTest::addColumn<QString>("kind");    // "deposit", or the withdrawal's kind chip
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("daysBack");    // the sheet's date, this many days before today
    QTest::addColumn<QString>("refusal"); // "" when the movement is recorded
    QTest::addColumn<QString>("moves");   // the case's movements, oldest first
    // Case 1: a deposit of 15,000 thirty days ago, 3,000 of it paid to the court ten
    // days ago; 12,000 held for fees.
    const QString seeded = QStringLiteral("deposit+15000=15000 fee-3000=12000");
    QTest::newRow("a refund today") << "refund" << "5000" << 0 << ""
                                    << seeded + QStringLiteral(" refund-5000=7000");
    QTest::newRow("a refund on the court fee's day") << "refund" << "12000" << 10 << ""
                                                     << seeded + QStringLiteral(" refund-12000=0");
    QTest::newRow("a refund between the deposit and the court fee")
        << "refund" << "12000" << 20 << "" << QStringLiteral("deposit+15000=15000 refund-12000=3000 fee-3000=0");
    QTest::newRow("a deposit between the deposit and the court fee")
        << "deposit" << "2000" << 20 << "" << QStringLiteral("deposit+15000=15000 deposit+2000=17000 fee-3000=14000");
    QTest::newRow("a deposit before every movement")
        << "deposit" << "1000" << 40 << "" << QStringLiteral("deposit+1000=1000 deposit+15000=16000 fee-3000=13000");
    QTest::newRow("a refund before the deposit came")
        << "refund" << "12000" << 35 << QStringLiteral("אין מספיק כסף בפיקדון לתנועה הזאת (יתרה \u200E₪0).") << seeded;
    QTest::newRow("a court fee paid the day before the deposit")
        << "fee" << "100" << 31 << QStringLiteral("אין מספיק כסף בפיקדון לתנועה הזאת (יתרה \u200E₪0).") << seeded;
    QTest::newRow("a refund that leaves too little for the court fee")
        << "refund" << "13000" << 20 << QStringLiteral("אין מספיק כסף בפיקדון לתנועה הזאת (יתרה \u200E₪12,000).")
        << seeded;
}

TestTrustDaysWalk::Shown TestTrustDaysWalk::shown(CaseModel &page)
{
    Shown said;
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    settle();
    const int lists = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    if (!until([&] { return reg->book().has_value() && f->count("GET", "/api/cases") > lists && f->server.waitForIdle(); }))
        return said;
    settle();
    QStringList onPage;
    for (const CaseMove &mv : page.lcase()->moves)
        onPage.prepend(dayLine(mv.kind, mv.incoming(), mv.amount, mv.balance));
    said.onPage = onPage.join(u' ');
    QStringList inRegister;
    QStringList runs;
    Decimal running;
    for (const RegisterRow &r : reg->book()->rows) {
        if (r.caseId != DAYS_CASE)
            continue;
        const bool in = r.sign != 0 ? r.sign > 0 : r.kind == u"deposit";
        inRegister << dayLine(r.kind, in, r.amount, r.balance);
        running += in ? r.amount : Decimal() - r.amount;
        runs << dayLine(r.kind, in, r.amount, running);
    }
    said.inRegister = inRegister.join(u' ');
    said.running = runs.join(u' ');
    Decimal listed, registered;
    for (const LegalCase &row : list->page().value_or(CasesPage()).cases)
        if (row.id == DAYS_CASE)
            listed = row.trust;
    for (const TrustByCase &c : reg->book()->byCase)
        if (c.caseId == DAYS_CASE)
            registered = c.total;
    said.held = ModelTest::plainAmount(page.lcase()->trust) + u'/' + ModelTest::plainAmount(listed) + u'/'
                + ModelTest::plainAmount(registered);
    return said;
}

// The lawyer records on the case's trust sheet a movement that happened days ago:
// the case's page lists it among its movements by its day, the register the same,
// each with the balance the case held after it, and the balances run from nothing
// to what the page, the cases list and the register say the case holds, never
// below nothing on any day.
void TestTrustDaysWalk::movementTakesItsDay()
{
    QFETCH(QString, kind);
    QFETCH(QString, amount);
    QFETCH(int, daysBack);
    QFETCH(QString, refusal);
    QFETCH(QString, moves);
    useMemoryDefaults();
    app = readyDemoIn(*f, DAYS_LAW);
    QVERIFY(app);
    ModelPtr<CaseModel> page(new CaseModel(*app, DAYS_CASE));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));

    const bool deposit = kind == u"deposit";
    ModelPtr<TrustModel> sheet(new TrustModel(*app, *page->lcase(), deposit, QString()));
    if (!deposit)
        sheet->pickKind(kind);
    TrustForm form = sheet->form();
    form.amount = amount;
    form.date = israelToday().plusDays(-daysBack);
    form.party = QStringLiteral("משה כהן");
    sheet->setForm(form);
    std::optional<CaseReply> done;
    sheet->save([&](const CaseReply &r) { done = r; });
    QVERIFY(until([&] { return !sheet->busy(); }));
    if (refusal.isEmpty()) {
        QVERIFY2(done && done->lcase, qPrintable(sheet->error().value_or(QString())));
    } else {
        QVERIFY(!done);
        QCOMPARE(sheet->error(), std::optional<QString>(refusal));
    }
    if (done && done->lcase)
        page->apply(*done);

    // The case's page as the user sees it after the sheet, the register and the cases
    // list opened after it.
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    settle();
    const int lists = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    QVERIFY(until([&] { return reg->book().has_value() && f->count("GET", "/api/cases") > lists && f->server.waitForIdle(); }));
    settle();

    QStringList onPage;
    for (const CaseMove &mv : page->lcase()->moves)
        onPage.prepend(dayLine(mv.kind, mv.incoming(), mv.amount, mv.balance));
    QCOMPARE(onPage.join(u' '), moves);
    QStringList inRegister;
    Decimal running;
    QStringList runs;
    for (const RegisterRow &r : reg->book()->rows) {
        if (r.caseId != DAYS_CASE)
            continue;
        const bool in = r.sign != 0 ? r.sign > 0 : r.kind == u"deposit";
        inRegister << dayLine(r.kind, in, r.amount, r.balance);
        running += in ? r.amount : Decimal() - r.amount;
        runs << dayLine(r.kind, in, r.amount, running);
        QVERIFY2(!running.isNegative(), qPrintable(r.date));
    }
    QCOMPARE(inRegister.join(u' '), moves);
    QCOMPARE(runs.join(u' '), moves);

    Decimal listed, registered;
    for (const LegalCase &row : list->page().value_or(CasesPage()).cases)
        if (row.id == DAYS_CASE)
            listed = row.trust;
    for (const TrustByCase &c : reg->book()->byCase)
        if (c.caseId == DAYS_CASE)
            registered = c.total;
    const QString held = ModelTest::plainAmount(running);
    QCOMPARE(ModelTest::plainAmount(page->lcase()->trust) + u'/' + ModelTest::plainAmount(listed) + u'/' + ModelTest::plainAmount(registered),
             QStringLiteral("%1/%1/%1").arg(held));
    QCOMPARE(ModelTest::plainAmount(page->lcase()->trustBy.value(QStringLiteral("fees"))), held);
}

void TestTrustDaysWalk::deletedMovementTakesItsMoney_data()
{
    QTest::addColumn<QString>("deposited"); // a deposit of today made first, "" for none
    QTest::addColumn<QString>("deleted");   // "new": that deposit; else a seeded movement's id
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("moves"); // the case's movements after, oldest first
    QTest::addColumn<QString>("held");  // what the case holds after
    const QString seeded = QStringLiteral("deposit+15000=15000 fee-3000=12000");
    QTest::newRow("a deposit of today") << "2500" << "new" << QStringLiteral("התנועה נמחקה") << seeded << "12000";
    QTest::newRow("the court fee paid from the deposit")
        << "" << "m-2" << QStringLiteral("התנועה נמחקה") << QStringLiteral("deposit+15000=15000") << "15000";
    // Without it the court fee would have been paid from nothing, the deposit of today
    // made up for it or not.
    QTest::newRow("a deposit the court fee was paid from")
        << "3000" << "m-1" << QStringLiteral("אין מספיק כסף בפיקדון למחיקת התנועה (יתרה \u200E₪12,000).")
        << seeded + QStringLiteral(" deposit+3000=15000") << "15000";
    QTest::newRow("a deposit part of which went out")
        << "" << "m-1" << QStringLiteral("אין מספיק כסף בפיקדון למחיקת התנועה (יתרה \u200E₪12,000).") << seeded << "12000";
}

// A movement deleted from the case's client-money tab, as an office that keeps no
// purposes deletes one recorded by mistake: the money it moved goes with it from the
// case's balance and from the balance after each later movement, on the case's page,
// in the cases list and in the register alike; a deposit part of which already went
// out stays, refused with what the case holds.
void TestTrustDaysWalk::deletedMovementTakesItsMoney()
{
    QFETCH(QString, deposited);
    QFETCH(QString, deleted);
    QFETCH(QString, toast);
    QFETCH(QString, moves);
    QFETCH(QString, held);
    useMemoryDefaults();
    app = readyDemoIn(*f, DAYS_LAW);
    QVERIFY(app);
    QString moveId = deleted;
    if (!deposited.isEmpty()) {
        const CaseReply made = Async::waitFor(apiOf<CasesApi>(*app).caseTrust(
            DAYS_CASE, obj({{"kind", "deposit"}, {"amount", deposited}, {"movedOn", israelToday().toString()},
                            {"party", QStringLiteral("משה כהן")}, {"key", "walk-deposit"}})));
        QVERIFY(made.lcase && !made.lcase->moves.isEmpty());
        if (deleted == u"new")
            moveId = made.lcase->moves.first().id;
    }
    ModelPtr<CaseModel> page(new CaseModel(*app, DAYS_CASE));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value() && f->server.waitForIdle(); }));
    const auto move = std::find_if(page->lcase()->moves.cbegin(), page->lcase()->moves.cend(),
                                   [&](const CaseMove &mv) { return mv.id == moveId; });
    QVERIFY(move != page->lcase()->moves.cend());
    page->setDelMove(*move);
    page->deleteMove();
    QVERIFY(until([&] { return toastIs(*app, toast) && f->server.waitForIdle(); }));
    QVERIFY(until([&] { return !page->busy(); }));
    const Shown after = shown(*page);
    QCOMPARE(after.onPage, moves);
    QCOMPARE(after.inRegister, moves);
    QCOMPARE(after.running, moves);
    QCOMPARE(after.held, QStringLiteral("%1/%1/%1").arg(held));
}

void TestTrustDaysWalk::trustKeptWhileTheCaseHoldsMoney_data()
{
    QTest::addColumn<QString>("refunded"); // refunded to the client first, "" for nothing
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("tabs");  // the case page's tabs after
    QTest::addColumn<QString>("held");  // what the case holds after, page/list/register
    const QString withTrust = QStringLiteral("work costs trust case");
    QTest::newRow("the case holds its deposit")
        << "" << QStringLiteral("בתיק יש בפיקדון \u200E₪12,000: אפשר להפסיק לנהל בו פיקדון אחרי שהכסף יוחזר או יועבר.")
        << withTrust << "12000/12000/12000";
    QTest::newRow("the case holds part of it")
        << "11999.5" << QStringLiteral("בתיק יש בפיקדון \u200E₪0.50: אפשר להפסיק לנהל בו פיקדון אחרי שהכסף יוחזר או יועבר.")
        << withTrust << "0.5/0.5/0.5";
    QTest::newRow("all of it went back to the client")
        << "12000" << QStringLiteral("נשמר") << QStringLiteral("work costs case") << "0/0/0";
}

// The lawyer switches off client money on the case's details tab: while the case
// still holds money in trust the switch stays on, with the server's words, so the
// money stays where the lawyer can refund or transfer it (its tab, the cases list
// and the register agreeing on it); once all of it went out the tab goes.
void TestTrustDaysWalk::trustKeptWhileTheCaseHoldsMoney()
{
    QFETCH(QString, refunded);
    QFETCH(QString, toast);
    QFETCH(QString, tabs);
    QFETCH(QString, held);
    ModelPtr<CaseModel> page;
    openRefunded(refunded, page);
    if (QTest::currentTestFailed())
        return;
    page->setFlag(QStringLiteral("trustOn"), false);
    QVERIFY(until([&] { return toastIs(*app, toast) && !page->busy() && f->server.waitForIdle(); }));
    QStringList ids;
    for (const CaseTab &t : caseTabs(*page->lcase()))
        ids << t.id;
    QCOMPARE(ids.join(u' '), tabs);
    QCOMPARE(shown(*page).held, held);
}

void TestTrustDaysWalk::clientKeptWhileTheCaseHoldsMoney_data()
{
    QTest::addColumn<QString>("refunded"); // refunded to the client first, "" for nothing
    QTest::addColumn<QString>("error");    // the form's words, "" when it saves
    QTest::addColumn<QString>("client");   // the case's client after, on its page, in the list and the register
    QTest::newRow("the case holds its deposit")
        << "" << QStringLiteral("בתיק יש בפיקדון \u200E₪12,000 של משה כהן: אפשר להעביר את התיק ללקוח אחר אחרי שהכסף יוחזר או יועבר.")
        << QStringLiteral("משה כהן");
    QTest::newRow("all of it went back to the client") << "12000" << "" << QStringLiteral("דוד לוי");
}

// The lawyer moves a case to another client in the case form: while the case holds
// its client's money in trust the form is refused with the server's words, and the
// money stays its client's on the case's page, in the cases list and in the
// register (its deposit's papers name that client still); once all of it went back,
// the case moves.
void TestTrustDaysWalk::clientKeptWhileTheCaseHoldsMoney()
{
    QFETCH(QString, refunded);
    QFETCH(QString, error);
    QFETCH(QString, client);
    ModelPtr<CaseModel> page;
    openRefunded(refunded, page);
    if (QTest::currentTestFailed())
        return;
    AppStores::of(*app).cases().shared().setEdit(*page->lcase());
    ModelPtr<CaseFormModel> form(new CaseFormModel(*app, DAYS_CASE));
    form->load();
    QVERIFY(until([&] { return !form->clients().isEmpty() && !form->loading() && f->server.waitForIdle(); }));
    CaseInput x = form->input();
    QCOMPARE(x.clientId, QStringLiteral("c-law-case-1"));
    x.clientId = QStringLiteral("c-law-case-6");
    form->setInput(x);
    QSignalSpy saved(form.get(), &CaseFormModel::saved);
    form->save();
    QVERIFY(until([&] { return (saved.count() == 1 || form->error()) && !form->busy() && f->server.waitForIdle(); }));
    QCOMPARE(form->error().value_or(QString()), error);
    settle();
    page->load();
    QVERIFY(until([&] { return f->server.waitForIdle() && page->lcase(); }));
    settle();
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    const int lists = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    QVERIFY(until([&] { return reg->book().has_value() && f->count("GET", "/api/cases") > lists && f->server.waitForIdle(); }));
    settle();
    QStringList named{page->lcase()->clientName};
    for (const LegalCase &row : list->page().value_or(CasesPage()).cases)
        if (row.id == DAYS_CASE)
            named << row.clientName;
    for (const TrustByCase &c : reg->book()->byCase)
        if (c.caseId == DAYS_CASE)
            named << c.clientName;
    QCOMPARE(named.join(u'/'), QStringLiteral("%1/%1/%1").arg(client));
}

PELVO_TEST_MAIN(TestTrustDaysWalk)
#include "tst_demowalk_trustdays.moc"
