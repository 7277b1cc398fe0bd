// The settings area's account steps over the test server: the password set by the
// current one or by a mailed code (the body, the new password read as the request
// goes, a refusal in words, a declined prompt silent), what follows a change (the
// toast, the user read again), the code mailed and checked, and the business
// details' set-up (done, a taken tax number marked on the model, a refusal) and the
// form's model of it (busy, the outcome, an answer that never came said so, a form
// that let go mid-write); the page's password model telling each step's outcome, past the page that let it go.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/StepAsk.h"
#include "Core/ui/settings/BusinessFormModel.h"
#include "Core/ui/settings/BusinessSetup.h"
#include "Core/ui/settings/PasswordModel.h"
#include "Core/ui/settings/PasswordSteps.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QPointer>

using namespace ModelTest;

// Drives the password steps, the business set-up and the two models over them against a scripted
// local server. Each test puts replies on the endpoints, starts a step or calls a model, then
// checks three things: the returned outcome or signals, the requests the server recorded, and what
// the app shows or holds afterwards. Free steps are run to their end with Async::waitFor, while
// models are watched through their signals with until. The tests share the one fixture member,
// which is built anew before a test and taken down only once the server is idle.
class TstAccountSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void change_data();
    void change();
    void afterChange_data();
    void afterChange();
    void codeSentAndChecked();
    void passwordModel();
    void businessSetup_data();
    void businessSetup();
    void businessFormModel_data();
    void businessFormModel();
    void businessFormLetGoMidWrite();

private:
    void signIn(const QString &email);
    std::unique_ptr<AppFixture> a;
};

void TstAccountSteps::init()
{
    // Qt Test calls init before each data row as well as each plain test, so scripted replies and
    // recorded requests never carry over. The counts below, such as exactly one PUT, rest on that.
    a = std::make_unique<AppFixture>();
    QVERIFY(a->start());
}

void TstAccountSteps::cleanup()
{
    // The order matters: the server finishes its open exchanges first, then settle lets work still
    // pending in the app run, and only then is the fixture destroyed, so nothing late reaches an
    // app that is gone.
    QVERIFY(a->f.server.waitForIdle());
    settle();
    a.reset();
}

void TstAccountSteps::signIn(const QString &email)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.email = email;
    AppModelTest::setMe(*a->app, me);
}

void TstAccountSteps::change_data()
{
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("decline");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("revoked");
    QTest::addColumn<QString>("failure"); // "<none>" for none
    QTest::newRow("by password") << false << json(R"({"revoked":2})") << false << true << qint64(2) << "<none>";
    // An answer without "revoked" is read as 0 sign-outs, not as a failure.
    QTest::newRow("by code") << true << json("{}") << false << true << qint64(0) << "<none>";
    // The failure is expected to be the server's own message, word for word, not its code.
    QTest::newRow("refused") << false
                             << ScriptedReply::error(400, QStringLiteral("bad_password"), QStringLiteral("הסיסמה הנוכחית שגויה"))
                             << false << false << qint64(0) << "הסיסמה הנוכחית שגויה";
    // A 403 with this code makes the app ask for the password. Declining leaves ok false with no
    // failure text, so a caller must not take a missing failure for success.
    QTest::newRow("prompt declined") << false
                                     << ScriptedReply::error(403, QStringLiteral("password_step_required"),
                                                             QStringLiteral("נדרשת סיסמה"))
                                     << true << false << qint64(0) << "<none>";
}

