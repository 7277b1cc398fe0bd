// The store itself: which writes signal, the hooks of the phase and the user,
// the toast and its timing, the settings highlight, the step-up prompts and the
// guarded retry through them, and writes nobody waits for.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/data/api/Writes.h"
#include "Core/ui/alerts/AlertsStore.h"
#include "Core/ui/notices/NoticesStore.h"

#include <QRegularExpression>
#include <QSignalSpy>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

// Runs an AppModel from the test fixture against a scripted server, memory preferences and a
// recording event sink, and checks both the values it stores and the signals it sends. Most cases
// start through Idle and then write state straight into the model with AppModelTest, so that one
// rule is tested without the flow that leads to it. Cases about time create a FakeClock before the
// model and move it by hand; cases that depend on replies wait with until, waitFor or settle
// before they count. Each case builds its own fixture and model.
Me user(const QString &id)
{
    Me me;
    me.userId = id;
    me.email = QStringLiteral("dana@example.com");
    return me;
}

// A store without a session: it settles in signedOut without a request.
struct Idle
{
    Fixture f;
    // Null until start has made the model. The cases wrap start in QVERIFY, which leaves the case
    // on failure, so the pointer is not followed when the server did not start.
    AppModel *m = nullptr;
    bool start()
    {
        if (!f.start())
            return false;
        m = &f.make();
        // Read straight after make, without a wait: with no session the model must already have
        // settled here.
        return m->phase() == Phase::signedOut;
    }
};

} // namespace

class TestAppModelStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first case, so the memory defaults are in place before
    // any fixture exists.
    void initTestCase() { useMemoryDefaults(); }

    void initialValues();
    void equalWritesAreSilent();
    void imagesSignalEveryWrite();
    void phaseHooks();
    void userGoesToUsageEvents();
    // Qt Test finds the rows by the _data suffix and runs the slot of the same name once for each
    // row. Rename the two together.
    void toastTiming_data();
    void toastTiming();
    void newerToastReplacesOlder();
    void toastAction();
    void settingFocus();
    void promptsShareAndClose();
    void cancelledAskerGivesUp();
    void guardedRetry_data();
    void guardedRetry();
    void detachedWritesLeaveNoTrace();
};

void TestAppModelStore::initialValues()
{
    Fixture f;
    QVERIFY(f.start());
    // Both values go in before make, because the model is expected to have them without a further
    // call.
    f.prefs->setText(QStringLiteral("lang"), QStringLiteral("en"));
    f.secrets->set(QStringLiteral("invite_token"), QStringLiteral("t9"));
    AppModel &m = f.make();
    QCOMPARE(m.theme(), QStringLiteral("system"));
    QCOMPARE(m.langChosen(), std::optional<QString>(QStringLiteral("en")));
    QCOMPARE(m.inviteToken(), std::optional<QString>(QStringLiteral("t9")));
    QCOMPARE(BusinessStore::of(m).design(), BusinessStore::defaultDesign());
    QVERIFY(BusinessStore::of(m).design().showLogo);
    QCOMPARE(BusinessStore::of(m).design().accent, QStringLiteral("#2a78d6"));
    QCOMPARE(AppStores::of(m).alerts().alerts(), 0);
    QVERIFY(m.foreground());
    // No notices have been read yet, so the stamp holds the marker and not a time from the clock.
    QCOMPARE(AppStores::of(m).notices().pelvoNoticesAt(), AppModel::DISTANT_PAST);
}

