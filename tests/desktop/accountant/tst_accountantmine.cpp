// The business's own accountant page over real sockets: the rows in the answer's
// order with their chips and last sign-in, the invitation form while there is
// nobody, an invitation's sheet (send again, cancel), an accountant's sheet with
// switches that jump back on a refusal and a removal whose step-up prompt is
// declined; and the pictures in Hebrew and English, light and dark.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/accountant/AccountantTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Core/data/StepAsk.h"
#include "Core/ui/accountant/AccountantMineModel.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Accountant/MAccountantMine.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

namespace {

// The id u1 is given to both an accountant and an invitation, so the rows have to be told apart as
// a:u1 and i:u1. The second accountant has a name of two spaces and no lastLoginAt, which brings
// out the e-mail in place of the name and the line for somebody who has not signed in yet.
const QByteArray MINE = R"({"accountants":[
  {"userId":"u1","fullName":"רוני לוי","email":"roni@cpa.co.il","status":"active","lastLoginAt":"2024-03-07T10:15:00.123Z","monthlyMail":true,"missingNotice":false},
  {"userId":"u2","fullName":"  ","email":"dana@cpa.co.il","status":"suspended"}],
  "invitations":[{"id":"u1","email":"office@shaked.co.il","fullName":"משרד שקד","createdAt":"2024-03-05"}]})";

// Matches a whole text, not a part of one, against either text() or shown(). Visibility is taken
// relative to root, so a label hidden inside it does not count.
bool mineHas(QWidget *root, const QString &text)
{
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root) && (t->text() == text || t->shown() == text))
            return true;
    }
    return false;
}

// Rows are found as plain QWidget, which has no click(), so a real press and release is sent to
// the middle. The widget must already be laid out, or the point means nothing.
void mineClick(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

// Qt Test calls initTestCase, init and cleanup by name and runs the other private slots as tests.
// The page is built on the app and the router, so it is declared last and goes first if the
// members are destroyed together.
class TestCpaMine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rowsAndSheets();
    void inviteWhenNobody();
    void switchesAndRemoval();
    void loadFailureIsTold();
    void shots();

private:
    MAccountantMine *page();
    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    std::unique_ptr<MAccountantMine> shown;
};

// The language is fixed because the tests compare the Hebrew wording letter for letter.
void TestCpaMine::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestCpaMine::init()
{
    f = std::make_unique<Fixture>();
    app = AccountantTest::signedIn(*f);
    QVERIFY(app);
    // The default answer for each test. A test that needs another one sets it before calling
    // page(), since the page reads the list on its own.
    f->server.on("GET", "/api/accountant/mine", json(MINE));
    router = std::make_unique<MRouter>();
}

// The page goes first, while the app and router it refers to still exist; then the server is given
// time to finish open requests before the fixture is dropped.
void TestCpaMine::cleanup()
{
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
}

// The page stays owned by the shown member: the returned pointer is good until cleanup() or the
// next call. It is really shown, at a fixed size, because clicks and positions need a layout.
MAccountantMine *TestCpaMine::page()
{
    shown = std::make_unique<MAccountantMine>(*app, *router);
    shown->resize(1000, 800);
    shown->show();
    return shown.get();
}