void TstAccountSteps::change()
{
    QFETCH(bool, byCode);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, decline);
    QFETCH(bool, ok);
    QFETCH(qint64, revoked);
    QFETCH(QString, failure);
    a->f.server.on("POST", "/api/auth/password", reply);
    // Counts the calls of the callback below; the comparison with 1 at the end shows the new
    // password is fetched once, also when a prompt came in between.
    int asked = 0;
    // The change is started here but not yet waited for, because the declined row has to answer a
    // prompt while it is running.
    auto running = PasswordSteps::change(*a->app, byCode, QStringLiteral("proof"), [&asked] {
        ++asked;
        return QStringLiteral("new secret 1");
    });
    if (decline) {
        // The prompt appears only after the 403 has come back, so it has to be waited for before
        // it can be answered.
        QVERIFY(until([&] { return a->app->pwAsk() != nullptr; }));
        // Completing with false is the user declining. The change is held by this prompt, so it
        // must be answered before the wait below.
        a->app->pwAsk()->result.complete(false);
    }
    const PasswordSteps::Changed got = Async::waitFor(std::move(running));
    QCOMPARE(got.ok, ok);
    QCOMPARE(got.revoked, revoked);
    QCOMPARE(got.failure.value_or(QStringLiteral("<none>")), failure);
    const JObj body = parsed(a->f.server.requestsTo("POST", "/api/auth/password").first().body);
    // The same proof travels under "code" or "current" depending on byCode, so a swapped field
    // name would fail here.
    QCOMPARE(body.text(byCode ? "code" : "current"), QStringLiteral("proof"));
    QCOMPARE(body.text("new"), QStringLiteral("new secret 1"));
    QCOMPARE(asked, 1); // read as the request went out
}

void TstAccountSteps::afterChange_data()
{
    QTest::addColumn<bool>("hadPassword");
    QTest::addColumn<qint64>("revoked");
    QTest::addColumn<ScriptedReply>("me");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("email");
    QTest::newRow("first password") << false << qint64(0) << json(meJson()) << "הסיסמה נקבעה" << "dana@example.com";
    QTest::newRow("changed") << true << qint64(0) << json(meJson()) << "הסיסמה שונתה" << "dana@example.com";
    QTest::newRow("changed, others signed out")
        << true << qint64(3) << ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x"))
        << "הסיסמה שונתה, וההתחברויות במכשירים האחרים נותקו" << "old@example.com";
}

void TstAccountSteps::afterChange()
{
    QFETCH(bool, hadPassword);
    QFETCH(qint64, revoked);
    QFETCH(ScriptedReply, me);
    QFETCH(QString, toast);
    QFETCH(QString, email);
    a->f.server.on("GET", "/api/me", me);
    // Signed in with an address unlike the one in meJson(), since otherwise a successful read
    // could not be told from no read at all.
    signIn(QStringLiteral("old@example.com"));
    // The outcome is empty in the row with the 500 too: the password has already been changed, so
    // a failed read of the user is not reported as a failure of the step.
    QCOMPARE(outcomeOf(PasswordSteps::changed(*a->app, hadPassword, revoked)), QString());
    QCOMPARE(toastText(*a->app), toast);
    QCOMPARE(a->app->me()->email, email); // a failed read keeps the last record
}

void TstAccountSteps::codeSentAndChecked()
{
    // This address is the fallback expected further down, when the answer has no "sentTo".
    signIn(QStringLiteral("dana@example.com"));
    // Sent: where to, the account's own address when the server names none.
    a->f.server.on("POST", "/api/auth/password/code", json(R"({"sentTo":"d***@example.com"})"));
    PasswordSteps::CodeSent sent = Async::waitFor(PasswordSteps::sendCode(*a->app));
    QCOMPARE(sent.address.value_or(QString()), QStringLiteral("d***@example.com"));
    // Scripting the same route again replaces the earlier reply, so each sendCode below meets its
    // own answer.
    a->f.server.on("POST", "/api/auth/password/code", json("{}"));
    sent = Async::waitFor(PasswordSteps::sendCode(*a->app));
    QCOMPARE(sent.address.value_or(QString()), QStringLiteral("dana@example.com"));
    a->f.server.on("POST", "/api/auth/password/code",
                   ScriptedReply::error(429, QStringLiteral("rate_limited"), QStringLiteral("נסו שוב בעוד דקה")));
    sent = Async::waitFor(PasswordSteps::sendCode(*a->app));
    // On a refusal the address stays unset, even though the account's own would be at hand; a
    // caller can tell sent from refused by it.
    QVERIFY(!sent.address);
    QCOMPARE(sent.refused.value_or(QString()), QStringLiteral("נסו שוב בעוד דקה"));

    // Checked: good, or bad in the server's words, or the fallback without them.
    using K = PasswordSteps::CodeChecked::Kind;
    // The last row has an error with an empty message, and the note then comes from the app's own
    // text rather than staying blank.
    const struct
    {
        ScriptedReply reply;
        K kind;
        QString note;
    } checks[] = {
        {json("{}"), K::good, QString()},
        {ScriptedReply::error(400, QStringLiteral("bad_code"), QStringLiteral("הקוד פג")), K::bad, QStringLiteral("הקוד פג")},
        {ScriptedReply::error(400, QStringLiteral("bad_code"), QString()), K::bad, QStringLiteral("הקוד אינו נכון")},
    };
    for (const auto &c : checks) {
        a->f.server.on("POST", "/api/auth/password/code/check", c.reply);
        const PasswordSteps::CodeChecked got
            = Async::waitFor(PasswordSteps::checkCode(*a->app, QStringLiteral("123456")));
        QCOMPARE(int(got.kind), int(c.kind));
        QCOMPARE(got.note, c.note);
    }
    // Three checks were sent, one per row; the last one is looked at for the code's field name.
    const JObj body = parsed(a->f.server.requestsTo("POST", "/api/auth/password/code/check").last().body);
    QCOMPARE(body.text("code"), QStringLiteral("123456"));
}