void TestAppModelStore::equalWritesAreSilent()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    // The spies are attached after start, so signals sent while the model was being built are not
    // counted.
    QSignalSpy business(&BusinessStore::of(m), &BusinessStore::businessChanged);
    QSignalSpy toast(&m, &AppModel::toastChanged);
    QSignalSpy offer(&m, &AppModel::passkeyOfferChanged);

    Business b;
    b.id = QStringLiteral("b1");
    AppModelTest::setBusiness(m, b);
    AppModelTest::setBusiness(m, b);
    QCOMPARE(business.size(), 1);
    // A business is compared by more than its id: b1 over none signals, an equal b1 does not, and
    // b1 with another trade name does, which makes 1, 1, 2.
    b.tradeName = QStringLiteral("x");
    AppModelTest::setBusiness(m, b);
    QCOMPARE(business.size(), 2);

    ToastMsg t;
    t.text = QStringLiteral("שלום");
    // A toast is compared by its id alone, unlike the business above. With id 7 kept, the new text
    // is stored without a second signal.
    t.id = 7;
    AppModelTest::setToast(m, t);
    t.text = QStringLiteral("אחר"); // same id: the same toast
    AppModelTest::setToast(m, t);
    QCOMPARE(toast.size(), 1);
    QCOMPARE(toastText(m), QStringLiteral("אחר")); // stored all the same

    // The offer is already false, so this write changes nothing and must stay silent.
    AppModelTest::setPasskeyOffer(m, false);
    QCOMPARE(offer.size(), 0);
}

void TestAppModelStore::imagesSignalEveryWrite()
{
    Idle s;
    QVERIFY(s.start());
    QSignalSpy logo(&BusinessStore::of(*s.m), &BusinessStore::logoChanged);
    // Null over null still signals. Images are not compared with the stored one, so a listener may
    // be called with nothing new to draw.
    AppModelTest::setLogo(*s.m, nullptr);
    AppModelTest::setLogo(*s.m, nullptr);
    QCOMPARE(logo.size(), 2);
}

void TestAppModelStore::phaseHooks()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    // The model starts in signedOut. Going to ready first shows that the offer survives that
    // change, and makes the later signedOut a real change of phase whose hook clears it.
    AppModelTest::setPasskeyOffer(m, true);
    AppModelTest::setPhase(m, Phase::ready);
    QVERIFY(m.passkeyOffer());
    AppModelTest::setPhase(m, Phase::signedOut);
    QVERIFY(!m.passkeyOffer());
    QVERIFY(m.signedOutSeen());
}

void TestAppModelStore::userGoesToUsageEvents()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    s.f.measure->event(QStringLiteral("login"), QStringLiteral("password")); // held for the user
    QVERIFY(s.f.sink->events.isEmpty());
    AppModelTest::setMe(m, user(QStringLiteral("u1")));
    QCOMPARE(s.f.sink->events, QStringList{QStringLiteral("login:password")});
    s.f.measure->event(QStringLiteral("login"), QStringLiteral("code"));
    AppModelTest::setMe(m, user(QStringLiteral("u1"))); // the same user again still reaches the events
    QCOMPARE(s.f.sink->events.size(), 2);
    // This third event is held like the others. Writing no user must not release it, so the sink
    // stays at 2.
    s.f.measure->event(QStringLiteral("login"), QStringLiteral("demo"));
    AppModelTest::setMe(m, std::nullopt); // none does not
    QCOMPARE(s.f.sink->events.size(), 2);
}

void TestAppModelStore::toastTiming_data()
{
    QTest::addColumn<bool>("isLong");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<int>("shownMs");
    // The two flags lead to the same longer time, each on its own: 3600 ms without either, 6000 ms
    // with one of them.
    QTest::newRow("plain") << false << false << 3600;
    QTest::newRow("long") << true << false << 6000;
    QTest::newRow("with an action") << false << true << 6000;
}

void TestAppModelStore::toastTiming()
{
    QFETCH(bool, isLong);
    QFETCH(bool, withAction);
    QFETCH(int, shownMs);
    // Nothing hands the clock to the model, so it must exist before the toast starts its wait.
    // Declared first, it is also destroyed last, after the model that uses it.
    FakeClock clock;
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    m.toast(QStringLiteral("נשמר"), withAction ? std::optional<QString>(QStringLiteral("ביטול")) : std::nullopt, isLong);
    QVERIFY(m.toast());
    // One millisecond short of the end the toast must still be there. For the plain row that is
    // 3599, and the next step reaches 3600, so the limit is pinned from both sides.
    clock.advance(std::chrono::milliseconds(shownMs - 1));
    QVERIFY(m.toast());
    clock.advance(1ms);
    QVERIFY(!m.toast());
}

