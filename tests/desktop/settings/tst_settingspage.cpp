/*
 * Drives the settings page through clicks, typing and direct calls, then checks what the page
 * shows, what the model holds and which requests reached the server. Each test starts its own
 * Session first and then builds a PageWindow on that session's model, so a test begins with fresh
 * demo data and the window goes away before the model. Replies arrive later, so checks that depend
 * on one wait with until, while checks placed right after a click pin down what the page does at
 * once. Language and theme are shared by the whole process, and the expected texts are Hebrew.
 */
#include "Core/data/ApiException.h"
#include "Desktop/App/MRoot.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/CodeBoxes/MCodeField.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Security/MAccountEmailCard.h"
#include "Desktop/Security/MAcctEditDialog.h"
#include "Desktop/Security/MBankDevicesBox.h"
#include "Desktop/Security/MDevicesBox.h"
#include "Desktop/Security/MDialogErr.h"
#include "Desktop/Security/MGoogleLinkDialog.h"
#include "Desktop/Security/MGoogleRemoveDialog.h"
#include "Desktop/Security/MLangList.h"
#include "Desktop/Security/MPhoneWay.h"
#include "Desktop/Security/MSecAdd.h"
#include "Desktop/Security/MSecRow.h"
#include "Desktop/Security/MSecurityFail.h"
#include "Desktop/Security/MSmsBox.h"
#include "Desktop/Security/MThemeOpt.h"
#include "Desktop/Security/MThemeOpts.h"
#include "Desktop/Security/MTrustedBox.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QLineEdit>
#include <QUrlQuery>

using namespace SettingsTest;

namespace {

// Opens the page's e-mail or phone dialog and gives it.
MAcctEditDialog *openEdit(MAppSettings *page, const QString &which)
{
    // The view is read straight after the call, so the page has to build the dialog within
    // openDialog. The cast gives null when the open dialog is of another type, for instance the
    // Google one.
    page->openDialog(which);
    return qobject_cast<MAcctEditDialog *>(page->dialogView());
}

void typePasswords(MAppSettings *page, const QString &current, const QString &next, const QString &next2)
{
    // setText replaces the whole content, so nothing from an earlier attempt is left in front of
    // the new value.
    page->currentField()->setText(current);
    page->nextField()->setText(next);
    page->next2Field()->setText(next2);
}

} // namespace

// The settings page against the demo server over real sockets: loading, the
// failure box, trusted devices, sessions, the e-mail and phone dialog with its
// codes, the Google link and removal, the password card, and the app tab.
class TestSettingsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The theme is set once here and not before each test, so a test that changes it has to
        // put light back, as appTab does. The language is put back by cleanup.
        setUp();
        useLang(QStringLiteral("he"));
        Theme::shared().setChoice(QStringLiteral("light"));
    }
    // Qt Test runs this after each test function and each data row, failed ones included. A test
    // that stops while English is chosen therefore can't make the next one compare Hebrew texts
    // with an English page.
    void cleanup() { useLang(QStringLiteral("he")); }

    void loadsEveryBox();
    void failureBoxAndRetry();
    void forgetTrusted();
    void revokeSessions();
    void bankDevice();
    // Qt Test pairs this with emailChange by name: the body runs once for each row it adds.
    // Renaming one means renaming the other.
    void emailChange_data();
    void emailChange();
    void emailRateLimitAndNetwork();
    void phoneAddAndRemove();
    void phoneLandline();
    void googleLinkAndRemove();
    void passwordChecks_data();
    void passwordChecks();
    void passwordChange();
    void passwordByCode();
    void appTab();
    void languageTurnsWindow();
};

