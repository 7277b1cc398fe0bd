// The auth area's steps over the test server: how a sign-in step comes out (done,
// refused in the server's words or the fallback, dropped), the business picked
// (the body, a refusal toasted) with the picker's model showing the step and
// going while it runs, the sign-in screen's steps (a code sent or refused, a code
// checked, a new code toasted, a password refused) outliving their screen, and the window's step-up prompts: a code checked
// or refused, the password step that reads the user again or is toasted, and a
// layer that goes while its check waits hearing nothing.

#include "core/ui/AppModelTestSupport.h"

#include "Core/data/UserMessage.h"
#include "Core/ui/auth/PickBusinessModel.h"
#include "Core/ui/auth/SignInModel.h"
#include "Core/ui/auth/SignInSteps.h"
#include "Core/ui/auth/StepUpAsks.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"

#include <QPointer>
#include <QSignalSpy>

#include <stdexcept>

using namespace ModelTest;

class TstSignInSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void outcomes_data();
    void outcomes();
    void pickBusiness();
    void pickerModel();
    void signInModel();
    void signInModelOutlivesItsScreen();
    void codeChecked_data();
    void codeChecked();
    void passwordStep_data();
    void passwordStep();
    void layerGoesWhileChecking();

private:
    std::unique_ptr<AppFixture> a;
};

void TstSignInSteps::init()
{
    a = std::make_unique<AppFixture>();
    QVERIFY(a->start());
}

void TstSignInSteps::cleanup()
{
    QVERIFY(a->f.server.waitForIdle());
    settle();
    a.reset();
}

void TstSignInSteps::outcomes_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("thrown"); // a failure that is not the server's answer
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    using K = SignInSteps::Outcome::Kind;
    QTest::newRow("sent") << json("{}") << false << int(K::done) << "";
    QTest::newRow("refused in words")
        << ScriptedReply::error(429, QStringLiteral("rate_limited"), QStringLiteral("יותר מדי ניסיונות")) << false
        << int(K::refused) << "יותר מדי ניסיונות";
    QTest::newRow("refused without words")
        << ScriptedReply::error(400, QStringLiteral("bad"), QString()) << false << int(K::refused) << GENERIC_FAILURE;
    QTest::newRow("not the server's") << json("{}") << true << int(K::dropped) << "";
}

void TstSignInSteps::outcomes()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, thrown);
    QFETCH(int, kind);
    QFETCH(QString, message);
    a->f.server.on("POST", "/api/auth/code", reply);
    AppModel *app = a->app;
    auto running = SignInSteps::outcomeOf([app, thrown]() -> Task<void> {
        auto sending = SignInSteps::sendCode(*app, QStringLiteral("dana@example.com"));
        co_await std::move(sending);
        if (thrown)
            throw std::runtime_error("not the server's");
    });
    const SignInSteps::Outcome out = Async::waitFor(std::move(running));
    QCOMPARE(int(out.kind), kind);
    QCOMPARE(out.message, message);
    QCOMPARE(a->f.count("POST", "/api/auth/code"), 1);
}

void TstSignInSteps::pickBusiness()
{
    a->f.server.on("POST", "/api/session/business",
                   ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין גישה לעסק הזה")));
    QCOMPARE(outcomeOf(SignInSteps::pickBusiness(*a->app, QStringLiteral("b2"))), QString());
    QCOMPARE(toastText(*a->app), QStringLiteral("אין גישה לעסק הזה"));
    const JObj body = parsed(a->f.server.requestsTo("POST", "/api/session/business").first().body);
    QCOMPARE(body.text("businessId"), QStringLiteral("b2"));
}

void TstSignInSteps::pickerModel()
{
    const QByteArray path = "/api/session/business";
    const auto held = [&] {
        const QList<RecordedRequest> sent = a->f.server.requests();
        for (int i = int(sent.size()) - 1; i >= 0; --i)
            if (sent[i].path() == path)
                return i;
        return -1;
    };
    // The business shows as picked while its step runs (its row spins), and no longer
    // once refused.
    a->f.server.queue("POST", path, {ScriptedReply::never()});
    ModelPtr<PickBusinessModel> m(new PickBusinessModel(*a->app));
    QSignalSpy changed(m.get(), &PickBusinessModel::changed);
    m->pick(QStringLiteral("b2"));
    QCOMPARE(m->picking(), QStringLiteral("b2"));
    QVERIFY(until([&] { return held() >= 0; }));
    QVERIFY(a->f.server.respond(held(), ScriptedReply::error(403, QStringLiteral("forbidden"),
                                                             QStringLiteral("אין גישה לעסק הזה"))));
    QVERIFY(until([&] { return !m->picking(); }));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(toastText(*a->app), QStringLiteral("אין גישה לעסק הזה"));

    // The picker goes while its step runs: the model goes once the step has ended.
    a->f.server.queue("POST", path, {ScriptedReply::never()});
    m->pick(QStringLiteral("b3"));
    QVERIFY(until([&] { return a->f.count("POST", path) == 2; }));
    const QPointer<PickBusinessModel> gone(m.get());
    m.reset();
    QVERIFY(a->f.server.respond(held(), ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("לא"))));
    QVERIFY(until([&] { return gone.isNull(); }));
}