void TstAccountSteps::passwordModel()
{
    signIn(QStringLiteral("old@example.com"));
    a->f.server.on("POST", "/api/auth/password/code", json(R"({"sentTo":"d***@example.com"})"));
    a->f.server.on("POST", "/api/auth/password/code/check",
                   ScriptedReply::error(400, QStringLiteral("bad_code"), QStringLiteral("הקוד פג")));
    // The queued refusal answers the first change. Once the queue is used up, the standing reply
    // set below takes over and holds the second change open.
    a->f.server.queue("POST", "/api/auth/password",
                      {ScriptedReply::error(400, QStringLiteral("bad_password"), QStringLiteral("הסיסמה הנוכחית שגויה"))});
    a->f.server.on("POST", "/api/auth/password", ScriptedReply::never());
    a->f.server.on("GET", "/api/me", json(meJson()));
    // Held by a shared_ptr rather than on the stack: a running step can then keep the model alive
    // after its owner has let go, which the second half relies on.
    auto m = std::make_shared<PasswordModel>(*a->app);
    // One list for all five signals, so their order is checked along with their content.
    QStringList told;
    // The connections use the test object as context, not a page, so they still report after the
    // test has dropped its own pointer. The list they write to must outlive the model, which the
    // wait for its end below ensures.
    connect(m.get(), &PasswordModel::codeSent, this,
            [&told](const PasswordSteps::CodeSent &sent) { told << QStringLiteral("sent ") + sent.address.value_or(QString()); });
    connect(m.get(), &PasswordModel::codeChecked, this, [&told](const QString &code, const PasswordSteps::CodeChecked &c) {
        told << QStringLiteral("checked ") + code + QLatin1Char(' ') + c.note;
    });
    connect(m.get(), &PasswordModel::changeFailed, this,
            [&told](const std::optional<QString> &failure) { told << QStringLiteral("failed ") + failure.value_or(QString()); });
    connect(m.get(), &PasswordModel::changed, this, [&told] { told << QStringLiteral("changed"); });
    connect(m.get(), &PasswordModel::settled, this, [&told] { told << QStringLiteral("settled"); });
    m->sendCode();
    // Each step is waited for before the next is started, which makes the order of the three
    // entries certain.
    QVERIFY(until([&] { return told.size() == 1; }));
    m->checkCode(QStringLiteral("123456"));
    QVERIFY(until([&] { return told.size() == 2; }));
    // The final true matches hadPassword in afterChange: the toast expected at the end is the one
    // for a changed password, not for a first one.
    m->change(false, QStringLiteral("old"), [] { return QStringLiteral("new secret 1"); }, true);
    QVERIFY(until([&] { return told.size() == 3; }));
    QCOMPARE(told, QStringList({QStringLiteral("sent d***@example.com"), QStringLiteral("checked 123456 הקוד פג"),
                                QStringLiteral("failed הסיסמה הנוכחית שגויה")}));

    // The page lets go of the model while the change waits for its answer: the
    // change still ends, with its toast and the user read again, and the model with it.
    m->change(false, QStringLiteral("old"), [] { return QStringLiteral("new secret 1"); }, true);
    // The count is 2 because the refused change was the first request. Letting go before the
    // second has reached the server would test a change not yet sent.
    QVERIFY(until([&] { return a->f.count("POST", "/api/auth/password") == 2; }));
    // A QPointer does not keep the object alive and turns null when it is destroyed, so it can
    // watch for the model's end.
    const QPointer<PasswordModel> kept(m.get());
    m.reset();
    // The test's reference is gone, yet the model lives: the running change holds it.
    QVERIFY(!kept.isNull());
    // Answers the request the server was holding, picked by its index; the first one had its reply
    // long ago.
    QVERIFY(a->f.server.respond(a->f.server.requestsTo("POST", "/api/auth/password").last().index, json("{}")));
    // Once the model is gone the change has ended too, so the checks below read final state and
    // need no waits of their own.
    QVERIFY(until([&] { return kept.isNull(); }));
    // The first three entries were checked above. That "changed" comes directly after them also
    // shows that the failed change told no "settled".
    QCOMPARE(told.mid(3), QStringList({QStringLiteral("changed"), QStringLiteral("settled")}));
    QCOMPARE(toastText(*a->app), QStringLiteral("הסיסמה שונתה"));
    QCOMPARE(a->app->me()->email, QStringLiteral("dana@example.com"));
}

