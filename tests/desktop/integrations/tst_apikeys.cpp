// The API keys page over real sockets: the rows of active, expired and revoked
// keys with their chips, dates and states; a key created (the name cut at 80, the
// scopes offered by the user's rights and sent in table order, the period's days),
// shown once and copied; a revocation whose step-up prompt is declined, then one
// that goes through; a create whose answer was lost, pressed again renamed, shown as
// the key it made; and the pictures of the page and its three dialogs in
// Hebrew and English, light and dark.

#include "Core/ui/AppServices.h"
#include "core/ui/AppModelTestSupport.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/StepAsk.h"
#include "Core/ui/integrations/ApiKeysModel.h"
#include "Desktop/Integrations/MApiKeys.h"
#include "Desktop/Integrations/MScopeRow.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MTag.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QAbstractButton>
#include <QTest>

using namespace ModelTest;

namespace {

// The rights here decide which scopes the create form offers: draft, issue and expenses.edit.
// documents.view is left out on purpose of the form's default, so create() can see what is ticked
// when the default is not held.
const QByteArray KEYS_ME = R"({"userId":"u1","email":"dana@example.com","businessId":"b1",
    "permissions":["documents.draft","documents.issue","expenses.edit","users.manage"]})";

// One key for each state a row can take. k1 is active, with its scopes out of table order and one
// the page does not know; k2 is past its expiry, lacks createdAt and has an unreadable last use;
// k3 is revoked although its expiry is far ahead; k4 has a date with no time. rows() and the
// dialogs of k1 depend on these exact values.
const QByteArray KEYS = R"({"apiKeys":[
  {"id":"k1","name":"חנות אונליין","prefix":"pk_live_7Hq2","scopes":["documents.issue","documents.view","crm.sync"],
   "createdAt":"2025-11-03T09:12:00Z","createdBy":"דנה לוי","expiresAt":"2099-11-03T09:12:00Z","lastUsedAt":"2026-01-10T08:05:00Z"},
  {"id":"k2","name":"CRM ישן","prefix":"pk_live_0aZ1","scopes":["documents.view"],"createdBy":"יוסי",
   "expiresAt":"2025-06-30T00:00:00Z","lastUsedAt":"garbage"},
  {"id":"k3","name":"מערכת הזמנות","prefix":"pk_live_Xy9","scopes":[],"createdAt":"2025-01-01","createdBy":"דנה לוי",
   "revokedAt":"2025-12-01T10:00:00Z","expiresAt":"2099-01-01T00:00:00Z"},
  {"id":"k4","name":"בלי תוקף","prefix":"pk_live_Q","scopes":["documents.draft"],"createdBy":"דנה לוי","expiresAt":"2025-01-01"}]})";

QString keysText(QWidget *root, const char *name)
{
    auto *t = root->findChild<MText *>(QString::fromLatin1(name));
    return t ? t->shown() : QStringLiteral("<none>");
}

} // namespace

class TestApiKeysPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void rows();
    void create();
    void revoke();
    void renamedAfterALostCreate();
    void newKeyGoesWithTheSession();
    void shots();

private:
    MApiKeys *page();
    std::unique_ptr<Fixture> f;
    // Points at the model made by f and is set again by init() for each test, so it must not be
    // used once f is reset.
    AppModel *app = nullptr;
    std::unique_ptr<MRouter> router;
    // Declared after f and router because the page is built on both: members are destroyed in
    // reverse order, so the page goes first.
    std::unique_ptr<MApiKeys> shown;
};

// The expected texts in the tests are Hebrew, so the language is set once here, and a test that
// changes it has to put it back.
void TestApiKeysPage::initTestCase()
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(QStringLiteral("he"));
}

void TestApiKeysPage::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    // The replies are scripted before the model is made, so its opening requests already find
    // their answers.
    scriptOpening(f->server, KEYS_ME);
    f->server.on("GET", "/api/api-keys", json(KEYS));
    f->signedIn();
    app = &f->make();
    // A ready phase alone is not enough: the form's scopes come from the user's rights, so the
    // test starts only once the user and the business are there too.
    QVERIFY(until([&] { return app->phase() == Phase::ready && app->me() && BusinessStore::of(*app).business(); }));
    router = std::make_unique<MRouter>();
}