void TestSettingsPage::loadsEveryBox()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    MAppSettings *p = w.page;
    QVERIFY(!p->secFailed());
    // The pointer-like test comes first because status holds nothing until the security data has
    // loaded.
    QVERIFY(p->status() && p->status()->sms.available);
    QCOMPARE(p->trusted()->size(), 2);
    QCOMPARE(p->devices()->size(), 3);
    QVERIFY(p->firstRow()->findChild<MSmsBox *>());
    QVERIFY(p->firstRow()->findChild<MAccountEmailCard *>());
    auto *trusted = p->trustedHolder()->findChild<MTrustedBox *>();
    QVERIFY(trusted);
    QCOMPARE(trusted->rows().size(), 2);
    QVERIFY(trusted->forgetAllRow());
    auto *sessions = p->devicesHolder()->findChild<MDevicesBox *>();
    QVERIFY(sessions);
    QCOMPARE(sessions->rows().size(), 3);
    // The first session row differs from a plain one: it carries a chip and takes no click.
    QVERIFY(sessions->rows().first()->chip());
    QVERIFY(!sessions->rows().first()->clickable());
    // The bank devices come with a request of their own, which loaded does not cover, so the list
    // needs a separate wait before its rows are counted.
    QVERIFY(until([&] { return p->bankBox()->list().has_value(); }));
    QCOMPARE(p->bankBox()->rows().size(), 2); // the pending device is left out
    // Tabs.
    QVERIFY(p->accountTab()->isVisible());
    QTest::mouseClick(p->tabButton(1), Qt::LeftButton);
    QCOMPARE(p->tab(), QStringLiteral("app"));
    QVERIFY(p->appTab()->isVisible());
    QVERIFY(!p->accountTab()->isVisible());
}

void TestSettingsPage::failureBoxAndRetry()
{
    Session s;
    QVERIFY(s.start());
    // The script is set before the window is built, because the page asks for /api/mfa as soon as
    // it loads. Set later, the first load could still succeed.
    s.f.server.on("GET", "/api/mfa", ScriptedReply::closeConnection());
    PageWindow w(*s.m);
    QVERIFY(until([&] { return w.page->secFailed() && !w.page->loading(); }));
    QVERIFY(w.page->firstRow()->findChild<MSecurityFail *>());
    QVERIFY(!w.page->firstRow()->findChild<MSmsBox *>());
    QVERIFY(!w.page->trustedHolder()->isVisible());
    QVERIFY(w.page->devices().has_value()); // the sessions box does not depend on it
    // The server recovers; the retry loads again.
    s.f.server.on("GET", "/api/mfa", ScriptedReply::json(200, QByteArray(R"({"sms":{"available":true}})")));
    // reload() is a counter, not an action. Its value is taken before the click, so the check
    // holds however many loads came before.
    const int before = w.page->reload();
    w.page->firstRow()->findChild<MSecurityFail *>()->retryButton()->click();
    QCOMPARE(w.page->reload(), before + 1);
    QVERIFY(until([&] { return !w.page->secFailed() && !w.page->loading(); }));
    // The flags and the widgets are waited for separately, so the test does not depend on the box
    // being swapped in at the same moment as the flags clear.
    QVERIFY(until([&] { return w.page->firstRow()->findChild<MSmsBox *>() != nullptr; }));
}

void TestSettingsPage::forgetTrusted()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    auto *trusted = w.page->trustedHolder()->findChild<MTrustedBox *>();
    // The second row is the device t-demo-2. The click opens its sheet and sends nothing yet; the
    // request goes out with the remove button.
    trusted->rows().at(1)->click();
    QVERIFY(w.page->trustOpen());
    QCOMPARE(w.page->trustOpen()->id, QStringLiteral("t-demo-2"));
    QVERIFY(w.page->trustSheet());
    // Two presses send one forget.
    w.page->trustRemoveButton()->click();
    // This call comes while the first request is still under way, so the page has to drop it. If
    // it did not, the count of forget requests below would be 2.
    w.page->forget(QStringLiteral("t-demo-2"), true);
    QVERIFY(until([&] { return !w.page->trustBusy() && !w.page->loading(); }));
    QCOMPARE(s.f.count("POST", "/api/auth/trusted/t-demo-2/forget"), 1);
    QVERIFY(!w.page->trustOpen());
    // The list goes from 2 devices to 1 only after the page has loaded again, hence another wait.
    QVERIFY(until([&] { return w.page->trusted() && w.page->trusted()->size() == 1; }));
    // Forgetting an unknown device shows the server's message and still reloads.
    w.page->forget(QStringLiteral("nope"), false);
    QVERIFY(until([&] { return !w.page->trustBusy(); }));
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("המכשיר לא נמצא."));
}

