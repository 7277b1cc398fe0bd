// The business's details and the bookkeeping settings saved, the VAT period lock
// opened, a user and the accountant invited, from their pages, and the VAT period locked from its
// report, while the answer is lost, walked over the page against the demo business on real
// sockets. The answer is lost after the server took the write (the relay drops it,
// or a gateway answers 502 or 504) or before it did (the connection closed
// unanswered). The page says on itself that the outcome is not known and reads the
// server's record again: taken, it says so and shows what the server holds; not
// taken, it keeps what was typed and says it was not saved, and a second press
// sends it once more, once.

#include "Core/data/UserMessage.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/reports/ReportSheetModel.h"
#include "Core/ui/reports/ReportsLogic.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/settings/AcctSettingsModel.h"
#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Core/ui/settings/UsersModel.h"
#include "Core/ui/accountant/AccountantMineModel.h"
#include "Core/data/records/Accountant.h"
#include "Core/data/api/AccountantApi.h"
#include "Core/data/api/AccountantMineRead.h"
#include "Core/data/api/MembersApi.h"
#include "Core/data/records/Members.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/MReports.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Settings/MAcctSettings.h"
#include "Desktop/Settings/MBusinessSettings.h"
#include "Desktop/Settings/MUsers.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "desktop/AppTestSupport.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QLineEdit>
#include <QTest>

using namespace AppTest;
using SettingsTest::clickCentre;