void TestCpaMine::rowsAndSheets()
{
    MAccountantMine *p = page();
    QVERIFY(until([&] { return p->model().state().has_value(); }));
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("i:u1")) != nullptr; }));
    // Accountants first, in the answer's order; a blank name shows the e-mail.
    QWidget *first = p->findChild<QWidget *>(QStringLiteral("a:u1"));
    QWidget *second = p->findChild<QWidget *>(QStringLiteral("a:u2"));
    QWidget *third = p->findChild<QWidget *>(QStringLiteral("i:u1"));
    // Positions are mapped to the page, so the comparison holds even if the rows sit in different
    // parents.
    QVERIFY(first->mapTo(p, QPoint()).y() < second->mapTo(p, QPoint()).y());
    QVERIFY(second->mapTo(p, QPoint()).y() < third->mapTo(p, QPoint()).y());
    // The sign-in was at 10:15 UTC on 7 March, far enough from midnight that the day is the same
    // in zones from ten hours behind to thirteen ahead.
    QVERIFY(mineHas(first, QStringLiteral("נכנס לאחרונה ב-07/03/2024")));
    QVERIFY(!mineHas(first, QStringLiteral("מושעה")));
    QVERIFY(mineHas(second, QStringLiteral("מושעה")));
    QVERIFY(mineHas(second, QStringLiteral("dana@cpa.co.il")));
    QVERIFY(mineHas(second, QStringLiteral("עוד לא נכנס")));
    QVERIFY(mineHas(third, QStringLiteral("ממתין לאישור")));
    // The invitation's sheet, apart from the accountant of the same id.
    f->server.on("POST", "/api/invitations/u1/resend", json("{}"));
    f->server.on("DELETE", "/api/invitations/u1", json("{}"));
    mineClick(third);
    // The sheet's object name proves that i:u1 opened the invitation and not the accountant who
    // shares its id.
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"invitationSheet"; }));
    QVERIFY(mineHas(p->sheet(), QStringLiteral("05/03/2024")));
    p->sheet()->findChild<MBtn *>(QStringLiteral("resend"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("ההזמנה נשלחה שוב"); }));
    // Sending again leaves the sheet open, and the cancel step below relies on that.
    QVERIFY(p->sheet());
    // The count before cancelling is kept so that a later, higher one proves the page asked the
    // server again. The empty answer is set before the click, so that this new read finds nobody
    // and the form appears.
    const int reads = f->count("GET", "/api/accountant/mine");
    f->server.on("GET", "/api/accountant/mine", json(R"({"accountants":[],"invitations":[]})"));
    p->sheet()->findChild<MBtn *>(QStringLiteral("cancelInvitation"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("ההזמנה בוטלה"); }));
    QVERIFY(until([&] { return p->sheet() == nullptr; }));
    QVERIFY(until([&] { return f->count("GET", "/api/accountant/mine") > reads; }));
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("inviteForm")) != nullptr; }));
}

void TestCpaMine::inviteWhenNobody()
{
    f->server.on("GET", "/api/accountant/mine", json(R"({"accountants":[],"invitations":[]})"));
    // The delayed reply keeps the request open long enough to see the busy button and to click it
    // a second time.
    f->server.on("POST", "/api/members/invite", json("{}").after(150));
    MAccountantMine *p = page();
    QVERIFY(until([&] { return p->nameField() != nullptr; }));
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral("  "));
    ViewkitTest::typeText(p->emailField()->edit(), QStringLiteral("   "));
    // The button is looked up at every use instead of being kept, so a rebuilt form cannot leave a
    // stale pointer.
    auto send = [&] { return p->findChild<MBtn *>(QStringLiteral("sendInvite")); };
    send()->click();
    // Checked without waiting: an e-mail of blanks is turned down within the click itself, before
    // a request is made.
    QCOMPARE(toastText(*app), QStringLiteral("כתבו את המייל של רואה החשבון"));
    QCOMPARE(f->count("POST", "/api/members/invite"), 0);
    ViewkitTest::typeText(p->emailField()->edit(), QStringLiteral(" roni@cpa.co.il "));
    send()->click();
    QVERIFY(until([&] { return send() && send()->busy(); }));
    // A second click while the first request is open; the count of 1 below shows that it sent
    // nothing.
    send()->click();
    // Changed while the invitation is still on its way, so the read that follows its success
    // brings the row a:u1.
    f->server.on("GET", "/api/accountant/mine", json(MINE));
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("ההזמנה נשלחה"); }));
    QCOMPARE(f->count("POST", "/api/members/invite"), 1);
    const QJsonObject body = f->server.requestsTo("POST", "/api/members/invite").last().json();
    QCOMPARE(body.value("email").toString(), QStringLiteral("roni@cpa.co.il"));
    // The name typed as two spaces arrives empty. This comparison would also pass if the key were
    // null or absent.
    QCOMPARE(body.value("fullName").toString(), QString());
    QCOMPARE(body.value("roleKey").toString(), QStringLiteral("accountant"));
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("a:u1")) != nullptr; }));
}