void TestSettingsPage::revokeSessions()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    auto *box = w.page->devicesHolder()->findChild<MDevicesBox *>();
    QVERIFY(box->revokeRow());
    // Of the 3 demo sessions one stays, so the toast has to report 2 as cut off, not 3.
    box->revokeRow()->click();
    QVERIFY(until([&] { return w.page->devices() && w.page->devices()->size() == 1 && !w.page->loading(); }));
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("נותקו 2 התחברויות"));
    box = w.page->devicesHolder()->findChild<MDevicesBox *>();
    // The box is looked up again on each try, because a reload may replace the widget and leave an
    // earlier pointer dangling. The null check covers the moment when there is no box.
    QVERIFY(until([&] {
        box = w.page->devicesHolder()->findChild<MDevicesBox *>();
        return box && box->rows().size() == 1;
    }));
    QVERIFY(!box->revokeRow()); // one session: no row
}

void TestSettingsPage::bankDevice()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    // This test needs the bank list alone, so it waits for that and not for the whole page.
    QVERIFY(until([&] { return w.page->bankBox()->list().has_value(); }));
    w.page->bankBox()->rows().at(1)->click();
    QVERIFY(w.page->bankOpen());
    QVERIFY(w.page->bankSheet());
    w.page->bankSheet()->removeButton()->click();
    // The removal closes the sheet and raises the reload counter from 0 to 1. The shorter list
    // comes with the reply to that reload, so the row count is waited for separately, with loading
    // finished.
    QVERIFY(until([&] { return !w.page->bankOpen() && w.page->bankReload() == 1; }));
    QVERIFY(until([&] { return w.page->bankBox()->rows().size() == 1 && !w.page->bankBox()->loading(); }));
    // The second row stands for bd-2, so this shows that the removal named the device that was
    // clicked.
    QCOMPARE(s.f.count("DELETE", "/api/bank/devices/bd-2"), 1);
}

void TestSettingsPage::emailChange_data()
{
    // Column names and types have to match the QFETCH lines in emailChange, or the fetch fails at
    // run time.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("note");
    // The demo server answers by the code itself: 111111 is wrong, 000000 has expired and 123456
    // is accepted.
    QTest::newRow("wrong code") << "111111" << false << QStringLiteral("הקוד שגוי.");
    QTest::newRow("expired code") << "000000" << false << QStringLiteral("תוקף הקוד פג. שולחים קוד חדש ומנסים שוב.");
    QTest::newRow("right code") << "123456" << true << QStringLiteral("הכתובת אושרה");
}

void TestSettingsPage::emailChange()
{
    QFETCH(QString, code);
    QFETCH(bool, accepted);
    QFETCH(QString, note);
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    auto *d = openEdit(w.page, QStringLiteral("email"));
    QVERIFY(d);
    // A blank field asks for an address and sends nothing.
    d->send();
    QCOMPARE(d->error(), std::optional<QString>(QStringLiteral("צריך להקליד כתובת")));
    // A reader is told of the line as it shows.
    auto *said = d->findChild<MDialogErr *>();
    QVERIFY(said && said->isVisible() && said->text() == QStringLiteral("צריך להקליד כתובת"));
    QCOMPARE(QAccessible::queryAccessibleInterface(said)->role(), QAccessible::Notification);
    d->field()->setText(QStringLiteral("  new@pelvo.example "));
    d->send();
    QVERIFY(until([&] { return d->step() == QLatin1String("code"); }));
    QCOMPARE(d->sentTo(), QStringLiteral("new@pelvo.example"));
    QVERIFY(d->titleText()->text() == QStringLiteral("החלפת כתובת הדוא״ל"));
    // U+2066 and U+2069 isolate the address as left-to-right text. Without them the Hebrew
    // sentence around it could reorder the punctuation next to it.
    QVERIFY(d->subText()->shown().contains(QChar(0x2066) + QStringLiteral("new@pelvo.example") + QChar(0x2069)));
    // No button is pressed after typing: the sixth digit starts the check. The checking state is
    // read at once, before the reply can be handled.
    QTest::keyClicks(d->codeBoxes()->field(), code);
    QCOMPARE(d->codeState(), MCodeState::checking);
    if (!accepted) {
        QVERIFY(until([&] { return d->codeState() == MCodeState::bad; }));
        QCOMPARE(d->codeNote(), std::optional<QString>(note));
        // Deleting a digit clears the red state.
        QTest::keyClick(d->codeBoxes()->field(), Qt::Key_Backspace);
        QCOMPARE(d->codeState(), MCodeState::idle);
        // Rejected rows end here with the dialog still open; the rest applies to the accepted
        // code.
        return;
    }
    // The dialog shows the good state for a while before it closes. State and note have to be read
    // before the next wait, since d must not be used once the dialog is gone.
    QVERIFY(until([&] { return d->codeState() == MCodeState::good; }));
    QCOMPARE(d->codeNote(), std::optional<QString>(note));
    QVERIFY(until([&] { return !w.page->dialog(); }));
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("כתובת הדוא״ל הוחלפה. מעכשיו נכנסים איתה"));
    // The model's own user record carries the new address too, not just the dialog.
    QCOMPARE(s.m->me()->email, QStringLiteral("new@pelvo.example"));
}