void TstAccountSteps::businessSetup_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("failure"); // "<none>" for none
    QTest::addColumn<bool>("taken");
    using K = BusinessSetup::Outcome::Kind;
    QTest::newRow("done") << json("{}") << int(K::done) << "<none>" << false;
    // A taken tax number is an outcome of its own with no failure text; what marks it is the flag
    // in the BusinessStore, so the form can show it at the field.
    QTest::newRow("tax number taken")
        << ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("המספר רשום כבר")) << int(K::taken)
        << "<none>" << true;
    QTest::newRow("refused") << ScriptedReply::error(400, QStringLiteral("bad_email"), QStringLiteral("הדוא״ל אינו תקין"))
                             << int(K::failed) << "הדוא״ל אינו תקין" << false;
}

void TstAccountSteps::businessSetup()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, kind);
    QFETCH(QString, failure);
    QFETCH(bool, taken);
    a->f.server.on("PUT", "/api/business/setup", reply);
    a->f.server.on("GET", "/api/business", json(businessJson()));
    a->f.server.on("GET", "/api/me", json(meJson()));
    // The last value is the acceptance of the terms, which must arrive as "acceptTerms" in the
    // body.
    const BusinessSetup::Details details{QStringLiteral("דנה לוי"), QStringLiteral("exempt"), QStringLiteral("123456782"),
                                         QStringLiteral("dana@example.com"), QString(), true};
    const BusinessSetup::Outcome got = Async::waitFor(BusinessSetup::run(*a->app, details));
    QCOMPARE(int(got.kind), kind);
    QCOMPARE(got.failure.value_or(QStringLiteral("<none>")), failure);
    // Checked in every row, so a plain refusal must not set the flag either.
    QCOMPARE(BusinessStore::of(*a->app).taxIdTaken(), taken);
    const JObj body = parsed(a->f.server.requestsTo("PUT", "/api/business/setup").first().body);
    QCOMPARE(body.text("taxId"), QStringLiteral("123456782"));
    QVERIFY(body.boolean("acceptTerms"));
}

void TstAccountSteps::businessFormModel_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("failure"); // "<none>" for none
    QTest::addColumn<bool>("readAgain");  // a change announced: the screens showing it read again
    using K = BusinessSetup::Outcome::Kind;
    QTest::newRow("done") << json("{}") << int(K::done) << "<none>" << true;
    QTest::newRow("refused") << ScriptedReply::error(400, QStringLiteral("bad_email"), QStringLiteral("הדוא״ל אינו תקין"))
                             << int(K::failed) << "הדוא״ל אינו תקין" << false;
    // The connection closes without an answer, so the server may or may not have saved. The
    // outcome is failed, but the text says it is being checked, and a change is announced so that
    // the screens read the truth again.
    QTest::newRow("no answer") << ScriptedReply::closeConnection() << int(K::failed) << "ייתכן שהפעולה נרשמה: בודקים…"
                               << true;
}

