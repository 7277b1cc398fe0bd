// The business details form: starting values, the type list and the tax label,
// the local checks and when their messages show, what a submission sends to the
// loopback server, and how the server's refusals are shown.

#include "desktop/DesktopTest.h"
#include "desktop/LangCheck.h"
#include "Desktop/Settings/BusinessForm/MBusinessForm.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Core/data/Money.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace ModelTest;

namespace {

// Replaces what the field holds. insert() adds text at the cursor, so without the clear() before
// it a starting value, such as the stored email address, would stay in front of the new text.
void type(MField *field, const QString &text)
{
    field->edit()->setFocus();
    field->edit()->clear();
    field->edit()->insert(text);
}

// The key goes straight to the field's line edit, so whether Return submits depends on the field
// pressed and not on where the focus is.
void pressReturn(MField *field)
{
    QTest::keyClick(field->edit(), Qt::Key_Return);
}

} // namespace

// Tests of the form against a scripted server on the loopback. Qt Test calls initTestCase() once
// and runs init() and cleanup() around each test function and each of its data rows, so no row
// sees the model, the request counts or the form of another. A slot ending in _data supplies the
// rows for the slot of the same name. The usual path is: set the model, make() the form, type,
// submit(), then wait on busy() or onDone and look at what the server recorded.
class TestBusinessForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void typeListAndLabels();
    void startingValues_data();
    void startingValues();
    void taxMessage_data();
    void taxMessage();
    void blankEntriesSendNothing_data();
    void blankEntriesSendNothing();
    void emailMessageAfterSubmission();
    void sendsCleanValues();
    void paddedTaxNumber();
    void activityCutAndChecked();
    void termsGate();
    void returnSubmitsOnlyInTaxAndEmail();
    void refusals_data();
    void refusals();
    void busyIgnoresSecondSubmission();
    void closingDoesNotCutTheSetUp();
    void compactLayout();
    void compactShowsBadStoredEmail();
    void legalLinks();
    void shots();

private:
    MBusinessForm *make(bool inlineLayout = false, const QString &reason = QString());
    void scriptSetup(const ScriptedReply &reply);
    void fillRequired();
    void submitSlowSetUp(int &done);

    // Declared before the form, so it is destroyed after it: the form is built on this fixture's
    // model and its serverUrl reads this fixture's server.
    std::unique_ptr<Fixture> f;
    std::unique_ptr<MBusinessForm> form;
};

void TestBusinessForm::initTestCase()
{
    ViewkitTest::setUp();
    DesktopTest::useLang(QStringLiteral("he"));
}

// The replies are scripted before the store settles, since its opening reads need answers. The
// set-up succeeds with an empty object unless a test scripts something else.
void TestBusinessForm::init()
{
    f = std::make_unique<Fixture>();
    QVERIFY(f->start());
    scriptOpening(f->server);
    scriptSetup(json("{}"));
    DesktopTest::settledStore(*f);
}

void TestBusinessForm::cleanup()
{
    // No request may outlive the transport it runs on.
    if (form)
        QVERIFY(until([this] { return !form->busy(); }));
    // Also covers a test that closed its form itself: there is no busy() left to ask then, but its
    // set-up or the read after it may still be running.
    settle();
    form.reset();
    f.reset();
}

// Builds and shows the form; the pointer returned stays owned by the `form` member. The model must
// be filled before this call, because the form takes its starting values once. The assignment
// builds the new form before it destroys the old one, so a test that makes a second form resets
// the first beforehand.
MBusinessForm *TestBusinessForm::make(bool inlineLayout, const QString &reason)
{
    form = std::make_unique<MBusinessForm>(*f->model, reason, inlineLayout);
    // The legal links are built on this address, which is what legalLinks() compares them with.
    form->serverUrl = [this] { return f->server.baseUrl(); };
    form->resize(420, 700);
    // Shown for the isVisible() checks: a child of a hidden window never counts as visible.
    form->show();
    return form.get();
}