void TestSettingsPage::emailRateLimitAndNetwork()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    auto *d = openEdit(w.page, QStringLiteral("email"));
    d->field()->setText(QStringLiteral("many@pelvo.example"));
    // Six sends to one address go past the server's limit of five. After a send that got through,
    // back() returns from the code step to the address step so that the next one can go out. The
    // sixth is refused, which leaves the dialog on the "value" step with the error.
    for (int i = 0; i < 6; ++i) {
        d->back();
        d->send();
        QVERIFY(until([&] { return !d->busy(); }));
    }
    QCOMPARE(d->error(), std::optional<QString>(QStringLiteral("ביקשתם יותר מדי קודים. נסו שוב בעוד כמה דקות.")));
    QCOMPARE(d->step(), QStringLiteral("value"));
    // A transport failure shows the transport's message.
    s.f.server.on("POST", "/api/account/email", ScriptedReply::closeConnection());
    d->field()->setText(QStringLiteral("other@pelvo.example"));
    d->send();
    QVERIFY(until([&] { return !d->busy(); }));
    // The wording comes from the transport, so the test asks just for some text and not for an
    // exact one.
    QVERIFY(d->error() && !d->error()->isEmpty());
    QCOMPARE(d->step(), QStringLiteral("value"));
}

void TestSettingsPage::phoneAddAndRemove()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    auto *d = openEdit(w.page, QStringLiteral("phone"));
    // The demo account starts without a phone, so the dialog offers to add one. Once a number is
    // stored, the same dialog also leads to removal.
    QCOMPARE(d->titleText()->text(), QStringLiteral("הוספת מספר טלפון"));
    QCOMPARE(d->via(), QStringLiteral("whatsapp")); // the first offered way
    QCOMPARE(d->wayRows().size(), 3);
    // The ways stand in the order whatsapp, sms, call; row 1 is therefore sms. Reordering them
    // breaks the index here and those in phoneLandline.
    d->wayRows().at(1)->click();
    QCOMPARE(d->via(), QStringLiteral("sms"));
    d->field()->setText(QStringLiteral("054-1234567"));
    d->send();
    QVERIFY(until([&] { return d->step() == QLatin1String("code"); }));
    QVERIFY(!d->called());
    QVERIFY(d->subText()->shown().contains(QStringLiteral("054-1234567")));
    QTest::keyClicks(d->codeBoxes()->field(), QStringLiteral("123456"));
    QVERIFY(until([&] { return !w.page->dialog(); }));
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("הטלפון נשמר. בכניסה אפשר לקבל אליו את הקוד"));
    // The dialog closes before the page has the new status. Waiting for the reload matters because
    // the dialog opened next has to show the stored number.
    QVERIFY(until([&] { return w.page->status() && w.page->status()->sms.enrolled && !w.page->loading(); }));
    // Remove it again.
    d = openEdit(w.page, QStringLiteral("phone"));
    // d was assigned again above, since the first dialog has closed and its pointer is stale.
    QCOMPARE(d->currentValue(), QStringLiteral("054-1234567"));
    d->toRemove();
    QCOMPARE(d->titleText()->text(), QStringLiteral("הסרת הטלפון"));
    // The second button changes its task with the step: here it confirms the removal, while in
    // phoneLandline it offers the call.
    d->secondButton()->click();
    QVERIFY(until([&] { return !w.page->dialog(); }));
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("הטלפון הוסר. הקוד ימשיך להגיע בדוא״ל"));
    QVERIFY(until([&] { return w.page->status() && !w.page->status()->sms.enrolled && !w.page->loading(); }));
}