// The form's model: busy while the set-up runs (a second submit sends nothing),
// then the outcome told once.
void TstAccountSteps::businessFormModel()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, kind);
    QFETCH(QString, failure);
    QFETCH(bool, readAgain);
    // One reply is queued because one request is expected; the count at the end holds the second
    // submit to that.
    a->f.server.queue("PUT", "/api/business/setup", {reply});
    a->f.server.on("GET", "/api/business", json(businessJson()));
    a->f.server.on("GET", "/api/me", json(meJson()));
    auto m = std::make_shared<BusinessFormModel>(*a->app);
    std::optional<BusinessSetup::Outcome> got;
    int ended = 0;
    connect(m.get(), &BusinessFormModel::ended, this, [&](const BusinessSetup::Outcome &o) {
        got = o;
        ++ended;
    });
    // Created before the submit, so that no change announced by the set-up is missed.
    const ChangeLog changes(*a->app);
    const BusinessSetup::Details details{QStringLiteral("דנה לוי"), QStringLiteral("exempt"), QStringLiteral("123456782"),
                                         QStringLiteral("dana@example.com"), QString(), std::nullopt};
    m->submit(details);
    // Busy must be set by the time submit returns, with no turn of the event loop between, or a
    // quick second click would get through.
    QVERIFY(m->busy());
    m->submit(details);
    QVERIFY(until([&] { return got.has_value(); }));
    // No wait here: whoever hears ended must already find the model free.
    QVERIFY(!m->busy());
    // Two submits, one outcome: the one ignored while busy reports nothing.
    QCOMPARE(ended, 1);
    QCOMPARE(int(got->kind), kind);
    QCOMPARE(got->failure.value_or(QStringLiteral("<none>")), failure);
    QCOMPARE(a->f.count("PUT", "/api/business/setup"), 1);
    // Only whether anything was announced is checked, not how often.
    QCOMPARE(changes.total() > 0, readAgain);
}

// The form goes while the set-up waits for its answer: the set-up still ends (the
// business read again), and the model goes with it.
void TstAccountSteps::businessFormLetGoMidWrite()
{
    // Holds the request without an answer until respond is called below, which gives a certain
    // moment to let go of the form.
    a->f.server.on("PUT", "/api/business/setup", ScriptedReply::never());
    a->f.server.on("GET", "/api/business", json(businessJson()));
    a->f.server.on("GET", "/api/me", json(meJson()));
    auto m = std::make_shared<BusinessFormModel>(*a->app);
    m->submit({QStringLiteral("דנה לוי"), QStringLiteral("exempt"), QStringLiteral("123456782"),
               QStringLiteral("dana@example.com"), QString(), std::nullopt});
    // The PUT has to be at the server first; otherwise there would be no request to answer later.
    QVERIFY(until([&] { return a->f.count("PUT", "/api/business/setup") == 1; }));
    const QPointer<BusinessFormModel> kept(m.get());
    m.reset();
    // Still alive with no owner outside: the unfinished set-up holds the model.
    QVERIFY(!kept.isNull());
    QVERIFY(a->f.server.respond(a->f.server.requestsTo("PUT", "/api/business/setup").last().index, json("{}")));
    QVERIFY(until([&] { return kept.isNull(); }));
    // Waited for on its own because the read may reach the server after the model has gone. At
    // least one is asked for, so further reads do no harm.
    QVERIFY(until([&] { return a->f.count("GET", "/api/business") >= 1; }));
}

// The moc include has to follow in this .cpp, because the class with Q_OBJECT is defined here and
// not in a header.
PELVO_TEST_GUILESS_MAIN(TstAccountSteps)
#include "tst_accountsteps.moc"