void TestApiKeysPage::cleanup()
{
    // The page goes before the router and the model it was built with. The server is then left to
    // finish what is still running, and only after that are the router and the fixture taken down.
    shown.reset();
    QVERIFY(f->server.waitForIdle());
    settle();
    router.reset();
    f.reset();
    // rows() installs an opener that captures a list on its own stack, so it must not outlive that
    // test.
    WebOpen::setOpener(nullptr);
}

// Shows a fresh page and returns it at once, before the key list has arrived; callers wait for a
// row or for the model's keys. The member shown keeps ownership, so the pointer is good until the
// next call or cleanup().
MApiKeys *TestApiKeysPage::page()
{
    shown = std::make_unique<MApiKeys>(*app, *router);
    shown->resize(1100, 800);
    shown->show();
    return shown.get();
}

void TestApiKeysPage::rows()
{
    MApiKeys *p = page();
    // Waits for the last key in KEYS; the other three rows are then taken without a wait.
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("key:k4")) != nullptr; }));
    QWidget *active = p->findChild<QWidget *>(QStringLiteral("key:k1"));
    QWidget *expired = p->findChild<QWidget *>(QStringLiteral("key:k2"));
    QWidget *revoked = p->findChild<QWidget *>(QStringLiteral("key:k3"));
    QWidget *bareDate = p->findChild<QWidget *>(QStringLiteral("key:k4"));
    // Chips in table order, the issuing one in the warning colour; unknown scopes none.
    const QList<MTag *> chips = active->findChildren<MTag *>();
    // The count covers every MTag in the row, so two also means that an active key carries no
    // "state" tag, unlike the expired and revoked rows below.
    QCOMPARE(chips.size(), 2);
    QCOMPARE(chips[0]->text(), QStringLiteral("צפייה"));
    QCOMPARE(chips[1]->text(), QStringLiteral("הפקה"));
    QCOMPARE(chips[1]->ink().now(), W::c().warn.now());
    QCOMPARE(keysText(active, "status"), QStringLiteral("בתוקף עד 03/11/2099"));
    QCOMPARE(keysText(active, "created"), QStringLiteral("נוצר 03/11/2025 ע״י"));
    // The server's 08:05 UTC reads 10:05 here: the time is turned into a local zone two hours
    // ahead before it is written out.
    QCOMPARE(keysText(active, "lastUsed"), QStringLiteral("10/01/2026 10:05"));
    QVERIFY(active->findChild<MBtn *>(QStringLiteral("revoke")));
    QCOMPARE(keysText(expired, "status"), QStringLiteral("פג 30/06/2025"));
    // k2 has no createdAt, so the date drops out of the phrase and leaves its two spaces side by
    // side.
    QCOMPARE(keysText(expired, "created"), QStringLiteral("נוצר  ע״י"));
    // A last use that cannot be read shows a dash, while k3, which has none at all, says "not
    // yet".
    QCOMPARE(keysText(expired, "lastUsed"), QStringLiteral("—"));
    QCOMPARE(expired->findChild<MTag *>(QStringLiteral("state"))->text(), QStringLiteral("פג"));
    // Revocation wins over expiry: k3 would run until 2099, yet its row gives the day it was
    // revoked and offers no revoke button.
    QCOMPARE(keysText(revoked, "status"), QStringLiteral("בוטל 01/12/2025"));
    QCOMPARE(revoked->findChild<MTag *>(QStringLiteral("state"))->text(), QStringLiteral("בוטל"));
    QVERIFY(!revoked->findChild<MBtn *>(QStringLiteral("revoke")));
    QVERIFY(revoked->graphicsEffect());
    QCOMPARE(keysText(revoked, "lastUsed"), QStringLiteral("עוד לא"));
    // A bare date is no date-time: the key stays active, its date shown.
    QCOMPARE(keysText(bareDate, "status"), QStringLiteral("בתוקף עד 01/01/2025"));
    QVERIFY(bareDate->findChild<MBtn *>(QStringLiteral("revoke")));
    // The developers' guide opens under the server's address.
    QList<QUrl> opened;
    WebOpen::setOpener([&](const QUrl &u) { opened.append(u); });
    p->findChild<QAbstractButton *>(QStringLiteral("developersGuide"))->click();
    // The outcome depends on the scheme of the session's server address: an https address opens
    // one page, any other opens none.
    QCOMPARE(opened.size(), sessionOf(*app).serverUrl().startsWith(u"https://") ? 1 : 0);
}