void TestBusinessForm::scriptSetup(const ScriptedReply &reply)
{
    f->server.on("PUT", "/api/business/setup", reply);
}

// The entries a submission needs, valid: a legal name and a tax number.
void TestBusinessForm::fillRequired()
{
    // The email is not typed here: it comes from the signed-in user or the business, so the model
    // must hold a valid one for the submission to go out.
    type(form->legalField(), QStringLiteral("דנה"));
    type(form->taxField(), QStringLiteral("514235613"));
}

// A ready user submits a filled form once while the server takes 200 ms over the
// set-up; `done` counts the form's completions.
void TestBusinessForm::submitSlowSetUp(int &done)
{
    // The delay keeps the set-up under way after submit() returns, which gives the caller time to
    // submit again or close the form.
    f->server.queue("PUT", "/api/business/setup", [](const RecordedRequest &) {
        QThread::msleep(200);
        return ScriptedReply::json(200, "{}");
    });
    // The user comes before the form: the email and the terms question are settled from the model
    // when the form loads.
    DesktopTest::ready(*f->model);
    // `done` is held by reference, so it has to outlive the wait for the completion.
    make()->onDone = [&done] { ++done; };
    fillRequired();
    form->submit();
}

void TestBusinessForm::typeListAndLabels()
{
    // The order is part of the check: the first key, osek_patur, is also what the form falls back
    // on for an unknown or empty type, as startingValues() shows.
    const auto types = MBusinessForm::types();
    QCOMPARE(types.size(), 5);
    QCOMPARE(types.first().first, QStringLiteral("osek_patur"));
    QStringList names;
    for (const auto &t : types)
        names.append(t.second);
    QCOMPARE(names, (QStringList{"עוסק פטור", "חברה בע״מ", "עוסק מורשה", "עמותה", "שותפות"}));

    DesktopTest::ready(*f->model);
    make();
    // Typed before the type is changed, so that the last check can tell that switching types
    // touches the label alone.
    type(form->taxField(), QStringLiteral("12345"));
    QCOMPARE(form->taxField()->caption()->text(), QStringLiteral("מספר עוסק"));
    const QList<QPair<QString, QString>> labels{{"company", "ח.פ."}, {"amuta", "מספר עמותה"},
                                                {"partnership", "מספר שותפות"}, {"osek_patur", "מספר עוסק"}};
    for (const auto &[key, label] : labels) {
        form->entitySelect()->setValue(key);
        QCOMPARE(form->taxField()->caption()->text(), label);
    }
    QCOMPARE(form->taxField()->text(), QStringLiteral("12345")); // the number typed stays
}

// "new business" shows three fallbacks: the placeholder name gives an empty field, the unknown
// type "bogus" gives osek_patur, and a user who has not accepted the terms is asked to. In the
// last row no user is set, so termsAccepted has no effect there: the email comes from the business
// and the terms are not shown.
void TestBusinessForm::startingValues_data()
{
    QTest::addColumn<QString>("legalName");
    QTest::addColumn<QString>("entity");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<bool>("termsAccepted");
    QTest::addColumn<QString>("wantLegal");
    QTest::addColumn<QString>("wantEntity");
    QTest::addColumn<QString>("wantEmail");
    QTest::addColumn<bool>("wantTerms");
    QTest::newRow("known") << "דנה לוי" << "company" << true << true << "דנה לוי" << "company"
                           << "dana@example.com" << false;
    QTest::newRow("new business") << "העסק שלי" << "bogus" << true << false << "" << "osek_patur"
                                  << "dana@example.com" << true;
    QTest::newRow("blank name, no user") << "  " << "" << false << true << "" << "osek_patur"
                                         << "office@studio.co.il" << false;
}

