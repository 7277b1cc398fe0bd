// The payroll pages' server work over real sockets against the demo: the months
// list, a summary read into an edit, payslips for an edit and for a saved month
// (and for an edit closed meanwhile), the delayed check on the fake clock with an
// outdated answer dropped, saving with both refusals confirmed, form 102, deleting
// a month and removing a file.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"

#include "Core/FakeClock.h"
#include "Core/ui/payroll/PayrollRules.h"
#include "Core/ui/payroll/PayrollStore.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoPayroll.h"

#include <QObject>
#include <QTest>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// A write whose answer is lost runs twice: once the server made it (its answer dropped
// on the way back), once it did not (the connection closed unanswered).
void lostRows()
{
    QTest::addColumn<bool>("made");
    QTest::newRow("made") << true;
    QTest::newRow("not made") << false;
}

void lose(bool made, Fixture &through, CutRelay &relay, const char *method, const QByteArray &path)
{
    if (made)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        through.server.queue(method, path, {ScriptedReply::closeConnection()});
}

} // namespace

class TestPayrollWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listAndSummary();
    void payslips();
    void delayedCheck();
    void saveWithRefusals();
    void form102AndFiles();
    void failures();
    void payslipsAttachLost_data();
    void payslipsAttachLost();
    void saveLost_data();
    void saveLost();
    void replaceLost_data();
    void replaceLost();
    void monthWritesLost_data();
    void monthWritesLost();

private:
    PayrollStore &store() { return AppStores::of(*app).feature<PayrollStore>(); }
    void readSummary();
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
};

void TestPayrollWork::init()
{
    useMemoryDefaults();
    f = std::make_unique<Fixture>();
    app = readyDemo(*f);
    QVERIFY(app);
}

void TestPayrollWork::cleanup()
{
    QVERIFY(f->server.waitForIdle());
    f.reset();
}

void TestPayrollWork::readSummary()
{
    std::optional<QString> month;
    store().uploadSummary(QByteArray("%PDF-1.4 summary"), QStringLiteral("סיכום.pdf"), [&](QString m) { month = m; });
    QCOMPARE(toastText(*app), QStringLiteral("קוראים את הדוח…"));
    QVERIFY(until([&] { return month.has_value(); }));
    QVERIFY(store().edit());
    QCOMPARE(store().edit()->month, *month);
}

void TestPayrollWork::listAndSummary()
{
    store().loadList({});
    QVERIFY(until([&] { return store().list().has_value(); }));
    QCOMPARE(store().list()->size(), 12);
    const QString latest = store().list()->first().month;
    readSummary();
    const PayrollEdit &e = *store().edit();
    QCOMPARE(toastText(*app), QStringLiteral("הדוח נקרא. בודקים את הסכומים ושומרים."));
    QVERIFY(e.month > latest);
    QCOMPARE(e.amounts.size(), PayrollFields::KEYS().size());
    QCOMPARE(e.unsure, QStringList{QStringLiteral("employerOther")});
    QCOMPARE(e.uploads.size(), 1);
    QCOMPARE(e.uploads.first().kind, QStringLiteral("summary"));
    QVERIFY(!e.monthLocked && e.remind);
    const auto body = f->server.requestsTo("POST", "/api/payroll/uploads").last().json();
    QCOMPARE(QByteArray::fromBase64(body.value("file").toString().toLatin1()), QByteArray("%PDF-1.4 summary"));
    QCOMPARE(body.keys().size(), 3);
    QVERIFY(body.value("read").toBool());
}