void TestCpaMine::switchesAndRemoval()
{
    f->server.on("PUT", "/api/accountant/mine/u1", json("{}"));
    MAccountantMine *p = page();
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("a:u1")) != nullptr; }));
    mineClick(p->findChild<QWidget *>(QStringLiteral("a:u1")));
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"accountantSheet"; }));
    QVERIFY(mineHas(p->sheet(), QStringLiteral("פעיל")));
    // Looks in the sheet open at that moment, so p->sheet() must not be null; the waits below test
    // that first.
    auto sw = [&](const char *key) { return p->sheet()->findChild<MSwitch *>(QString::fromLatin1(key)); };
    QVERIFY(sw("monthlyMail")->isOn());
    QVERIFY(!sw("missingNotice")->isOn());
    // On: the notice alone is sent, the other key null.
    sw("missingNotice")->click();
    QVERIFY(until([&] { return f->count("PUT", "/api/accountant/mine/u1") == 1; }));
    QJsonObject body = f->server.requestsTo("PUT", "/api/accountant/mine/u1").last().json();
    QVERIFY(!body.value("monthlyMail").isBool()); // the switch not changed is sent as nothing
    QCOMPARE(body.value("missingNotice"), QJsonValue(true));
    QVERIFY(until([&] { return p->sheet() && sw("missingNotice")->isOn(); }));
    // A refusal puts the switch back and says why.
    f->server.on("PUT", "/api/accountant/mine/u1", ScriptedReply::error(409, "locked", "אי אפשר לשנות עכשיו"));
    // The switch starts on, so this click asks for false. The body is checked afterwards because
    // the switch being on again would prove little if nothing had been sent.
    sw("monthlyMail")->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("אי אפשר לשנות עכשיו"); }));
    QVERIFY(until([&] { return p->sheet() && sw("monthlyMail")->isOn(); }));
    body = f->server.requestsTo("PUT", "/api/accountant/mine/u1").last().json();
    QCOMPARE(body.value("monthlyMail"), QJsonValue(false));
    // Removal asks for the password; declined, the accountant stays.
    f->server.on("DELETE", "/api/members/u1",
                 ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה")));
    p->sheet()->findChild<MBtn *>(QStringLiteral("removeAccountant"))->click();
    QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
    // Completing the prompt with false stands for the user declining it.
    app->pwAsk()->result.complete(false);
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה."); }));
    QVERIFY(p->sheet());
    // Still one request: after the prompt is declined the removal is not tried again.
    QCOMPARE(f->count("DELETE", "/api/members/u1"), 1);
    // The button must come out of its busy state, or the removal could not be tried again from
    // this sheet.
    QVERIFY(until([&] { return !p->sheet()->findChild<MBtn *>(QStringLiteral("removeAccountant"))->busy(); }));
}

// A list that could not be read is said on the page, and a reader is told of the
// line as it shows.
void TestCpaMine::loadFailureIsTold()
{
    f->server.on("GET", "/api/accountant/mine", ScriptedReply::error(503, "down", "השרת לא זמין"));
    MAccountantMine *p = page();
    MText *line = nullptr;
    // The search is repeated until the line is visible, and the label found is kept for the role
    // check after the wait.
    QVERIFY(until([&] {
        const QList<MText *> shown = p->findChildren<MText *>();
        const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                     [](MText *t) { return t->isVisible() && t->text() == u"השרת לא זמין"; });
        line = it == shown.cend() ? nullptr : *it;
        return line != nullptr;
    }));
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Notification);
}

// Two languages by two themes give four rounds of two pictures, eight in all. Layout faults are
// collected rather than failing at once, so one bad screen does not hide the others.
void TestCpaMine::shots()
{
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("accountant"));
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            // Language and theme are set before the page is built, so it is made with them from
            // the start.
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            auto *p = new MAccountantMine(*app, *router, &host);
            host.resize(1000, 760);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("a:u1")) != nullptr; }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("cpamine"), lang, dark)));
            const QString report = ViewkitTest::screenReport(&host, QStringLiteral("cpamine"));
            if (!report.isEmpty())
                faults.append(report);
            // Opens the sheet through the model, with the same key that names the row, so no click
            // is needed.
            p->model().setOpened(QStringLiteral("a:u1"));
            QVERIFY(until([&] { return p->sheet() != nullptr; }));
            settle();
            QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, QStringLiteral("cpamine-sheet"), lang, dark)));
            // The sheet's own texts: the page beneath, checked above, lies hidden
            // under its scrim and card.
            const QString sheet = ViewkitTest::screenReport(p->sheet(), QStringLiteral("cpamine-sheet"));
            if (!sheet.isEmpty())
                faults.append(sheet);
            delete p;
        }
    }
    // Both settings outlast this function, so they are put back before the collected faults can
    // fail the test.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

PELVO_TEST_MAIN(TestCpaMine)
#include "tst_accountantmine.moc"