void TestBusinessForm::startingValues()
{
    QFETCH(QString, legalName);
    QFETCH(QString, entity);
    QFETCH(bool, withUser);
    QFETCH(bool, termsAccepted);
    Business b = DesktopTest::business();
    b.legalName = legalName;
    b.entityType = entity;
    b.taxId = QStringLiteral("514235613");
    b.email = QStringLiteral("office@studio.co.il");
    b.activity = QStringLiteral("עיצוב");
    AppModelTest::setBusiness(*f->model, b);
    if (withUser)
        AppModelTest::setMe(*f->model, DesktopTest::user(true, termsAccepted));
    make();
    QTEST(form->legalField()->text(), "wantLegal");
    QTEST(form->entitySelect()->value(), "wantEntity");
    QTEST(form->emailField()->text(), "wantEmail");
    QTEST(form->termsShown(), "wantTerms");
    QCOMPARE(form->taxField()->text(), QStringLiteral("514235613"));
    QCOMPARE(form->activityField()->text(), QStringLiteral("עיצוב"));
    // Loaded once: a later change of the model is not taken again.
    AppModelTest::setBusiness(*f->model, DesktopTest::business(QStringLiteral("b2")));
    form->load();
    QCOMPARE(form->taxField()->text(), QStringLiteral("514235613"));
}

// The check digit works on nine digits: double every second one, add the digits of each result,
// and the sum must divide by 10. 514235613 gives 5+2+4+4+3+1+6+2+3 = 30; ending in 6 it gives 33.
// Nine zeros sum to 0, which divides by 10, yet they are refused too. Eight digits may be an
// unfinished number, so 12345670 is faulted only on submission, when 012345670 gives 26. Blank
// text gets no message at either point.
void TestBusinessForm::taxMessage_data()
{
    QTest::addColumn<QString>("tax");
    QTest::addColumn<bool>("whileTyping");
    QTest::addColumn<bool>("afterSubmit");
    QTest::newRow("valid 9") << "514235613" << false << false;
    QTest::newRow("valid with dashes") << "51-423-5613" << false << false;
    QTest::newRow("bad 9") << "514235616" << true << true;
    QTest::newRow("nine zeros") << "000000000" << true << true;
    QTest::newRow("bad 8") << "12345670" << false << true;
    QTest::newRow("ten digits") << "1234567890" << true << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("spaces") << "   " << false << false;
}

void TestBusinessForm::taxMessage()
{
    QFETCH(QString, tax);
    QFETCH(bool, whileTyping);
    QFETCH(bool, afterSubmit);
    DesktopTest::ready(*f->model);
    make();
    type(form->taxField(), tax);
    QCOMPARE(form->taxMessageShown(), whileTyping);
    form->submit();
    // Read directly after submit(), with no wait: the local check has to be done by the time
    // submit() returns.
    QCOMPARE(form->taxMessageShown(), afterSubmit);
    // Gives a request sent by mistake the time to reach the server; without it the count of 0
    // could pass too early. The count is checked just for numbers that have no canonical form,
    // blank ones included.
    settle();
    if (!IlId::canon(tax))
        QCOMPARE(f->count("PUT", "/api/business/setup"), 0);
}

// One entry is blank in each row and the other two are valid, so the blank one alone must hold the
// submission back.
void TestBusinessForm::blankEntriesSendNothing_data()
{
    QTest::addColumn<QString>("legal");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("mail");
    QTest::newRow("no name") << "" << "514235613" << "a@b.co";
    QTest::newRow("no tax") << "דנה" << "" << "a@b.co";
    QTest::newRow("no mail") << "דנה" << "514235613" << "";
}

void TestBusinessForm::blankEntriesSendNothing()
{
    QFETCH(QString, legal);
    QFETCH(QString, tax);
    QFETCH(QString, mail);
    scriptSetup(json("{}"));
    DesktopTest::ready(*f->model);
    make();
    type(form->legalField(), legal);
    type(form->taxField(), tax);
    type(form->emailField(), mail);
    form->submit();
    settle();
    QCOMPARE(f->count("PUT", "/api/business/setup"), 0);
    // No message for an empty field.
    QVERIFY(!form->taxMessageShown());
    QVERIFY(!form->emailMessageShown());
    QVERIFY(!form->error());
}