void TestPayrollWork::payslips()
{
    readSummary();
    const QString key = store().edit()->key;
    store().uploadPayslips(QByteArray("%PDF slips"), QStringLiteral("תלושים.pdf"), key, QString());
    QCOMPARE(toastText(*app), QStringLiteral("מעלים…"));
    QVERIFY(until([&] { return store().edit()->uploads.size() == 2; }));
    QCOMPARE(store().edit()->uploads.last().kind, QStringLiteral("payslips"));
    QCOMPARE(toastText(*app), QStringLiteral("התלושים יצורפו בשמירה"));
    QVERIFY(!f->server.requestsTo("POST", "/api/payroll/uploads").last().json().value("read").toBool());
    // The form was replaced while they were on their way: nothing is kept.
    store().uploadPayslips(QByteArray("%PDF slips"), QStringLiteral("תלושים.pdf"), key, QString());
    store().editSaved(); // no saved month: nothing
    PayrollEdit other = *store().edit();
    other.key = PayrollRules::newKey();
    store().setEdit(other);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הטופס נסגר לפני שההעלאה נגמרה. מעלים את התלושים שוב.")); }));
    QCOMPARE(store().edit()->uploads.size(), 2);
    // To a saved month they are attached at once, and the list is read again.
    store().loadList({});
    QVERIFY(until([&] { return store().list().has_value(); }));
    store().setEdit(std::nullopt);
    const PayrollMonth last = store().list()->first();
    store().setMonth(last);
    store().uploadPayslips(QByteArray("%PDF more"), QStringLiteral("more.pdf"), QString(), last.month);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("התלושים צורפו")); }));
    QCOMPARE(store().month()->files.size(), last.files.size() + 1);
    QVERIFY(!store().list());
}

void TestPayrollWork::delayedCheck()
{
    readSummary();
    FakeClock clock;
    const int before = f->count("POST", "/api/payroll/check");
    store().setAmount(QStringLiteral("gross"), QStringLiteral("1000"));
    clock.advance(300ms);
    store().setAmount(QStringLiteral("netPaid"), QStringLiteral("2000")); // net above gross
    clock.advance(449ms);
    QCOMPARE(f->count("POST", "/api/payroll/check"), before); // still within the pause
    clock.advance(2ms);
    QVERIFY(until([&] { return f->count("POST", "/api/payroll/check") == before + 1; }));
    QVERIFY(until([&] {
        return std::any_of(store().edit()->checks.cbegin(), store().edit()->checks.cend(),
                           [](const PayrollCheck &c) { return c.field == u"netPaid"; });
    }));
    // A malformed amount sends nothing.
    store().setAmount(QStringLiteral("gross"), QStringLiteral("1.234"));
    clock.advance(500ms);
    settle();
    QCOMPARE(f->count("POST", "/api/payroll/check"), before + 1);
    // An answer for a form since replaced is dropped.
    f->server.on("POST", "/api/payroll/check",
                 ScriptedReply::json(200, QByteArray(R"({"checks":[{"field":"gross","text":"stale"}],"existing":true})")).after(200));
    store().setAmount(QStringLiteral("gross"), QStringLiteral("1000"));
    clock.advance(451ms);
    QVERIFY(until([&] { return f->count("POST", "/api/payroll/check") == before + 2; }));
    PayrollEdit other = *store().edit();
    other.key = PayrollRules::newKey();
    other.checks.clear();
    store().setEdit(other);
    QVERIFY(f->server.waitForIdle());
    settle();
    QVERIFY(store().edit()->checks.isEmpty());
    QVERIFY(!store().edit()->existing);
}