void TestApiKeysPage::create()
{
    // The answer is held back for 120 ms, which leaves time to see the button busy and to press it
    // a second time.
    f->server.on("POST", "/api/api-keys", json(R"({"key":"pk_live_NEWKEY_0123456789"})").after(120));
    MApiKeys *p = page();
    QVERIFY(until([&] { return p->model().keys().has_value(); }));
    // A known text on the clipboard proves later that showing the key does not copy it.
    QGuiApplication::clipboard()->setText(QStringLiteral("what the user had"));
    p->findChild<MBtn *>(QStringLiteral("newKey"))->click();
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"createSheet"; }));
    MSheet *sheet = p->sheet();
    // Only the scopes the user holds; the default "documents.view" is not one.
    QStringList offered;
    // Each row gives its name, with "+" when ticked, so one comparison checks which scopes are
    // offered, their order and their ticks. users.manage is among the user's rights but gives no
    // row.
    for (MScopeRow *r : sheet->findChildren<MScopeRow *>())
        offered.append(r->objectName() + (r->ticked() ? u"+" : u""));
    QCOMPARE(offered, (QStringList{"scope:documents.draft+", "scope:documents.issue", "scope:expenses.edit"}));
    // The texts start 10 points past the 18-point tick box, on the leading side.
    for (MScopeRow *r : sheet->findChildren<MScopeRow *>()) {
        // In Hebrew the leading side is the right. QRect::right() is the last pixel inside the
        // text, hence the extra 1: in a row 400 wide, a text ending at pixel 371 leaves 400 - 1 -
        // 371 = 28, which is 18 for the box and 10 for the gap.
        for (MText *t : r->findChildren<MText *>())
            QCOMPARE(r->width() - 1 - t->geometry().right(), 28);
    }
    auto *createBtn = sheet->findChild<MBtn *>(QStringLiteral("createKey"));
    QVERIFY(createBtn->disabled()); // no name yet
    // Blanks alone are no name, so the button stays disabled.
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral("   "));
    QVERIFY(createBtn->disabled());
    // 90 letters go well past the limit. Both the model and the field must stop at NAME_LIMIT, so
    // the field never shows more than would be sent.
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral("  ") + QString(90, u'א'));
    QCOMPARE(p->model().name().size(), ApiKeysModel::NAME_LIMIT);
    QCOMPARE(p->nameField()->text().size(), ApiKeysModel::NAME_LIMIT);
    QVERIFY(!createBtn->disabled());
    // The issuing warning follows its tick.
    QWidget *warning = sheet->findChild<QWidget *>(QStringLiteral("issueWarning"));
    QVERIFY(!warning->isVisibleTo(sheet));
    // Ticked in the reverse of table order, so the scopes in the request body below can only match
    // if they are sorted before sending. The draft scope keeps its first tick.
    sheet->findChild<MScopeRow *>(QStringLiteral("scope:expenses.edit"))->click();
    sheet->findChild<MScopeRow *>(QStringLiteral("scope:documents.issue"))->click();
    QVERIFY(warning->isVisibleTo(sheet));
    // A reader hears each scope as a check box, checked as its tick is drawn.
    for (MScopeRow *r : sheet->findChildren<MScopeRow *>()) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(r);
        QCOMPARE(face->role(), QAccessible::CheckBox);
        QVERIFY2(face->state().checkable && bool(face->state().checked) == r->ticked(), qPrintable(r->objectName()));
    }
    QVERIFY(sheet->findChild<MScopeRow *>(QStringLiteral("scope:documents.issue"))->ticked());
    // The period is picked as the text "91", shows in the menu as three months and leaves in the
    // request as the number 91.
    p->model().pickDays(QStringLiteral("91"));
    QCOMPARE(sheet->findChild<MFloatMenu *>(QStringLiteral("period"))->currentText(), QStringLiteral("3 חודשים"));
    createBtn->click();
    // The second press has to land while the first request is still running; the count of one POST
    // below shows that it was ignored.
    QVERIFY(until([&] { return createBtn->busy(); }));
    createBtn->click();
    // sheet and createBtn belong to the create form, which has now given way to another sheet, so
    // from here on p->sheet() is asked each time.
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"shownSheet"; }));
    QCOMPARE(f->count("POST", "/api/api-keys"), 1);
    const QJsonObject body = f->server.requestsTo("POST", "/api/api-keys").last().json();
    // The model keeps the leading blanks as typed; the request carries the name without them.
    QCOMPARE(body.value("name").toString(), p->model().name().trimmed());
    QVERIFY(body.value("name").toString().startsWith(u'א'));
    QCOMPARE(body.value("scopes").toArray(),
             (QJsonArray{"documents.draft", "documents.issue", "expenses.edit"}));
    QCOMPARE(body.value("days").toInt(), 91);
    // The first read was the page's own on opening; the second follows the create, so that the new
    // key gets into the list.
    QVERIFY(until([&] { return f->count("GET", "/api/api-keys") >= 2; }));
    // Shown once, copied on request alone.
    QCOMPARE(p->sheet()->findChild<QLabel *>(QStringLiteral("secret"))->text(), QStringLiteral("pk_live_NEWKEY_0123456789"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("what the user had"));
    p->sheet()->findChild<MBtn *>(QStringLiteral("copyKey"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("pk_live_NEWKEY_0123456789"));
    QCOMPARE(toastText(*app), QStringLiteral("הועתק"));
    p->sheet()->findChild<MBtn *>(QStringLiteral("doneKey"))->click();
    QVERIFY(until([&] { return p->sheet() == nullptr; }));
    QCOMPARE(p->model().secret(), QString()); // once shown, gone
    QVERIFY(until([&] { return !p->model().busy(); })); // busy until the list is read again
    // A refusal shows in the form, which keeps what was typed; a new form starts clean.
    f->server.on("POST", "/api/api-keys", ScriptedReply::error(422, QStringLiteral("bad_name"), QStringLiteral("השם כבר בשימוש")));
    p->findChild<MBtn *>(QStringLiteral("newKey"))->click();
    QVERIFY(until([&] { return p->sheet() && p->nameField(); }));
    QCOMPARE(p->nameField()->text(), QString());
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral("CRM"));
    p->sheet()->findChild<MBtn *>(QStringLiteral("createKey"))->click();
    QVERIFY(until([&] { return keysText(p->sheet(), "dlgErr") == QStringLiteral("השם כבר בשימוש"); }));
    // Told to a reader as it shows: a notification of its words.
    QCOMPARE(QAccessible::queryAccessibleInterface(p->sheet()->findChild<MText *>(QStringLiteral("dlgErr")))->role(), QAccessible::Notification);
    QCOMPARE(p->nameField()->text(), QStringLiteral("CRM"));
    // Pressed while the refused form is still open: the form starts over. Its error line is
    // hidden, not removed, which is why it can be looked up without a null check.
    p->findChild<MBtn *>(QStringLiteral("newKey"))->click();
    QVERIFY(until([&] { return p->sheet() && !p->sheet()->findChild<MText *>(QStringLiteral("dlgErr"))->isVisibleTo(p->sheet()); }));
}