void TestBusinessForm::emailMessageAfterSubmission()
{
    DesktopTest::ready(*f->model);
    make();
    fillRequired();
    type(form->emailField(), QStringLiteral("dana@example"));
    QVERIFY(!form->emailMessageShown());
    form->submit();
    QVERIFY(form->emailMessageShown());
    type(form->emailField(), QStringLiteral("dana@example.com"));
    QVERIFY(!form->emailMessageShown());
    type(form->emailField(), QStringLiteral("x@y"));
    QVERIFY(form->emailMessageShown()); // the flag stays for the life of the form
}

// The entries are untidy on purpose. Outer spaces go, the dashes leave the tax number, the address
// is put in lower case, and a run of spaces or line breaks inside the activity becomes one space.
void TestBusinessForm::sendsCleanValues()
{
    scriptSetup(json("{}"));
    DesktopTest::ready(*f->model);
    int done = 0;
    make()->onDone = [&done] { ++done; };
    type(form->legalField(), QStringLiteral("  סטודיו דנה בע״מ \n"));
    form->entitySelect()->setValue(QStringLiteral("company"));
    type(form->taxField(), QStringLiteral("51-423-5613"));
    type(form->emailField(), QStringLiteral("  Dana@Example.COM "));
    form->activityField()->setText(QStringLiteral("  עיצוב   גרפי\n\nושיווק  "));
    form->submit();
    // busy() must already be true when submit() returns: that is what holds off a second press
    // before the event loop runs again.
    QVERIFY(form->busy());
    QVERIFY(form->mainButton()->busy());
    QVERIFY(until([&done] { return done == 1; }));
    QVERIFY(!form->busy());
    const QJsonObject body = f->server.requestsTo("PUT", "/api/business/setup").first().json();
    QCOMPARE(body.value("legalName").toString(), QStringLiteral("סטודיו דנה בע״מ"));
    QCOMPARE(body.value("entityType").toString(), QStringLiteral("company"));
    QCOMPARE(body.value("taxId").toString(), QStringLiteral("514235613"));
    QCOMPARE(body.value("email").toString(), QStringLiteral("dana@example.com"));
    QCOMPARE(body.value("activity").toString(), QStringLiteral("עיצוב גרפי ושיווק"));
    QVERIFY(body.value("acceptTerms").isNull() || body.value("acceptTerms").isUndefined()); // not asked
}