void TestPayrollWork::saveWithRefusals()
{
    readSummary();
    PayrollEdit e = *store().edit();
    // Saving a recorded month with another employer's report: both refusals in turn.
    e.month = store().list() ? store().list()->first().month : e.month;
    store().loadList({});
    QVERIFY(until([&] { return store().list().has_value(); }));
    e.month = store().list()->first().month;
    e.employerTaxId = QString::fromLatin1(DemoPayroll::OTHER_TAX_ID);
    e.amounts.insert(QStringLiteral("employerOther"), QStringLiteral("0"));
    store().setEdit(e);
    QList<PayrollStore::Refused> asked;
    std::function<void(PayrollStore::Refused)> confirm = [&](PayrollStore::Refused r) {
        asked.append(r);
        store().save(r.replace, r.otherBusiness, confirm);
    };
    store().save(false, false, confirm);
    QVERIFY(store().saving());
    QVERIFY(until([&] { return !store().edit(); }));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].button, QStringLiteral("החלפה"));
    QVERIFY(asked[0].replace && !asked[0].otherBusiness);
    QVERIFY(asked[1].replace && asked[1].otherBusiness);
    QCOMPARE(asked[1].button, QString());
    const auto puts = f->server.requestsTo("PUT", "/api/payroll/*");
    QCOMPARE(puts.size(), 3);
    QVERIFY(puts.last().json().value("replace").toBool() && puts.last().json().value("otherBusiness").toBool());
    QCOMPARE(store().month()->month, e.month);
    QVERIFY(!store().list());
    QVERIFY(!store().saving());
    QCOMPARE(toastText(*app), u"השכר של " + PayrollRules::monthName(e.month) + u" נשמר ונרשם בהוצאות");

    // A save stopped before the request marks what is missing.
    readSummary();
    store().setAmount(QStringLiteral("gross"), QString());
    store().save(false, false, {});
    // The unsure amount the reading left empty is missing too, in the needed order.
    QCOMPARE(store().edit()->miss, (QStringList{QStringLiteral("gross"), QStringLiteral("employerOther")}));
    QVERIFY(!store().saving());
    store().setAmount(QStringLiteral("gross"), QStringLiteral("5"));
    QCOMPARE(store().edit()->miss, QStringList{QStringLiteral("employerOther")});
}