void TestAppModelStore::newerToastReplacesOlder()
{
    FakeClock clock;
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    QSignalSpy changed(&m, &AppModel::toastChanged);
    m.toast(QStringLiteral("א"));
    const qint64 first = m.toast()->id;
    // The first toast starts at 0 and the second at 3000. At 3600 the first one's wait ends and
    // must not take down the second, whose own time ends at 6600.
    clock.advance(3000ms);
    m.toast(QStringLiteral("א")); // the same text is a new toast
    QCOMPARE(m.toast()->id, first + 1);
    QCOMPARE(changed.size(), 2);
    clock.advance(600ms); // the first toast's time is up; not the second's
    QVERIFY(m.toast());
    clock.advance(3000ms);
    QVERIFY(!m.toast());
}

void TestAppModelStore::toastAction()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    int ran = 0;
    m.toast(QStringLiteral("נמחק"), QStringLiteral("ביטול"), false, [&ran] { ++ran; });
    // Running the action also takes the toast down, so a second press cannot run it again.
    m.toastAction();
    QCOMPARE(ran, 1);
    QVERIFY(!m.toast());
    m.toastAction(); // nothing shown: nothing runs
    QCOMPARE(ran, 1);
}

void TestAppModelStore::settingFocus()
{
    FakeClock clock;
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    m.focusSetting(QStringLiteral("addon.rentals"));
    // The first highlight starts at 0 and the second at 2000, and each lasts 5000 ms. At 5000 the
    // first wait ends and finds another key; at 7000 the second ends and clears its own.
    clock.advance(2000ms);
    m.focusSetting(QStringLiteral("addon.lawyers"));
    clock.advance(3000ms); // the first highlight's time: another key is shown, left alone
    QCOMPARE(m.settingFocus(), std::optional<QString>(QStringLiteral("addon.lawyers")));
    clock.advance(2000ms);
    QCOMPARE(m.settingFocus(), std::nullopt);
}

void TestAppModelStore::promptsShareAndClose()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    auto first = m.askCode(QStringLiteral("נדרש קוד"));
    QVERIFY(m.mfaAsk());
    // The test keeps its own share of the prompt, so the object outlives the moment the model lets
    // go of it.
    const std::shared_ptr<MfaAsk> shown = m.mfaAsk();
    auto second = m.askCode(QStringLiteral("עוד קוד"));
    QCOMPARE(m.mfaAsk(), shown); // one prompt of a kind, shared
    QCOMPARE(shown->reason, QStringLiteral("נדרש קוד"));
    // One answer completes the shared result and releases both askers. The field is then emptied
    // by the asking side, not by this test.
    shown->result.complete(true);
    QCOMPARE(Async::waitFor(std::move(first)), true);
    QCOMPARE(Async::waitFor(std::move(second)), true);
    QCOMPARE(m.mfaAsk(), nullptr);

    // The sheet closed by the user: it answers false and empties the field itself.
    auto third = m.askPassword(QStringLiteral("סיסמה"));
    const std::shared_ptr<PwAsk> sheet = m.pwAsk();
    QVERIFY(sheet);
    sheet->result.complete(false);
    // The sheet empties the field before the asker has gone on, so the asker must cope with
    // finding it empty already.
    AppModelTest::setPwAsk(m, nullptr);
    QCOMPARE(Async::waitFor(std::move(third)), false);
    QCOMPARE(m.pwAsk(), nullptr);
}