// 12345674 becomes 012345674, whose check sum is 0+2+2+6+4+1+6+5+4 = 30. The zero in front is part
// of what is sent, so the body is compared as text and not as a number.
void TestBusinessForm::paddedTaxNumber()
{
    scriptSetup(json("{}"));
    DesktopTest::ready(*f->model);
    int done = 0;
    make()->onDone = [&done] { ++done; };
    type(form->legalField(), QStringLiteral("דנה"));
    type(form->taxField(), QStringLiteral("12345674")); // 8 digits, valid once padded
    QVERIFY(!form->taxMessageShown());
    type(form->emailField(), QStringLiteral("dana@example.com"));
    form->submit();
    QVERIFY(until([&done] { return done == 1; }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/business/setup").first().json().value("taxId").toString(),
             QStringLiteral("012345674"));
}

void TestBusinessForm::activityCutAndChecked()
{
    DesktopTest::ready(*f->model);
    make();
    // Both ways in are cut: 300 letters set from code come down to ACTIVITY_MAX, and 250 typed
    // come down to 200.
    form->activityField()->setText(QString(300, u'א'));
    QCOMPARE(form->activityField()->text().size(), MBusinessForm::ACTIVITY_MAX);
    type(form->activityField(), QString(250, u'ב'));
    QCOMPARE(form->activityField()->text(), QString(200, u'ב'));

    // The compact form has no activity field: a stored activity that is too long
    // blocks the save with its message.
    Business b = DesktopTest::business();
    // Ten over the limit of 200, and put in the model, since the field itself would cut it.
    b.activity = QString(210, u'ג');
    AppModelTest::setBusiness(*f->model, b);
    form.reset();
    scriptSetup(json("{}"));
    make(true);
    // The other entries are made valid, so the stored activity is the one thing left to block the
    // save.
    fillRequired();
    form->submit();
    settle();
    QCOMPARE(f->count("PUT", "/api/business/setup"), 0);
    QCOMPARE(form->activityMessage(), QStringLiteral("תחום העיסוק ארוך מדי (עד 200 תווים)"));
}

// The message belongs to a submission, not to the switch: submitting with the switch off raises
// it, turning the switch on clears it, and turning it off again leaves it cleared. Once accepted,
// the body carries acceptTerms as true; sendsCleanValues() covers the user who is not asked.
void TestBusinessForm::termsGate()
{
    scriptSetup(json("{}"));
    DesktopTest::ready(*f->model, DesktopTest::user(true, false));
    int done = 0;
    make()->onDone = [&done] { ++done; };
    QVERIFY(form->termsShown());
    QVERIFY(form->termsSwitch()->isVisible());
    fillRequired();
    form->submit();
    QVERIFY(form->termsMessageShown());
    settle();
    QCOMPARE(f->count("PUT", "/api/business/setup"), 0);
    form->termsSwitch()->setOn(true);
    QVERIFY(!form->termsMessageShown());
    form->termsSwitch()->setOn(false);
    QVERIFY(!form->termsMessageShown()); // turning it off does not bring the message back
    form->termsSwitch()->setOn(true);
    form->submit();
    QVERIFY(until([&done] { return done == 1; }));
    QCOMPARE(f->server.requestsTo("PUT", "/api/business/setup").first().json().value("acceptTerms"),
             QJsonValue(true));
}

void TestBusinessForm::returnSubmitsOnlyInTaxAndEmail()
{
    scriptSetup(json("{}"));
    DesktopTest::ready(*f->model);
    int done = 0;
    make()->onDone = [&done] { ++done; };
    fillRequired();
    pressReturn(form->legalField());
    pressReturn(form->activityField());
    // Return in the legal name or the activity must send nothing even after pending work has run;
    // the form is complete here, so an empty entry cannot be the reason.
    settle();
    QCOMPARE(f->count("PUT", "/api/business/setup"), 0);
    pressReturn(form->emailField());
    // The first set-up has to end before the next Return, because a busy form ignores a further
    // submission. The second completion also shows that the form can be used again after a
    // success.
    QVERIFY(until([&done] { return done == 1; }));
    pressReturn(form->taxField());
    QVERIFY(until([&done] { return done == 2; }));
}

// A taken tax number is the special case: it leaves the form's own error empty and sets
// taxIdTaken() in the business store. The other refusal shows the server's words in the form and
// leaves that flag alone.
void TestBusinessForm::refusals_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("taken");
    QTest::newRow("tax id taken") << "taxid_taken" << "המספר כבר רשום" << 409 << QString() << true;
    QTest::newRow("other refusal") << "bad_email" << "כתובת לא מתקבלת" << 400 << QStringLiteral("כתובת לא מתקבלת")
                                   << false;
}