void TestPayrollWork::form102AndFiles()
{
    store().loadList({});
    QVERIFY(until([&] { return store().list().has_value(); }));
    const PayrollMonth m = store().list()->first(); // not paid yet
    QVERIFY(m.paid102At.isEmpty());
    store().setMonth(m);
    store().set102(true, std::nullopt);
    QVERIFY(until([&] { return !store().month()->paid102At.isEmpty(); }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/payroll/*").last().body, QByteArray(R"({"paid":true})"));
    QVERIFY(!store().list());
    store().set102(std::nullopt, !m.remind102);
    QVERIFY(until([&] { return store().month()->remind102 != m.remind102; }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/payroll/*").last().body,
             m.remind102 ? QByteArray(R"({"remind":false})") : QByteArray(R"({"remind":true})"));
    // A file downloads; removed, it answers with the month; gone, the download says so.
    const PayrollFile file = store().month()->files.first();
    std::optional<QByteArray> got;
    store().download(file.id, [&](QByteArray b) { got = b; });
    QVERIFY(until([&] { return got.has_value(); }));
    QVERIFY(got->startsWith("%PDF"));
    store().removeSaved(file.id, m.month);
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקובץ הוסר מהחודש")); }));
    QCOMPARE(store().month()->files.size(), m.files.size() - 1);
    got.reset();
    store().download(file.id, [&](QByteArray b) { got = b; });
    QVERIFY(until([&] { return toastIs(*app, QStringLiteral("הקובץ לא נמצא")); }));
    QVERIFY(!got);
    // Deleting the month.
    bool gone = false;
    store().deleteMonth(m.month, [&] { gone = true; });
    QVERIFY(until([&] { return gone; }));
    QVERIFY(!store().month());
    QCOMPARE(toastText(*app), QStringLiteral("השכר של החודש נמחק"));
    std::optional<QString> error;
    bool back = false;
    store().loadMonth(m.month, [&] { back = true; }, [&](QString e) { error = e; });
    QVERIFY(until([&] { return back; }));
    QVERIFY(!error);
}

void TestPayrollWork::failures()
{
    f->server.on("GET", "/api/payroll", ScriptedReply::error(500, QStringLiteral("boom"), QStringLiteral("השרת לא זמין")));
    std::optional<QString> error;
    store().loadList([&](QString e) { error = e; });
    QVERIFY(until([&] { return error.has_value(); }));
    QCOMPARE(*error, QStringLiteral("השרת לא זמין"));
    f->server.on("POST", "/api/payroll/uploads", ScriptedReply::closeConnection());
    bool done = false;
    store().uploadSummary(QByteArray("%PDF"), QStringLiteral("a.pdf"), [&](QString) { done = true; });
    QVERIFY(until([&] { return toastText(*app) != u"קוראים את הדוח…"; }));
    QVERIFY(!done);
    QVERIFY(!store().edit());
    f->server.on("PUT", "/api/payroll/*", ScriptedReply::error(422, QStringLiteral("bad"), QString()));
    PayrollEdit e;
    e.month = QStringLiteral("2030-01");
    for (const QString &k : PayrollFields::NEED())
        e.amounts.insert(k, QStringLiteral("1"));
    e.key = PayrollRules::newKey();
    store().setEdit(e);
    store().save(false, false, {});
    QVERIFY(until([&] { return !store().saving(); }));
    QCOMPARE(toastText(*app), QStringLiteral("לא נשמר. אפשר לנסות שוב."));
    QVERIFY(store().edit());
}

// Payslips attached to a saved month while the attach's answer is lost, after the
// server attached them (the relay drops the answer) or before: the month shown is
// read again, so it holds the file exactly when the server does; the same file
// sent again is attached once.
void TestPayrollWork::payslipsAttachLost_data()
{
    lostRows();
}

void TestPayrollWork::payslipsAttachLost()
{
    QFETCH(bool, made);
    Fixture through;
    CutRelay relay;
    AppModel *lost = readyDemoThrough(through, relay);
    QVERIFY(lost);
    PayrollStore &payroll = AppStores::of(*lost).feature<PayrollStore>();
    payroll.loadList({});
    QVERIFY(until([&] { return payroll.list().has_value(); }));
    const PayrollMonth last = payroll.list()->first();
    payroll.setMonth(last);
    const QByteArray path = "/api/payroll/" + last.month.toUtf8() + "/files";
    lose(made, through, relay, "POST", path);
    payroll.uploadPayslips(QByteArray("%PDF more"), QStringLiteral("more.pdf"), QString(), last.month);
    QVERIFY(until([&] { return toastText(*lost).startsWith(QStringLiteral("ייתכן שהפעולה נרשמה")); }));
    QVERIFY(through.server.waitForIdle());
    QVERIFY(settle());
    QCOMPARE(payroll.month()->files.size(), last.files.size() + (made ? 1 : 0));
    QVERIFY(!payroll.list());
    // The user sends the file again: it is attached once.
    payroll.uploadPayslips(QByteArray("%PDF more"), QStringLiteral("more.pdf"), QString(), last.month);
    QVERIFY(until([&] { return toastIs(*lost, QStringLiteral("התלושים צורפו")); }));
    QCOMPARE(payroll.month()->files.size(), last.files.size() + 1);
    QCOMPARE(through.server.madeBy("POST", path), 1);
    QVERIFY(through.server.waitForIdle());
}

void TestPayrollWork::saveLost_data()
{
    lostRows();
}

// A month's summary saved while the answer is lost: the month is read to learn
// whether it was recorded. Recorded, the save ends as a saved one (no second
// press, which the server would refuse as a month already recorded); not
// recorded, the form stays and a second press records it once.
void TestPayrollWork::saveLost()
{
    QFETCH(bool, made);
    Fixture through;
    CutRelay relay;
    AppModel *lost = readyDemoThrough(through, relay);
    QVERIFY(lost);
    PayrollStore &payroll = AppStores::of(*lost).feature<PayrollStore>();
    std::optional<QString> month;
    payroll.uploadSummary(QByteArray("%PDF-1.4 summary"), QStringLiteral("סיכום.pdf"), [&](QString m) { month = m; });
    QVERIFY(until([&] { return month.has_value() && payroll.edit() && through.server.waitForIdle(); }));
    // The amount the reading was unsure of, given.
    payroll.setAmount(QStringLiteral("employerOther"), QStringLiteral("0"));
    const QByteArray path = "/api/payroll/" + month->toUtf8();
    lose(made, through, relay, "PUT", path);
    QList<PayrollStore::Refused> asked;
    payroll.save(false, false, [&](PayrollStore::Refused r) { asked.append(r); });
    QVERIFY(until([&] { return !payroll.saving() && through.server.waitForIdle(); }));
    QVERIFY(settle());
    QCOMPARE(through.server.requestsTo("PUT", path).size(), 1);
    const QString saved = u"השכר של " + PayrollRules::monthName(*month) + u" נשמר ונרשם בהוצאות";
    if (made) {
        QVERIFY(!payroll.edit());
        QVERIFY(payroll.month() && payroll.month()->month == *month);
        QCOMPARE(toastText(*lost), saved);
        return;
    }
    QVERIFY(payroll.edit());
    QCOMPARE(toastText(*lost), QStringLiteral("לא נשמר. אפשר לנסות שוב."));
    payroll.save(false, false, [&](PayrollStore::Refused r) { asked.append(r); });
    QVERIFY(until([&] { return !payroll.saving() && !payroll.edit() && through.server.waitForIdle(); }));
    QVERIFY(asked.isEmpty());
    QCOMPARE(through.server.requestsTo("PUT", path).size(), 2);
    QCOMPARE(toastText(*lost), saved);
}

void TestPayrollWork::replaceLost_data()
{
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("asked"); // replaced at the refusal's question, else edited from the month's page
    QTest::newRow("edited, made") << true << false;
    QTest::newRow("edited, not made") << false << false;
    QTest::newRow("asked, made") << true << true;
    QTest::newRow("asked, not made") << false << true;
}

// A recorded month replaced while the answer is lost: the month read again tells
// whether it holds the amounts sent. It does: the edit ends as saved. It still
// holds the old ones: the user is told it was not saved, the edit keeps what was
// typed, and a second press replaces the month once.
void TestPayrollWork::replaceLost()
{
    QFETCH(bool, made);
    QFETCH(bool, asked);
    Fixture through;
    CutRelay relay;
    AppModel *lost = readyDemoThrough(through, relay);
    QVERIFY(lost);
    PayrollStore &payroll = AppStores::of(*lost).feature<PayrollStore>();
    payroll.loadList({});
    QVERIFY(until([&] { return payroll.list().has_value(); }));
    const PayrollMonth old = payroll.list()->first();
    const QByteArray path = "/api/payroll/" + old.month.toUtf8();
    const QString gross = QStringLiteral("98765.40");
    QVERIFY(old.amounts.value(QStringLiteral("gross")) != QStringLiteral("98765.4"));
    std::function<void(PayrollStore::Refused)> confirm = [&](PayrollStore::Refused r) {
        lose(made, through, relay, "PUT", path);
        payroll.save(r.replace, r.otherBusiness, confirm);
    };
    if (asked) {
        std::optional<QString> month;
        payroll.uploadSummary(QByteArray("%PDF-1.4 summary"), QStringLiteral("סיכום.pdf"), [&](QString m) { month = m; });
        QVERIFY(until([&] { return month.has_value() && payroll.edit() && through.server.waitForIdle(); }));
        PayrollEdit e = *payroll.edit();
        e.month = old.month;
        e.employerTaxId = old.employerTaxId;
        payroll.setEdit(e);
        payroll.setAmount(QStringLiteral("employerOther"), QStringLiteral("0"));
    } else {
        payroll.setMonth(old);
        payroll.editSaved();
        lose(made, through, relay, "PUT", path);
    }
    payroll.setAmount(QStringLiteral("gross"), gross);
    const qsizetype before = through.server.requestsTo("PUT", path).size();
    payroll.save(false, false, asked ? confirm : std::function<void(PayrollStore::Refused)>());
    QVERIFY(until([&] { return !payroll.saving() && through.server.waitForIdle(); }));
    QVERIFY(settle());
    QCOMPARE(through.server.requestsTo("PUT", path).size(), before + (asked ? 2 : 1));
    const QString saved = u"השכר של " + PayrollRules::monthName(old.month) + u" נשמר ונרשם בהוצאות";
    if (made) {
        QVERIFY(!payroll.edit());
        QVERIFY(payroll.month() && payroll.month()->month == old.month);
        QCOMPARE(payroll.month()->amounts.value(QStringLiteral("gross")), QStringLiteral("98765.4"));
        QCOMPARE(toastText(*lost), saved);
        return;
    }
    QVERIFY(payroll.edit());
    QCOMPARE(payroll.edit()->amounts.value(QStringLiteral("gross")), gross);
    QCOMPARE(toastText(*lost), QStringLiteral("לא נשמר. אפשר לנסות שוב."));
    const qsizetype sent = through.server.requestsTo("PUT", path).size();
    payroll.save(asked, false, {});
    QVERIFY(until([&] { return !payroll.saving() && !payroll.edit() && through.server.waitForIdle(); }));
    QCOMPARE(through.server.requestsTo("PUT", path).size(), sent + 1);
    QCOMPARE(payroll.month()->amounts.value(QStringLiteral("gross")), QStringLiteral("98765.4"));
    QCOMPARE(toastText(*lost), saved);
}

void TestPayrollWork::monthWritesLost_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("made");
    for (const char *write : {"delete", "102", "file"}) {
        QTest::addRow("%s, made", write) << QString::fromLatin1(write) << true;
        QTest::addRow("%s, not made", write) << QString::fromLatin1(write) << false;
    }
}

// A saved month's delete, its form 102 marked paid, and a file removed from it,
// each while the answer is lost: the month is read again, and the page shows what
// the server holds. Made, it ends as done; not made, it says so and shows the month
// as it still is, for another press.
void TestPayrollWork::monthWritesLost()
{
    QFETCH(QString, write);
    QFETCH(bool, made);
    Fixture through;
    CutRelay relay;
    AppModel *lost = readyDemoThrough(through, relay);
    QVERIFY(lost);
    PayrollStore &payroll = AppStores::of(*lost).feature<PayrollStore>();
    payroll.loadList({});
    QVERIFY(until([&] { return payroll.list().has_value(); }));
    const PayrollMonth m = payroll.list()->first();
    QVERIFY(m.paid102At.isEmpty() && !m.files.isEmpty());
    payroll.setMonth(m);
    const QByteArray monthPath = "/api/payroll/" + m.month.toUtf8();
    bool gone = false;
    const QString fileId = m.files.first().id;
    if (write == u"delete") {
        lose(made, through, relay, "DELETE", monthPath);
        payroll.deleteMonth(m.month, [&] { gone = true; });
    } else if (write == u"102") {
        lose(made, through, relay, "PUT", monthPath + "/102");
        payroll.set102(true, std::nullopt);
    } else {
        lose(made, through, relay, "DELETE", "/api/payroll/files/" + fileId.toUtf8());
        payroll.removeSaved(fileId, m.month);
    }
    // The month is read again after the loss.
    QVERIFY(until([&] { return !through.server.requestsTo("GET", monthPath).isEmpty() && through.server.waitForIdle(); }));
    QVERIFY(settle());
    QVERIFY(through.server.waitForIdle());
    const QString notDone = write == u"delete" ? QStringLiteral("לא נמחק. אפשר לנסות שוב.")
                            : write == u"102"  ? QStringLiteral("לא נשמר. אפשר לנסות שוב.")
                                               : QStringLiteral("לא הוסר. אפשר לנסות שוב.");
    if (write == u"delete") {
        QCOMPARE(gone, made);
        QCOMPARE(payroll.month().has_value(), !made);
        QCOMPARE(toastText(*lost), made ? QStringLiteral("השכר של החודש נמחק") : notDone);
    } else if (write == u"102") {
        QVERIFY(payroll.month());
        QCOMPARE(payroll.month()->paid102At.isEmpty(), !made);
        if (!made)
            QCOMPARE(toastText(*lost), notDone);
    } else {
        QVERIFY(payroll.month());
        const bool held = std::any_of(payroll.month()->files.cbegin(), payroll.month()->files.cend(),
                                      [&](const PayrollFile &f) { return f.id == fileId; });
        QCOMPARE(held, !made);
        QCOMPARE(toastText(*lost), made ? QStringLiteral("הקובץ הוסר מהחודש") : notDone);
    }
}

PELVO_TEST_GUILESS_MAIN(TestPayrollWork)
#include "tst_payrollwork.moc"