void TestApiKeysPage::revoke()
{
    // This refusal code does not go straight to the dialog as an error: it makes the app ask for
    // the password first.
    f->server.on("DELETE", "/api/api-keys/k1",
                 ScriptedReply::error(403, QStringLiteral("password_step_required"), QStringLiteral("נדרשת סיסמה")));
    MApiKeys *p = page();
    QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("key:k1")) != nullptr; }));
    p->findChild<QWidget *>(QStringLiteral("key:k1"))->findChild<MBtn *>(QStringLiteral("revoke"))->click();
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"revokeSheet"; }));
    p->sheet()->findChild<MBtn *>(QStringLiteral("confirmRevoke"))->click();
    QVERIFY(until([&] { return app->pwAsk() != nullptr; }));
    // Completing the question with false is the user declining it. The request is then not sent
    // again, as the count of one DELETE below shows, and the button is free for another try.
    app->pwAsk()->result.complete(false);
    QVERIFY2(until([&] { return keysText(p->sheet(), "dlgErr") == QStringLiteral("הפעולה לא בוצעה, לא הוזנה סיסמה."); }),
             qPrintable(keysText(p->sheet(), "dlgErr") + u'|' + toastText(*app)));
    QVERIFY(!p->sheet()->findChild<MBtn *>(QStringLiteral("confirmRevoke"))->busy());
    QCOMPARE(f->count("DELETE", "/api/api-keys/k1"), 1);
    // Through this time: closed, told, the list read again.
    f->server.on("DELETE", "/api/api-keys/k1", json("{}"));
    // Counted just before the press, so the check below sees only a read caused by this
    // revocation.
    const int reads = f->count("GET", "/api/api-keys");
    p->sheet()->findChild<MBtn *>(QStringLiteral("confirmRevoke"))->click();
    QVERIFY(until([&] { return toastText(*app) == QStringLiteral("המפתח \"חנות אונליין\" בוטל"); }));
    QVERIFY(until([&] { return p->sheet() == nullptr; }));
    QVERIFY(until([&] { return f->count("GET", "/api/api-keys") > reads; }));
}