namespace {

const QByteArray SETTINGS = "/api/report-settings";
const QByteArray LOCK = "/api/reports/vat/lock";
const QString NOT_SAVED = QStringLiteral("לא נשמר. אפשר לנסות שוב.");

enum class Loss {
    afterMade,      // the server took the write, its answer dropped on the way back
    afterMade502,   // taken, and a gateway answered 502 in its place
    afterMade504,   // taken, and a gateway answered 504 in its place
    beforeMade,     // the connection closed before the server took it
};

struct AcctPage : SettingsTest::PageHost<MAcctSettings>
{
    explicit AcctPage(AppModel &m)
        : PageHost(m, {1100, 1500})
    {
    }
    template<class T>
    T *named(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }
    QString errorLine() const
    {
        const MText *line = named<MText>("acctError");
        return line ? line->text() : QString();
    }
};

void lose(Loss loss, Fixture &f, CutRelay &relay, const char *method, const QByteArray &path)
{
    switch (loss) {
    case Loss::afterMade:
        relay.cutNextWrite(CutRelay::Cut::reset, path);
        break;
    case Loss::afterMade502:
        relay.cutNextWrite(CutRelay::Cut::badGateway, path);
        break;
    case Loss::afterMade504:
        relay.cutNextWrite(CutRelay::Cut::gatewayTimeout, path);
        break;
    case Loss::beforeMade:
        f.server.queue(method, path, {ScriptedReply::closeConnection()});
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Loss)

namespace {

// Each walk runs once for every way its answer is lost that it names.
void lossRows(std::initializer_list<std::pair<const char *, Loss>> rows)
{
    QTest::addColumn<Loss>("loss");
    for (const auto &[name, loss] : rows)
        QTest::newRow(name) << loss;
}

// Presses, waits until the page has settled and the server is idle, and answers how
// many times the write has reached the server; -1 when it never settled.
template<class Press, class Busy>
qsizetype writesAfter(Fixture &f, Press press, Busy busy, const char *method, const QByteArray &path)
{
    press();
    if (!until([&] { return !busy() && f.server.waitForIdle(); }))
        return -1;
    return f.server.requestsTo(method, path).size();
}

} // namespace

class TestSettingsLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { MConfirm::hook() = nullptr; }
    void savedAfterALostAnswer_data();
    void savedAfterALostAnswer();
    void unlockedAfterALostAnswer_data();
    void unlockedAfterALostAnswer();
    void lockedAfterALostAnswer_data();
    void lockedAfterALostAnswer();
    void detailsSavedAfterALostAnswer_data();
    void detailsSavedAfterALostAnswer();
    void invitedAfterALostAnswer_data();
    void invitedAfterALostAnswer();
    void accountantInvitedAfterALostAnswer_data();
    void accountantInvitedAfterALostAnswer();
};

void TestSettingsLostWalk::savedAfterALostAnswer_data()
{
    lossRows({
        {"taken", Loss::afterMade},
        {"taken, 502", Loss::afterMade502},
        {"taken, 504", Loss::afterMade504},
        {"not taken", Loss::beforeMade},
    });
}

void TestSettingsLostWalk::savedAfterALostAnswer()
{
    QFETCH(Loss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    AcctPage w(*app);
    QVERIFY(until([&] { return w.page->model().settings().has_value(); }));
    QVERIFY(f.server.waitForIdle());
    const QString typed = QStringLiteral("8.25");
    QVERIFY(w.named<MFloatField>("advTax")->text() != typed);
    SettingsTest::typeLine(w.named<MFloatField>("advTax")->edit(), typed);

    lose(loss, f, relay, "PUT", SETTINGS);
    const int reads = f.server.requestsTo("GET", SETTINGS).size();
    const auto press = [&] {
        return writesAfter(
            f, [&] { clickCentre(w.named<MBtn>("acctSave")); }, [&] { return w.page->model().busy(); }, "PUT", SETTINGS);
    };
    QCOMPARE(press(), 1);
    // The server's record is read again to learn what became of the save.
    QVERIFY(f.server.requestsTo("GET", SETTINGS).size() > reads);
    const ReportSettings held = Async::waitFor(apiOf<ReportsApi>(*app).reportSettings());
    QCOMPARE(w.named<MFloatField>("advTax")->text(), typed);
    if (loss != Loss::beforeMade) {
        QCOMPARE(held.advanceTaxRate.normalized().toString(), typed);
        QCOMPARE(w.errorLine(), QString());
        QCOMPARE(ModelTest::toastText(*app), QStringLiteral("ההגדרות נשמרו"));
        return;
    }
    // Not taken: said where the user is, what was typed kept; pressed again, once.
    QVERIFY(held.advanceTaxRate.normalized().toString() != typed);
    QCOMPARE(w.errorLine(), NOT_SAVED);
    QCOMPARE(press(), 2);
    QCOMPARE(w.errorLine(), QString());
    QCOMPARE(ModelTest::toastText(*app), QStringLiteral("ההגדרות נשמרו"));
    const ReportSettings after = Async::waitFor(apiOf<ReportsApi>(*app).reportSettings());
    QCOMPARE(after.advanceTaxRate.normalized().toString(), typed);
}

void TestSettingsLostWalk::unlockedAfterALostAnswer_data()
{
    lossRows({
        {"opened", Loss::afterMade},
        {"opened, 504", Loss::afterMade504},
        {"not opened", Loss::beforeMade},
    });
}

void TestSettingsLostWalk::unlockedAfterALostAnswer()
{
    QFETCH(Loss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    AcctPage w(*app);
    QVERIFY(until([&] { return w.page->model().settings().has_value(); }));
    QVERIFY(f.server.waitForIdle());
    QVERIFY(w.named<QWidget>("lockedUntil"));
    MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return true; };

    lose(loss, f, relay, "DELETE", LOCK);
    const auto press = [&] {
        return writesAfter(
            f, [&] { clickCentre(w.named<MBtn>("unlock")); }, [&] { return w.page->model().unlocking(); }, "DELETE", LOCK);
    };
    QCOMPARE(press(), 1);
    const ReportSettings held = Async::waitFor(apiOf<ReportsApi>(*app).reportSettings());
    if (loss != Loss::beforeMade) {
        // Opened on the server: the page no longer shows the books locked.
        QVERIFY(held.booksLockedUntil.isEmpty());
        QVERIFY(!w.named<QWidget>("lockedUntil"));
        QCOMPARE(w.errorLine(), QString());
        QCOMPARE(ModelTest::toastText(*app), QStringLiteral("הנעילה נפתחה"));
        return;
    }
    // Still locked: the page says so where the user is and offers it again.
    QVERIFY(!held.booksLockedUntil.isEmpty());
    QVERIFY(w.named<QWidget>("lockedUntil"));
    QCOMPARE(w.errorLine(), GENERIC_FAILURE);
    QCOMPARE(press(), 2);
    QVERIFY(!w.named<QWidget>("lockedUntil"));
    QCOMPARE(w.errorLine(), QString());
}

void TestSettingsLostWalk::lockedAfterALostAnswer_data()
{
    lossRows({
        {"locked", Loss::afterMade},
        {"locked, 502", Loss::afterMade502},
        {"not locked", Loss::beforeMade},
    });
}

// The period is marked reported from the VAT report: the report shows what the
// server holds, and the lock offered again when it was not made.
void TestSettingsLostWalk::lockedAfterALostAnswer()
{
    QFETCH(Loss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    MRouter router;
    router.go(MScreen::reports());
    MReports hub(*app, router, MScreen::reports());
    hub.resize(1200, 1000);
    hub.show();
    hub.openRow(QStringLiteral("vat"));
    MReportSheet *sheet = hub.sheet();
    QVERIFY(sheet);
    const auto lockButton = [sheet] { return sheet->findChild<MGreyButton *>(QStringLiteral("rpLock")); };
    QVERIFY(until([&] { return lockButton() != nullptr && f.server.waitForIdle(); }));
    MConfirm::hook() = [](QWidget *, const QString &, const QString &) { return true; };

    lose(loss, f, relay, "POST", LOCK);
    const auto press = [&] {
        return writesAfter(
            f, [&] { lockButton()->click(); }, [&] { return sheet->model().locking(); }, "POST", LOCK);
    };
    QCOMPARE(press(), 1);
    const ReportSettings held = Async::waitFor(apiOf<ReportsApi>(*app).reportSettings());
    if (loss != Loss::beforeMade) {
        QVERIFY(held.booksLockedUntil >= sheet->model().to());
        QCOMPARE(sheet->model().vatLock().kind, ReportVatLock::Kind::locked);
        QCOMPARE(ModelTest::toastText(*app), rpLockToast(held.booksLockedUntil));
        return;
    }
    QVERIFY(held.booksLockedUntil < sheet->model().from());
    QCOMPARE(sheet->model().vatLock().kind, ReportVatLock::Kind::ready);
    QCOMPARE(ModelTest::toastText(*app), GENERIC_FAILURE);
    QVERIFY(until([&] { return lockButton() != nullptr; }));
    QCOMPARE(press(), 2);
    QCOMPARE(sheet->model().vatLock().kind, ReportVatLock::Kind::locked);
}

void TestSettingsLostWalk::detailsSavedAfterALostAnswer_data()
{
    lossRows({
        {"taken", Loss::afterMade},
        {"taken, 502", Loss::afterMade502},
        {"not taken", Loss::beforeMade},
    });
}

void TestSettingsLostWalk::detailsSavedAfterALostAnswer()
{
    QFETCH(Loss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    SettingsTest::PageHost<MBusinessSettings> w(*app, {1100, 1300});
    const auto field = [&](const char *name) { return w.window->findChild<MFloatField *>(QLatin1String(name)); };
    const auto saveError = [&] {
        auto *line = w.window->findChild<MText *>(QStringLiteral("bizSaveError"));
        return line ? line->text() : QString();
    };
    QVERIFY(until([&] { return field("trade") && !field("trade")->text().isEmpty(); }));
    QVERIFY(f.server.waitForIdle());
    const QString typed = QStringLiteral("סטודיו הדגמה החדש");
    SettingsTest::typeLine(field("trade")->edit(), typed);

    lose(loss, f, relay, "PUT", "/api/business");
    const auto press = [&] {
        return writesAfter(
            f, [&] { clickCentre(w.window->findChild<MBtn *>(QStringLiteral("bizSave"))); },
            [&] { return w.page->model().busy(); }, "PUT", "/api/business");
    };
    QCOMPARE(press(), 1);
    QCOMPARE(field("trade")->text(), typed);
    if (loss != Loss::beforeMade) {
        // Read again: the details the server holds, said saved.
        QCOMPARE(BusinessStore::of(*app).business()->tradeName, typed);
        QCOMPARE(saveError(), QString());
        QCOMPARE(ModelTest::toastText(*app), QStringLiteral("הפרטים נשמרו"));
        return;
    }
    QVERIFY(BusinessStore::of(*app).business()->tradeName != typed);
    QCOMPARE(saveError(), NOT_SAVED);
    QCOMPARE(press(), 2);
    QCOMPARE(BusinessStore::of(*app).business()->tradeName, typed);
    QCOMPARE(saveError(), QString());
}

void TestSettingsLostWalk::invitedAfterALostAnswer_data()
{
    lossRows({
        {"sent", Loss::afterMade},
        {"sent, 504", Loss::afterMade504},
        {"not sent, the role corrected", Loss::beforeMade},
    });
}

// A user invited from the users page: the business holds one invitation for the
// address, and the page ends showing it.
void TestSettingsLostWalk::invitedAfterALostAnswer()
{
    QFETCH(Loss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    SettingsTest::PageHost<MUsers> w(*app, {1100, 900});
    QVERIFY(until([&] { return w.page->model().members().has_value() && f.server.waitForIdle(); }));
    const QString email = QStringLiteral("dana@studio-gal.co.il");
    const auto invitedHere = [&](const MemberList &list) {
        QStringList roles;
        for (const Invitation &i : list.invitations)
            if (i.email == email)
                roles << i.roleKey;
        return roles;
    };
    const auto inviteError = [&] {
        auto *line = w.page->findChild<MText *>(QStringLiteral("inviteError"));
        return line ? line->text() : QString();
    };
    QVERIFY(invitedHere(*w.page->model().members()).isEmpty());
    SettingsTest::typeLine(w.page->emailField()->edit(), email);

    lose(loss, f, relay, "POST", "/api/members/invite");
    const auto press = [&] {
        return writesAfter(
            f, [&] { clickCentre(w.page->sendButton()); }, [&] { return w.page->model().inviting(); }, "POST", "/api/members/invite");
    };
    QCOMPARE(press(), 1);
    const MemberList held = Async::waitFor(apiOf<MembersApi>(*app).members());
    if (loss != Loss::beforeMade) {
        // Made: the page reads the list and ends as a sent invitation does.
        QCOMPARE(invitedHere(held), QStringList{QStringLiteral("bookkeeper")});
        QVERIFY(until([&] { return invitedHere(*w.page->model().members()).size() == 1; }));
        QVERIFY(w.page->emailField()->text().isEmpty());
        QCOMPARE(inviteError(), QString());
        QCOMPARE(ModelTest::toastText(*app), QStringLiteral("ההזמנה נשלחה"));
        return;
    }
    // Not made: said by the form, which keeps the address; the role corrected, once.
    QVERIFY(invitedHere(held).isEmpty());
    QCOMPARE(w.page->emailField()->text(), email);
    QCOMPARE(inviteError(), GENERIC_FAILURE);
    auto *role = w.page->findChild<MSelect *>(QStringLiteral("inviteRole"));
    role->setValue(QStringLiteral("partner"));
    Q_EMIT role->valueChanged(QStringLiteral("partner"));
    clickCentre(w.page->sendButton());
    QVERIFY(until([&] { return !w.page->model().inviting() && f.server.waitForIdle(); }));
    QVERIFY(until([&] { return w.page->model().members() && invitedHere(*w.page->model().members()).size() == 1; }));
    QCOMPARE(invitedHere(Async::waitFor(apiOf<MembersApi>(*app).members())), QStringList{QStringLiteral("partner")});
    QCOMPARE(inviteError(), QString());
}

void TestSettingsLostWalk::accountantInvitedAfterALostAnswer_data()
{
    lossRows({
        {"sent, the name corrected", Loss::afterMade},
        {"not sent, the name corrected", Loss::beforeMade},
    });
}

// The business invites its accountant; the answer lost, the page reads its
// invitations again, and the owner corrects the name and sends again: the
// accountant is invited once.
void TestSettingsLostWalk::accountantInvitedAfterALostAnswer()
{
    QFETCH(Loss, loss);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    AccountantMineModel mine(*app);
    mine.load();
    QVERIFY(until([&] { return mine.state().has_value() && f.server.waitForIdle(); }));
    const QString email = QStringLiteral("yossi@cpa-hadar.co.il");
    const auto invitedHere = [&](const AccountantMine &m) {
        QStringList names;
        for (const Invitation &i : m.invitations)
            if (i.email == email)
                names << i.fullName;
        return names;
    };
    QVERIFY(invitedHere(*mine.state()).isEmpty());

    lose(loss, f, relay, "POST", "/api/members/invite");
    const auto press = [&] {
        return writesAfter(
            f, [&] { mine.send(QStringLiteral("יוסי הדר"), email); }, [&] { return mine.sending(); }, "POST", "/api/members/invite");
    };
    QCOMPARE(press(), 1);
    mine.send(QStringLiteral("יוסי הדר, רו״ח"), email);
    QVERIFY(until([&] { return !mine.sending() && f.server.waitForIdle(); }));
    const QStringList held = invitedHere(Async::waitFor(accountantMine(apiOf<AccountantApi>(*app))));
    // Whether the first went is not known: it goes again as it was, and says so.
    QCOMPARE(held, QStringList{QStringLiteral("יוסי הדר")});
    QCOMPARE(ModelTest::toastText(*app), QStringLiteral("ההזמנה נשלחה כפי שנכתבה בשליחה שתשובתה לא הגיעה"));
    QVERIFY(until([&] { return mine.state() && invitedHere(*mine.state()).size() == 1; }));
}

PELVO_TEST_MAIN(TestSettingsLostWalk)
#include "tst_demowalk_settingslost.moc"