void TestSettingsPage::phoneLandline()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    auto *d = openEdit(w.page, QStringLiteral("phone"));
    d->field()->setText(QStringLiteral("03-1234567"));
    // Typing the number is enough to switch the mode, as 03 is a fixed-line prefix. shownVia turns
    // to call at once, while via keeps the earlier whatsapp choice until the send makes it call.
    QVERIFY(d->landlineMode());
    QCOMPARE(d->shownVia(), QStringLiteral("call"));
    QCOMPARE(d->via(), QStringLiteral("whatsapp"));
    QCOMPARE(d->secondButton()->title(), QStringLiteral("התקשרו אליי"));
    // Whatsapp can't reach a landline, so its row is disabled, while the call row at index 2 stays
    // usable.
    QVERIFY(!d->wayRows().at(0)->isEnabled());
    QVERIFY(d->wayRows().at(2)->isEnabled());
    d->send();
    QVERIFY(until([&] { return d->step() == QLatin1String("code"); }));
    QVERIFY(d->called());
    QVERIFY(!d->noSms()); // a landline
    QCOMPARE(d->via(), QStringLiteral("call"));
    QVERIFY(d->subText()->shown().startsWith(QStringLiteral("התקשרנו ל-")));
    QCOMPARE(d->secondButton()->title(), QStringLiteral("להתקשר שוב"));
    // A wrong code keeps the digits and shows the server's message.
    QTest::keyClicks(d->codeBoxes()->field(), QStringLiteral("111111"));
    QVERIFY(until([&] { return d->codeState() == MCodeState::bad; }));
    QCOMPARE(d->code(), QStringLiteral("111111"));
}

void TestSettingsPage::googleLinkAndRemove()
{
    Session s;
    QVERIFY(s.start());
    // This plays the part of the browser: it receives the address the app wants to open and gives
    // the one the browser would come back with. The state value is copied from the request so that
    // the app can match the answer to it. It has to be in place before the Google button is
    // clicked.
    s.f.platform->answer = [](const QUrl &page) -> std::optional<QUrl> {
        const QString state = QUrlQuery(page).queryItemValue(QStringLiteral("state"));
        return QUrl(QStringLiteral("mirul://auth?link=L1&state=") + state);
    };
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    auto *card = w.page->firstRow()->findChild<MAccountEmailCard *>();
    // isVisibleTo(card) asks whether the button is hidden within the card, whatever the state of
    // the window around it.
    QVERIFY(!card->removeButton()->isVisibleTo(card));
    card->linkButton()->click();
    auto *link = qobject_cast<MGoogleLinkDialog *>(w.page->dialogView());
    QVERIFY(link);
    link->googleButton()->click();
    QVERIFY(until([&] { return !w.page->dialog(); }));
    QVERIFY(s.m->me()->google);
    QCOMPARE(s.m->me()->google->email, QStringLiteral("google.demo@pelvo.example"));
    // The same card pointer is used after linking, so the card has to update itself in place: the
    // remove button appears and the link text turns to "replace".
    QVERIFY(card->removeButton()->isVisibleTo(card));
    QCOMPARE(card->linkText()->text(), QStringLiteral("החלפה"));

    card->removeButton()->click();
    auto *remove = qobject_cast<MGoogleRemoveDialog *>(w.page->dialogView());
    QVERIFY(remove && remove->removable());
    remove->mainButton()->click();
    QVERIFY(until([&] { return !w.page->dialog(); }));
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("הכניסה עם Google הוסרה."));
    QVERIFY(!s.m->me()->google);
}