// A create whose answer was lost, pressed again with the name corrected, is that
// create sent again: the key shown is the one it made, whose dialog says the
// name it was made with.
void TestApiKeysPage::renamedAfterALostCreate()
{
    // The queued reply is used up first: the first POST loses its connection without an answer,
    // and the next one gets the key from the standing reply.
    f->server.queue("POST", "/api/api-keys", {ScriptedReply::closeConnection()});
    f->server.on("POST", "/api/api-keys", json(R"({"key":"pk_live_FIRST_0123456789"})"));
    MApiKeys *p = page();
    QVERIFY(until([&] { return p->model().keys().has_value(); }));
    p->findChild<MBtn *>(QStringLiteral("newKey"))->click();
    QVERIFY(until([&] { return p->sheet() && p->nameField(); }));
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral("Shop"));
    p->sheet()->findChild<MBtn *>(QStringLiteral("createKey"))->click();
    QVERIFY(until([&] { return keysText(p->sheet(), "dlgErr") == QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"); }));
    // The button takes no second press while a create is running, so the next attempt waits until
    // the model is free.
    QVERIFY(until([&] { return !p->model().busy(); }));
    QVERIFY(!p->sheet()->findChild<MText *>(QStringLiteral("madeAs")));
    // The text is added to what the form kept, giving "Shop 2".
    ViewkitTest::typeText(p->nameField()->edit(), QStringLiteral(" 2"));
    QCOMPARE(p->model().name(), QStringLiteral("Shop 2"));
    p->sheet()->findChild<MBtn *>(QStringLiteral("createKey"))->click();
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"shownSheet"; }));
    const QList<RecordedRequest> sent = f->server.requestsTo("POST", "/api/api-keys");
    QCOMPARE(sent.size(), 2);
    // The form says "Shop 2", yet the second request repeats the first body. With the same
    // Idempotency-Key the server can tell it is the same create; a new key with the new name could
    // leave two API keys behind.
    QCOMPARE(sent.last().json().value("name").toString(), QStringLiteral("Shop"));
    QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    QCOMPARE(p->sheet()->findChild<QLabel *>(QStringLiteral("secret"))->text(), QStringLiteral("pk_live_FIRST_0123456789"));
    QCOMPARE(keysText(p->sheet(), "madeAs"), ApiKeyTexts::madeAsFirstSent(QStringLiteral("Shop")));
    // The line above compares with the same helper that may have built the text; this one pins the
    // name itself.
    QVERIFY(keysText(p->sheet(), "madeAs").contains(u"\"Shop\""));
}