void TestBusinessForm::refusals()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(int, status);
    QFETCH(QString, shown);
    QFETCH(bool, taken);
    scriptSetup(ScriptedReply::error(status, code, message));
    DesktopTest::ready(*f->model);
    int done = 0;
    make()->onDone = [&done] { ++done; };
    fillRequired();
    form->submit();
    QVERIFY(until([this] { return !form->busy(); }));
    QCOMPARE(done, 0);
    // An unset error reads as an empty string here, which is what the "tax id taken" row expects.
    QCOMPARE(form->error().value_or(QString()), shown);
    QCOMPARE(BusinessStore::of(*f->model).taxIdTaken(), taken);
    QCOMPARE(form->taxField()->text(), QStringLiteral("514235613")); // entries stay
    // A new submission clears the message first.
    f->server.clearScripts();
    // clearScripts() drops the opening replies along with the refusal, and a set-up that succeeds
    // reads the business again, so both are scripted anew.
    scriptOpening(f->server);
    scriptSetup(json("{}"));
    form->submit();
    // Looked at before the new reply can be handled, so it is the submission that clears the
    // message and not its success.
    QVERIFY(!form->error());
    QVERIFY(until([&done] { return done == 1; }));
}

void TestBusinessForm::busyIgnoresSecondSubmission()
{
    int done = 0;
    submitSlowSetUp(done);
    // Two ways to submit again during the 200 ms: the call itself and Return in the tax field. One
    // PUT and one completion must come of all three.
    form->submit();
    pressReturn(form->taxField());
    QVERIFY(until([&done] { return done == 1; }));
    settle();
    QCOMPARE(f->count("PUT", "/api/business/setup"), 1);
    // Cancel stays active while busy.
    QVERIFY(!form->cancelButton()->disabled());
}

void TestBusinessForm::closingDoesNotCutTheSetUp()
{
    int done = 0;
    submitSlowSetUp(done);
    // Counted before the form goes, so that a higher count can only come from a read made after
    // this point.
    const int readsBefore = f->count("GET", "/api/business");
    form.reset(); // the sheet closes while the server works
    // The set-up ends as it would have: the business is read again.
    QVERIFY(until([this, readsBefore] { return f->count("GET", "/api/business") > readsBefore; }));
    settle();
    QCOMPARE(done, 0); // nobody is left to tell
}

// The compact form has no activity field and no cancel button, so their accessors return null. The
// email field exists but stays hidden while the stored address is valid. The values without a
// visible field still go out from the model, cleaned: the two spaces in the activity become one.
void TestBusinessForm::compactLayout()
{
    scriptSetup(json("{}"));
    Business b = DesktopTest::business();
    b.activity = QStringLiteral("ייעוץ  מס");
    AppModelTest::setBusiness(*f->model, b);
    AppModelTest::setMe(*f->model, DesktopTest::user());
    AppModelTest::setPhase(*f->model, Phase::ready);
    int done = 0;
    make(true)->onDone = [&done] { ++done; };
    QVERIFY(!form->activityField());
    QVERIFY(!form->cancelButton());
    QVERIFY(!form->emailFieldShown());
    QVERIFY(!form->emailField()->isVisible());
    QCOMPARE(form->legalField()->caption()->text(), QStringLiteral("שם רשמי"));
    QCOMPARE(form->mainButton()->title(), QStringLiteral("שמירת פרטי העסק"));
    QVERIFY(!form->mainButton()->wide());
    type(form->taxField(), QStringLiteral("514235613"));
    form->submit();
    QVERIFY(until([&done] { return done == 1; }));
    const QJsonObject body = f->server.requestsTo("PUT", "/api/business/setup").first().json();
    QCOMPARE(body.value("email").toString(), QStringLiteral("dana@example.com"));
    QCOMPARE(body.value("activity").toString(), QStringLiteral("ייעוץ מס"));
}