void TestAppModelStore::cancelledAskerGivesUp()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    auto asking = m.askBusiness(QStringLiteral("פרטי העסק"));
    QVERIFY(m.businessAsk());
    asking.cancel();
    // A cancelled asker ends with the plain answer false, not with an error. The prompt may be
    // taken down a little later, hence the wait on the next line.
    QCOMPARE(Async::waitFor(std::move(asking)), false);
    QVERIFY(until([&] { return m.businessAsk() == nullptr; }));
}

void TestAppModelStore::guardedRetry_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("runs");
    // An empty outcome means the call succeeded. Two runs are the refused request and its retry;
    // one run means there was no retry, because the step was declined or the code asks for no
    // step.
    QTest::newRow("code given") << QByteArray("mfa_stale") << true << "" << 2;
    QTest::newRow("password refused") << QByteArray("password_step_required") << false << "step declined" << 1;
    QTest::newRow("business details given") << QByteArray("business_setup_required") << true << "" << 2;
    QTest::newRow("other refusal") << QByteArray("nope") << true << "nope" << 1;
}

void TestAppModelStore::guardedRetry()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, answer);
    QFETCH(QString, outcome);
    QFETCH(int, runs);
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    s.f.server.queue("POST", "/api/members/leave",
                     {ScriptedReply::error(403, QString::fromLatin1(code), QStringLiteral("צריך עוד צעד"))});
    // The queued 403 is used up by the first request. This standing reply answers the retry, so a
    // second run succeeds.
    s.f.server.on("POST", "/api/members/leave", json("{}"));
    Http *http = s.f.http.get();
    // The call is passed as a function and not as a started task, because the guard may have to
    // start it again after the prompt.
    auto guarded = m.grave([http] { return http->post(Writes::leaveBusiness, QStringLiteral("/api/members/leave")); });
    // This code opens no prompt, so waiting for one would fail. The row's answer is not used.
    if (code != "nope") {
        QVERIFY(until([&] { return m.mfaAsk() || m.pwAsk() || m.businessAsk(); }));
        // The three prompts share the StepAsk base. The casts give the branches of the conditional
        // one common pointer type.
        StepAsk *open = m.mfaAsk() ? static_cast<StepAsk *>(m.mfaAsk().get())
                        : m.pwAsk() ? static_cast<StepAsk *>(m.pwAsk().get())
                                    : static_cast<StepAsk *>(m.businessAsk().get());
        QCOMPARE(open->reason, QStringLiteral("צריך עוד צעד"));
        open->result.complete(answer);
    }
    QCOMPARE(outcomeOf(std::move(guarded)), outcome);
    QCOMPARE(s.f.count("POST", "/api/members/leave"), runs);
    QVERIFY(!m.mfaAsk() && !m.pwAsk() && !m.businessAsk());
}

void TestAppModelStore::detachedWritesLeaveNoTrace()
{
    Idle s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    s.f.server.on("PUT", "/api/me/theme", ScriptedReply::error(500, QStringLiteral("down"), QStringLiteral("x")));
    QSignalSpy toast(&m, &AppModel::toastChanged);
    // Signed out there is no account to keep the theme: the device keeps it, and the
    // write's failure is neither shown nor left to the log as an unseen one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^A task running on its own failed")));
    m.chooseTheme(QStringLiteral("dark"));
    QVERIFY(s.f.server.waitForRequests(1));
    // The request has arrived, but its 500 may not have been handled yet. Without this pause the
    // checks below could pass too early.
    settle();
    QCOMPARE(m.theme(), QStringLiteral("dark"));
    QCOMPARE(s.f.prefs->text(QStringLiteral("theme")), std::optional<QString>(QStringLiteral("dark")));
    QCOMPARE(toast.size(), 0);
    QCOMPARE(s.f.server.request(0).body, QByteArray(R"({"theme":"dark"})"));
}

PELVO_TEST_GUILESS_MAIN(TestAppModelStore)
#include "tst_appmodel_store.moc"