void TstSignInSteps::signInModel()
{
    const ScriptedReply refused = ScriptedReply::error(400, QStringLiteral("bad"), QStringLiteral("לא הפעם"));
    a->f.server.queue("POST", "/api/auth/code", {refused, json("{}")});
    a->f.server.on("POST", "/api/auth/code/verify",
                   ScriptedReply::error(400, QStringLiteral("bad_code"), QStringLiteral("הקוד שגוי")));
    a->f.server.on("POST", "/api/auth/login", ScriptedReply::error(401, QStringLiteral("bad"), QStringLiteral("סיסמה שגויה")));
    auto m = std::make_shared<SignInModel>(*a->app);
    QStringList told;
    const auto said = [&told](const QString &step, const SignInModel::Outcome &o) {
        told << step + QLatin1Char(':') + QString::number(int(o.kind)) + QLatin1Char(':') + o.message;
    };
    connect(m.get(), &SignInModel::codeSent, this, [&](const QString &address, const SignInModel::Outcome &o) { said(address, o); });
    connect(m.get(), &SignInModel::checked, this, [&](const QString &code, const SignInModel::Outcome &o) { said(code, o); });
    connect(m.get(), &SignInModel::signedIn, this, [&](const SignInModel::Outcome &o) { said(QStringLiteral("in"), o); });
    int resent = 0;
    connect(m.get(), &SignInModel::resent, this, [&resent] { ++resent; });

    using K = SignInModel::Outcome::Kind;
    const auto row = [](const QString &step, K kind, const QString &message = QString()) -> QString {
        return step + QLatin1Char(':') + QString::number(int(kind)) + QLatin1Char(':') + message;
    };
    m->sendCode(QStringLiteral("dana@example.com"));
    QVERIFY(until([&] { return told.size() == 1; }));
    m->resendCode(QStringLiteral("dana@example.com"));
    QVERIFY(until([&] { return resent == 1; }));
    QCOMPARE(toastText(*a->app), QStringLiteral("נשלח קוד חדש"));
    m->checkEmailCode(QStringLiteral("dana@example.com"), QStringLiteral("123456"));
    QVERIFY(until([&] { return told.size() == 2; }));
    m->login(QStringLiteral("dana@example.com"), QStringLiteral(" secret "));
    QVERIFY(until([&] { return told.size() == 3; }));
    QCOMPARE(told, QStringList({row(QStringLiteral("dana@example.com"), K::refused, QStringLiteral("לא הפעם")),
                                row(QStringLiteral("123456"), K::refused, QStringLiteral("הקוד שגוי")),
                                row(QStringLiteral("in"), K::refused, QStringLiteral("סיסמה שגויה"))}));
    const JObj verify = parsed(a->f.server.requestsTo("POST", "/api/auth/code/verify").first().body);
    QCOMPARE(verify.text("email"), QStringLiteral("dana@example.com"));
    QCOMPARE(verify.text("code"), QStringLiteral("123456"));
    QCOMPARE(parsed(a->f.server.requestsTo("POST", "/api/auth/login").first().body).text("password"),
             QStringLiteral(" secret ")); // as typed
}

void TstSignInSteps::signInModelOutlivesItsScreen()
{
    // The screen lets go of its model while a code is on its way: the step still ends
    // (the model with it), and its refusal reaches no one.
    a->f.server.queue("POST", "/api/auth/code", {ScriptedReply::never()});
    auto m = std::make_shared<SignInModel>(*a->app);
    const QPointer<SignInModel> kept(m.get());
    m->sendCode(QStringLiteral("dana@example.com"));
    QVERIFY(until([&] { return a->f.count("POST", "/api/auth/code") == 1; }));
    m.reset();
    QVERIFY(!kept.isNull());
    QVERIFY(a->f.server.respond(a->f.server.requestsTo("POST", "/api/auth/code").first().index,
                                ScriptedReply::error(400, QStringLiteral("bad"), QStringLiteral("לא"))));
    QVERIFY(until([&] { return kept.isNull(); }));
}