void TestSettingsPage::passwordChecks_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("next2");
    QTest::addColumn<QString>("error");
    // Three blanks count as no password. Blanks around a real password are kept, as passwordChange
    // shows.
    QTest::newRow("blank current") << "   " << "abcdefgh" << "abcdefgh" << "צריך את הסיסמה הנוכחית";
    // Both rules are broken here: 7 letters, and a repeat that differs. The length error has to be
    // the one shown.
    QTest::newRow("short wins over mismatch") << "old" << "abcdefg" << "x" << "הסיסמה החדשה צריכה להכיל לפחות 8 תווים";
    QTest::newRow("mismatch") << "old" << "abcdefgh" << "abcdefgH" << "שתי הסיסמאות החדשות אינן זהות";
    // Eight letters sit exactly on the limit, though they take 16 bytes in UTF-8. The last letters
    // differ, so getting the mismatch error proves that the length check was passed.
    QTest::newRow("eight Hebrew letters pass the length check") << "old" << "אבגדהוזח" << "אבגדהוזט"
                                                               << "שתי הסיסמאות החדשות אינן זהות";
    // Seven emoji take 14 UTF-16 units in a QString, so a check on size() would let them through.
    // Counted as characters they are 7, one short of 8.
    QTest::newRow("emoji count once") << "old" << "😀😀😀😀😀😀😀" << "😀😀😀😀😀😀😀"
                                      << "הסיסמה החדשה צריכה להכיל לפחות 8 תווים";
}

void TestSettingsPage::passwordChecks()
{
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, next2);
    QFETCH(QString, error);
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    // There is no wait for loading, because these checks happen on the page before it asks the
    // server for anything.
    typePasswords(w.page, current, next, next2);
    w.page->passwordButton()->click();
    QCOMPARE(w.page->error(), std::optional<QString>(error));
    QVERIFY(!w.page->busy());
    // A request sent by mistake gets time to arrive here; without the pause a count of 0 would
    // prove little.
    settle();
    QCOMPARE(s.f.count("POST", "/api/auth/password"), 0);
}

void TestSettingsPage::passwordChange()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    typePasswords(w.page, QStringLiteral("wrong-password"), QStringLiteral("new secret 1"), QStringLiteral("new secret 1"));
    w.page->passwordButton()->click();
    QVERIFY(until([&] { return !w.page->busy(); }));
    QCOMPARE(w.page->error(), std::optional<QString>(QStringLiteral("הסיסמה הנוכחית שגויה.")));
    QCOMPARE(w.page->next(), QStringLiteral("new secret 1")); // fields keep the typing
    // The password never shows in the clear.
    QCOMPARE(w.page->nextField()->edit()->echoMode(), QLineEdit::Password);
    // Just the current password is typed again, since the new pair is still in its fields from the
    // failed attempt.
    w.page->currentField()->setText(QStringLiteral(" old one "));
    w.page->passwordButton()->click();
    QVERIFY(until([&] { return !w.page->busy(); }));
    QVERIFY(!w.page->error());
    QCOMPARE(ModelTest::toastText(*s.m), QStringLiteral("הסיסמה שונתה, וההתחברויות במכשירים האחרים נותקו"));
    // Success empties the fields, in contrast to the refused attempt above, which kept them.
    QCOMPARE(w.page->current(), QString());
    QCOMPARE(w.page->next(), QString());
    // The list holds both attempts, the refused one first, so last() is the one that succeeded.
    const auto sent = s.f.server.requestsTo("POST", "/api/auth/password");
    QCOMPARE(sent.last().json().value("current").toString(), QStringLiteral(" old one ")); // as typed
}

void TestSettingsPage::passwordByCode()
{
    Session s;
    QVERIFY(s.start());
    PageWindow w(*s.m);
    QVERIFY(w.loaded());
    w.page->forgotLink()->click();
    // Read without a wait: the click itself has to set the flag, before a reply is in.
    QVERIFY(w.page->sendingCode());
    QVERIFY(until([&] { return !w.page->sendingCode(); }));
    // passCode holds the address the code went to. While it has a value the page shows the code
    // boxes in place of the current password; a successful change empties it again.
    QCOMPARE(w.page->passCode(), std::optional<QString>(s.m->me()->email));
    QVERIFY(w.page->passCodeBoxes()->isVisible());
    QVERIFY(!w.page->currentField()->isVisible());
    // Blank code on the code way.
    w.page->nextField()->setText(QStringLiteral("abcdefgh"));
    w.page->next2Field()->setText(QStringLiteral("abcdefgh"));
    w.page->passwordButton()->click();
    // The new pair is valid and equal, so the blank code is the one error left to report.
    QCOMPARE(w.page->error(), std::optional<QString>(QStringLiteral("צריך את קוד האימות מהמייל")));
    QTest::keyClicks(w.page->passCodeBoxes()->field(), QStringLiteral("000000"));
    QVERIFY(until([&] { return w.page->passCodeState() == MCodeState::bad; }));
    QCOMPARE(w.page->passCodeNote(), std::optional<QString>(QStringLiteral("תוקף הקוד פג. שולחים קוד חדש ומנסים שוב.")));
    QTest::keyClick(w.page->passCodeBoxes()->field(), Qt::Key_Backspace);
    QCOMPARE(w.page->passCodeState(), MCodeState::idle);
    // Backspace left five zeros, so typing 5 completes 000005 and starts a new check. The password
    // request below has to carry that same code.
    QTest::keyClicks(w.page->passCodeBoxes()->field(), QStringLiteral("5"));
    QVERIFY(until([&] { return w.page->passCodeState() == MCodeState::good; }));
    w.page->setProperty("dummy", 0);
    w.page->passwordButton()->click();
    QVERIFY(until([&] { return !w.page->busy(); }));
    QVERIFY(!w.page->passCode());
    QCOMPARE(s.f.server.requestsTo("POST", "/api/auth/password").last().json().value("code").toString(),
             QStringLiteral("000005"));
}