// Signing out while a new key is shown closes its dialog and leaves the key
// nowhere in the page's model.
void TestApiKeysPage::newKeyGoesWithTheSession()
{
    f->server.on("POST", "/api/api-keys", json(R"({"key":"pk_live_SESSIONKEY_42"})"));
    f->server.on("POST", "/api/auth/logout", json("{}"));
    MApiKeys *p = page();
    QVERIFY(until([&] { return p->model().keys().has_value(); }));
    // Driven through the model without clicks, since only what becomes of the key matters here.
    p->model().openCreate();
    p->model().setName(QStringLiteral("CRM"));
    p->model().create();
    QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"shownSheet"; }));
    // Checked before signing out, so that the empty secret afterwards means it was cleared and not
    // that it was never there.
    QCOMPARE(p->model().secret(), QStringLiteral("pk_live_SESSIONKEY_42"));
    app->logout();
    QVERIFY(until([&] { return app->phase() == Phase::signedOut; }));
    // The secret and the dialog's name must be gone as soon as the phase is signedOut, with no
    // further wait; the sheet on screen may follow a little later.
    QCOMPARE(p->model().secret(), QString());
    QCOMPARE(p->model().dlg(), QString());
    QVERIFY(until([&] { return p->sheet() == nullptr; }));
    QCOMPARE(sessionOf(*app).cookie(), std::nullopt);
}

void TestApiKeysPage::shots()
{
    f->server.on("POST", "/api/api-keys", json(R"({"key":"pk_live_NEWKEY_0123456789abcdef"})"));
    const QDir dir = ViewkitTest::shotsDir(QStringLiteral("apikeys"));
    // Layout faults are gathered over all languages and appearances and reported together at the
    // end, so one bad picture does not hide the others.
    QStringList faults;
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
        for (bool dark : {false, true}) {
            ViewkitTest::useLang(lang);
            ViewkitTest::useDark(dark);
            QWidget host;
            ViewkitTest::pageHost(host);
            // Each turn builds its own page inside host, after language and appearance are set;
            // the member shown is not used here.
            auto *p = new MApiKeys(*app, *router, &host);
            host.resize(1100, 820);
            p->resize(host.size());
            host.show();
            QVERIFY(until([&] { return p->findChild<QWidget *>(QStringLiteral("key:k4")) != nullptr; }));
            settle();
            ViewkitTest::LayoutAllow allow;
            // Only the key's prefix may be cut short, and only in the picture of the page; the
            // sheets are checked without this allowance.
            allow.mayCut = [](const QString &, const QWidget *w) { return w->objectName() == u"prefix"; };
            // A sheet is checked on its panel: the page under the scrim is the page's picture.
            const auto shot = [&](const QString &name, MSheet *sheet) {
                QVERIFY(host.grab().toImage().save(ViewkitTest::shotFile(dir, name, lang, dark)));
                const QString report = sheet ? ViewkitTest::screenReport(sheet->panel(), name)
                                             : ViewkitTest::screenReport(&host, name, allow);
                if (!report.isEmpty())
                    faults.append(report);
            };
            shot(QStringLiteral("apikeys"), nullptr);
            p->model().openCreate();
            // Ticking the issuing scope brings its warning into the picture.
            p->model().toggleScope(QStringLiteral("documents.issue"));
            QVERIFY(until([&] { return p->sheet() != nullptr; }));
            settle();
            shot(QStringLiteral("apikeys-create"), p->sheet());
            p->model().setName(QStringLiteral("חנות"));
            p->model().create();
            QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"shownSheet"; }));
            settle();
            shot(QStringLiteral("apikeys-shown"), p->sheet());
            p->model().closeDialog();
            // The model stays busy after the dialog closes, until the list is read again, so both
            // are waited for before k1's row is used.
            QVERIFY(until([&] { return p->sheet() == nullptr && !p->model().busy(); }));
            p->findChild<QWidget *>(QStringLiteral("key:k1"))->findChild<MBtn *>(QStringLiteral("revoke"))->click();
            QVERIFY(until([&] { return p->sheet() && p->sheet()->objectName() == u"revokeSheet"; }));
            settle();
            shot(QStringLiteral("apikeys-revoke"), p->sheet());
            // The dialog is closed without confirming: no DELETE is sent, and k1 is still active
            // for the next turn.
            p->model().closeDialog();
            delete p;
        }
    }
    // Put back before the final check, because a failing QVERIFY2 returns at once and would skip
    // these lines.
    ViewkitTest::useLang(QStringLiteral("he"));
    ViewkitTest::useDark(false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it.
PELVO_TEST_MAIN(TestApiKeysPage)
#include "tst_apikeys.moc"