void TstSignInSteps::codeChecked_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("refused"); // "" for none
    QTest::newRow("accepted") << json("{}") << true << "";
    QTest::newRow("refused") << ScriptedReply::error(400, QStringLiteral("bad_code"), QStringLiteral("הקוד שגוי")) << false
                             << "הקוד שגוי";
}

void TstSignInSteps::codeChecked()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, ok);
    QFETCH(QString, refused);
    a->f.server.on("POST", "/api/auth/mfa", reply);
    a->f.server.on("POST", "/api/auth/mfa/email", json(R"({"sentTo":"d***@example.com"})"));
    ModelPtr<StepUpAsks> m(new StepUpAsks(*a->app));
    m->sendCode();
    std::optional<StepUpAsks::Checked> got;
    m->verify(QStringLiteral("123 456"), [&got](const StepUpAsks::Checked &c) { got = c; });
    QVERIFY(until([&] { return got.has_value(); }));
    QCOMPARE(got->ok, ok);
    QCOMPARE(got->refused.value_or(QString()), refused);
    QCOMPARE(toastText(*a->app), QStringLiteral("<none>")); // the prompt shows a refused code itself
    const JObj body = parsed(a->f.server.requestsTo("POST", "/api/auth/mfa").first().body);
    QCOMPARE(body.text("code"), QStringLiteral("123456"));
    QCOMPARE(body.text("method"), QStringLiteral("email"));
    QVERIFY(until([&] { return a->f.count("POST", "/api/auth/mfa/email") == 1; }));
}

void TstSignInSteps::passwordStep_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<ScriptedReply>("me");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("email"); // the user record afterwards
    QTest::addColumn<QString>("toast");
    QTest::newRow("taken, user read again") << json(R"({"passwordSet":true})") << json(meJson("b1"))
                                            << true << "dana@example.com" << "<none>";
    QTest::newRow("taken, user not read") << json(R"({"passwordSet":true})")
                                          << ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x"))
                                          << true << "old@example.com" << "<none>";
    QTest::newRow("refused") << ScriptedReply::error(401, QStringLiteral("bad_password"), QStringLiteral("הסיסמה שגויה"))
                             << json(meJson("b1")) << false << "old@example.com" << "הסיסמה שגויה";
}

void TstSignInSteps::passwordStep()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(ScriptedReply, me);
    QFETCH(bool, done);
    QFETCH(QString, email);
    QFETCH(QString, toast);
    a->f.server.on("POST", "/api/auth/step-up", reply);
    a->f.server.on("GET", "/api/me", me);
    Me before;
    before.userId = QStringLiteral("u1");
    before.email = QStringLiteral("old@example.com");
    AppModelTest::setMe(*a->app, before);
    ModelPtr<StepUpAsks> m(new StepUpAsks(*a->app));
    int calls = 0;
    m->password(QStringLiteral("secret 1"), [&calls] { ++calls; });
    QVERIFY(until([&] { return a->f.count("POST", "/api/auth/step-up") == 1; }));
    // The outcome the row expects: the step done, or the refusal told. A failed read
    // of the user is told by the transport's thread after the server is at rest, so
    // the server's rest alone does not say the step has ended.
    if (done)
        QVERIFY(until([&] { return calls == 1; }));
    else
        QVERIFY(until([&] { return toastText(*a->app) == toast; }));
    QVERIFY(a->f.server.waitForIdle());
    settle();
    QCOMPARE(calls, done ? 1 : 0);
    QCOMPARE(a->app->me()->email, email);
    QCOMPARE(toastText(*a->app), toast);
    QCOMPARE(parsed(a->f.server.requestsTo("POST", "/api/auth/step-up").first().body).text("password"),
             QStringLiteral("secret 1"));
}

void TstSignInSteps::layerGoesWhileChecking()
{
    a->f.server.on("POST", "/api/auth/mfa", ScriptedReply::never());
    ModelPtr<StepUpAsks> m(new StepUpAsks(*a->app));
    bool called = false;
    m->verify(QStringLiteral("123456"), [&called](const StepUpAsks::Checked &) { called = true; });
    QVERIFY(until([&] { return a->f.count("POST", "/api/auth/mfa") == 1; }));
    QPointer<StepUpAsks> watch(m.get());
    m.reset(); // the layer goes: the check is cancelled and reports nothing
    // The write's answer is still awaited (it may have been taken); the model goes after it.
    QVERIFY(!watch.isNull());
    QVERIFY(a->f.server.respond(a->f.server.requestsTo("POST", "/api/auth/mfa").first().index, json("{}")));
    QVERIFY(until([&] { return watch.isNull(); }));
    QVERIFY(!called);
}

PELVO_TEST_GUILESS_MAIN(TstSignInSteps)
#include "tst_signinsteps.moc"