void TestSettingsPage::appTab()
{
    Session s;
    QVERIFY(s.start());
    int applied = 0;
    PageWindow w(*s.m);
    MAppSettings::setMenuBarHook([&] { ++applied; });
    w.page->setTab(QStringLiteral("app"));
    // The tray and log-in switch: off until the user turns it on; a click stores it
    // and asks the agent once.
    QVERIFY(!w.page->menuBar());
    w.page->menuBarSwitch()->click();
    QVERIFY(w.page->menuBar());
    QCOMPARE(applied, 1);
    QCOMPARE(UserDefaults::standard()->value(QStringLiteral("menubar.on")), std::optional<QJsonValue>(true));
    // Theme: the current option calls nothing; another one chooses it.
    const QString before = s.m->theme();
    w.page->themeOpts()->option(2)->click();
    QCOMPARE(s.m->theme(), QStringLiteral("dark"));
    QCOMPARE(Theme::shared().choice(), QStringLiteral("dark"));
    QVERIFY(w.page->themeOpts()->option(2)->on());
    // The choice shows on the page at once, but its request reaches the server later, so the count
    // is waited for.
    QVERIFY(until([&] { return s.f.count("PUT", "/api/me/theme") == 1; }));
    w.page->themeOpts()->option(2)->click();
    // The pause gives an unwanted second request time to arrive, so a count still at 1 shows that
    // the click on the current option sent nothing.
    settle();
    QCOMPARE(s.f.count("PUT", "/api/me/theme"), 1);
    Theme::shared().setChoice(QStringLiteral("light"));
    Q_UNUSED(before);
    QVERIFY(MAppSettings::appVersionLine().startsWith(QStringLiteral("Pelvo ")));
}

void TestSettingsPage::languageTurnsWindow()
{
    Session s;
    QVERIFY(s.start());
    MRouter rootRouter;
    // This is a second window on the same model, apart from the page's own. The clicks below
    // happen in the page, so root turns only if it follows the language change itself.
    MRoot root(*s.m, rootRouter);
    root.resize(900, 700);
    root.show();
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
    PageWindow w(*s.m);
    w.page->setTab(QStringLiteral("app"));
    MLangList *list = w.page->langList();
    // The rows are picked by index: 1 is Hebrew, 2 English and 4 Russian. A change to the order of
    // the list has to be carried over here.
    QCOMPARE(list->rows().size(), 5);
    list->rows().at(2)->click(); // English
    QCOMPARE(I18n::lang(), QStringLiteral("en"));
    QCOMPARE(s.m->langChosen(), std::optional<QString>(QStringLiteral("en")));
    QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
    QVERIFY(list->rows().at(2)->current());
    list->rows().at(4)->click(); // Russian, also left to right
    QCOMPARE(root.layoutDirection(), Qt::LeftToRight);
    list->rows().at(1)->click(); // Hebrew
    QCOMPARE(I18n::lang(), QStringLiteral("he"));
    QCOMPARE(root.layoutDirection(), Qt::RightToLeft);
    // Three clicks chose a language, and each has to send one request; the last may still be on
    // its way, hence the wait.
    QVERIFY(until([&] { return s.f.count("PUT", "/api/me/lang") == 3; }));
}

PELVO_TEST_MAIN(TestSettingsPage)
#include "tst_settingspage.moc"