// dana@localhost has no dot in its domain and fails the check, so the compact form shows a field
// it would otherwise hide. The field must not vanish once the text turns valid, or it would go
// from under the user's typing.
void TestBusinessForm::compactShowsBadStoredEmail()
{
    Me me = DesktopTest::user();
    me.email = QStringLiteral("dana@localhost");
    DesktopTest::ready(*f->model, me);
    make(true);
    // The stored address fails its check: the field is there to mend it.
    QVERIFY(form->emailFieldShown());
    QVERIFY(form->emailField()->isVisible());
    type(form->taxField(), QStringLiteral("514235613"));
    form->submit();
    QVERIFY(form->emailMessageShown());
    settle();
    QCOMPARE(f->count("PUT", "/api/business/setup"), 0);
    scriptSetup(json("{}"));
    int done = 0;
    form->onDone = [&done] { ++done; };
    type(form->emailField(), QStringLiteral("dana@example.com"));
    QVERIFY(!form->emailMessageShown());
    QVERIFY(form->emailField()->isVisible()); // stays while the user types
    form->submit();
    QVERIFY(until([&done] { return done == 1; }));
}

void TestBusinessForm::legalLinks()
{
    DesktopTest::ready(*f->model, DesktopTest::user(true, false));
    make();
    QList<QUrl> opened;
    // Takes the place of opening a browser: the address is recorded, and the click on the link is
    // played by emitting linkActivated.
    form->openLink = [&opened](const QUrl &url) { opened.append(url); };
    const QString base = f->server.baseUrl();
    // The query follows the look and the language in use, so this needs the Hebrew light state
    // that shots() puts back at its end.
    QCOMPARE(form->termsUrl().toString(), base + QStringLiteral("/terms?theme=light&lang=he"));
    QCOMPARE(form->privacyUrl().toString(), base + QStringLiteral("/privacy?theme=light&lang=he"));
    const QString html = form->termsLabel()->text();
    QVERIFY(html.contains(QStringLiteral("/terms?theme=light")));
    QVERIFY(html.contains(QStringLiteral("/privacy?theme=light")));
    QVERIFY(html.contains(QStringLiteral("underline")));
    Q_EMIT form->termsLabel()->linkActivated(form->termsUrl().toString());
    QCOMPARE(opened, QList<QUrl>{form->termsUrl()});
}

void TestBusinessForm::shots()
{
    for (const bool dark : {false, true}) {
        for (const QString &lang : QStringList{QStringLiteral("he"), QStringLiteral("en")} + ViewkitTest::MORE_LANGS) {
            // The further languages are drawn in the light look alone; Hebrew and English are
            // drawn in both.
            if (dark && ViewkitTest::MORE_LANGS.contains(lang))
                continue;
            DesktopTest::useLang(lang);
            Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            DesktopTest::ready(*f->model, DesktopTest::user(true, false));
            const QString tag = lang + (dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            for (const bool compact : {false, true}) {
                // The old form goes first, so that the new one is built wholly in the language and
                // look just chosen.
                form.reset();
                make(compact, compact ? QString() : QStringLiteral("הפעולה לא בוצעה, כי פרטי העסק לא הושלמו."));
                form->setLayoutDirection(Theme::direction());
                form->setFixedWidth(compact ? 560 : 400);
                // A number with a wrong check digit, submitted while the terms are not accepted:
                // the picture then shows the form with its messages, and as nothing is sent there
                // is no reply to wait for.
                type(form->taxField(), QStringLiteral("514235616"));
                form->submit();
                QVERIFY(DesktopTest::shoot(form.get(),
                                           (compact ? QStringLiteral("businessform-compact-") : QStringLiteral("businessform-"))
                                               + tag,
                                           W::c().card));
                const QString hebrew = ViewkitTest::hebrewReport(form.get(), lang, QStringLiteral("businessform-") + tag, ViewkitTest::DEMO_DATA);
                QVERIFY2(hebrew.isEmpty(), qPrintable(hebrew));
            }
        }
    }
    // Language and look are shared by the whole process and init() does not set them, so they are
    // put back for whatever runs next.
    DesktopTest::useLang(QStringLiteral("he"));
    Theme::shared().setChoice(QStringLiteral("light"));
}

PELVO_TEST_MAIN(TestBusinessForm)
#include "tst_businessform.moc"
