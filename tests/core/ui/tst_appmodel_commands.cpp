// What the window tells the application model, one command per thing the user
// did or that happened on the screen: each does what the views did by writing the
// model's fields, and those fields are out of a view's reach.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/bank/BankStore.h"
#include "Core/ui/home/GuideStore.h"

#include "Core/ui/home/GuideState.h"

#include <QSignalSpy>

#include <vector>

using namespace ModelTest;

namespace {

// Whether code outside the model's friends can make the call: the requirement is
// checked where a view stands, so a private member makes it false.
#define OUTSIDER_CAN_ON(T, ...) ([]<class A>() { return requires(A &a) { __VA_ARGS__; }; }.template operator()<T>())
#define OUTSIDER_CAN(...) OUTSIDER_CAN_ON(AppModel, __VA_ARGS__)

// A view may write none of the fields...
static_assert(!OUTSIDER_CAN(a.setPhase(Phase::starting)));
static_assert(!OUTSIDER_CAN(a.setMe(std::nullopt)));
static_assert(!OUTSIDER_CAN(a.setToast(std::nullopt)));
static_assert(!OUTSIDER_CAN(a.setMfaAsk(nullptr)));
static_assert(!OUTSIDER_CAN(a.setPwAsk(nullptr)));
static_assert(!OUTSIDER_CAN(a.setBusinessAsk(nullptr)));
static_assert(!OUTSIDER_CAN(a.setSettingFocus(std::nullopt)));
static_assert(!OUTSIDER_CAN_ON(BusinessStore, a.setTaxIdTaken(false)));
static_assert(!OUTSIDER_CAN_ON(BusinessStore, a.setNewBusinessError(std::nullopt)));
static_assert(!OUTSIDER_CAN_ON(GuideStore, a.setRev(0)));
static_assert(!OUTSIDER_CAN_ON(GuideStore, a.setClients(QList<Client>())));
static_assert(!OUTSIDER_CAN_ON(BusinessStore, a.setSampleOff(true)));
static_assert(!OUTSIDER_CAN_ON(BusinessStore, a.setBusiness(std::nullopt)));
static_assert(!OUTSIDER_CAN(a.setLang(QString())));
static_assert(!OUTSIDER_CAN(a.setTheme(QString())));
static_assert(!OUTSIDER_CAN(a.setWallClock({})));
static_assert(!OUTSIDER_CAN_ON(BankStore, a.setFind(std::nullopt)));
// ...and calls the commands in their place (the probe itself works).
static_assert(OUTSIDER_CAN(a.retryStart()));
static_assert(OUTSIDER_CAN(a.dismissToast(1)));
static_assert(OUTSIDER_CAN(a.answerAsk(GraveStep::Code, true)));
static_assert(OUTSIDER_CAN(a.takeSettingFocus(QString())));
static_assert(OUTSIDER_CAN_ON(BusinessStore, a.newBusinessSheetClosed()));
static_assert(OUTSIDER_CAN_ON(BusinessStore, a.hideSample()));
static_assert(OUTSIDER_CAN_ON(GuideStore, a.postpone()));
static_assert(OUTSIDER_CAN_ON(GuideStore, a.resume()));

// A store without a session: it settles in signedOut without a request.
struct Signedout
{
    Fixture f;
    AppModel *m = nullptr;
    bool start()
    {
        if (!f.start())
            return false;
        m = &f.make();
        return m->phase() == Phase::signedOut;
    }
};

// The prompt of a step shown now.
std::shared_ptr<StepAsk> shownAsk(const AppModel &m, GraveStep step)
{
    switch (step) {
    case GraveStep::Business:
        return m.businessAsk();
    case GraveStep::Code:
        return m.mfaAsk();
    case GraveStep::Password:
        return m.pwAsk();
    }
    return nullptr;
}

Task<bool> askOf(AppModel &m, GraveStep step)
{
    switch (step) {
    case GraveStep::Business:
        return m.askBusiness(QStringLiteral("עסק"));
    case GraveStep::Code:
        return m.askCode(QStringLiteral("קוד"));
    case GraveStep::Password:
        break;
    }
    return m.askPassword(QStringLiteral("סיסמה"));
}

} // namespace

Q_DECLARE_METATYPE(GraveStep)

class TestAppModelCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void dismissToast_data();
    void dismissToast();
    void takeSettingFocus_data();
    void takeSettingFocus();
    void answerAsk_data();
    void answerAsk();
    void retryStartResolvesAgain();
    void newBusinessSheetClosedForgetsTheRefusal();
    void hideSampleTurnsItOffWithUndo();
    void guideLaterAndResume_data();
    void guideLaterAndResume();
};

void TestAppModelCommands::dismissToast_data()
{
    QTest::addColumn<bool>("newer");   // another toast took the expired one's place
    QTest::addColumn<bool>("gone");    // the one shown afterwards is gone
    QTest::newRow("its own toast goes") << false << true;
    QTest::newRow("a newer toast stays") << true << false;
}

void TestAppModelCommands::dismissToast()
{
    QFETCH(bool, newer);
    QFETCH(bool, gone);
    Signedout s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    m.toast(QStringLiteral("נשמר"));
    const qint64 expired = m.toast()->id;
    if (newer)
        m.toast(QStringLiteral("נשלח"));
    const qint64 shown = m.toast()->id;
    QSignalSpy changed(&m, &AppModel::toastChanged);
    m.dismissToast(expired);
    QCOMPARE(!m.toast(), gone);
    if (!gone)
        QCOMPARE(m.toast()->id, shown);
    QCOMPARE(changed.size(), gone ? 1 : 0);
    m.dismissToast(expired); // again, or with nothing shown: nothing
    QCOMPARE(changed.size(), gone ? 1 : 0);
}

void TestAppModelCommands::takeSettingFocus_data()
{
    QTest::addColumn<QString>("asked"); // the key asked for; empty: none
    QTest::addColumn<QString>("shown"); // the key of the highlight being shown
    QTest::addColumn<bool>("taken");
    QTest::newRow("the key asked for") << "addon.rentals" << "addon.rentals" << true;
    QTest::newRow("another key") << "addon.lawyers" << "addon.rentals" << false;
    QTest::newRow("nothing asked") << "" << "addon.rentals" << false;
}

void TestAppModelCommands::takeSettingFocus()
{
    QFETCH(QString, asked);
    QFETCH(QString, shown);
    QFETCH(bool, taken);
    Signedout s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    if (!asked.isEmpty())
        m.focusSetting(asked);
    const std::optional<QString> before = m.settingFocus();
    QCOMPARE(m.takeSettingFocus(shown), taken);
    QCOMPARE(m.settingFocus(), taken ? std::nullopt : before);
    QVERIFY(!m.takeSettingFocus(shown)); // a request is taken once
}

void TestAppModelCommands::answerAsk_data()
{
    QTest::addColumn<GraveStep>("step");
    QTest::addColumn<bool>("yes");
    for (const auto &[name, step] : {std::pair{"business", GraveStep::Business}, std::pair{"code", GraveStep::Code},
                                     std::pair{"password", GraveStep::Password}}) {
        QTest::addRow("%s accepted", name) << step << true;
        QTest::addRow("%s closed", name) << step << false;
    }
}

// The answer reaches every asker of its prompt and closes that prompt alone.
void TestAppModelCommands::answerAsk()
{
    QFETCH(GraveStep, step);
    QFETCH(bool, yes);
    Signedout s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    const QList<GraveStep> steps{GraveStep::Business, GraveStep::Code, GraveStep::Password};
    m.answerAsk(step, true); // nothing shown: nothing to answer
    QVERIFY(!shownAsk(m, step));

    Task<bool> first = askOf(m, step);
    Task<bool> second = askOf(m, step);
    std::vector<Task<bool>> others;
    for (GraveStep other : steps) {
        if (other != step)
            others.push_back(askOf(m, other));
    }
    QVERIFY(shownAsk(m, step));
    m.answerAsk(step, yes);
    QVERIFY(!shownAsk(m, step));
    for (GraveStep other : steps) {
        if (other != step)
            QVERIFY(shownAsk(m, other));
    }
    QCOMPARE(Async::waitFor(std::move(first)), yes);
    QCOMPARE(Async::waitFor(std::move(second)), yes);

    for (GraveStep other : steps) {
        if (other != step)
            m.answerAsk(other, false);
    }
    for (Task<bool> &other : others)
        QCOMPARE(Async::waitFor(std::move(other)), false);
}

// The offline screen's retry shows the spinner at once, then reads the session
// again as a launch does.
void TestAppModelCommands::retryStartResolvesAgain()
{
    Fixture f;
    QVERIFY(f.start());
    f.signedIn();
    scriptOpening(f.server);
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    const int reads = f.count("GET", "/api/me");
    AppModelTest::setPhase(m, Phase::offline(QStringLiteral("אין חיבור")));

    m.retryStart();
    QCOMPARE(m.phase(), Phase::starting);
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    QCOMPARE(f.count("GET", "/api/me"), reads + 1);
}

void TestAppModelCommands::newBusinessSheetClosedForgetsTheRefusal()
{
    Signedout s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    AppModelTest::setTaxIdTaken(m, true);
    AppModelTest::setNewBusinessError(m, QStringLiteral("המספר כבר רשום"));
    AppModelTest::setNewBusinessOpen(m, true);
    BusinessStore::of(m).newBusinessSheetClosed();
    QVERIFY(!BusinessStore::of(m).taxIdTaken());
    QCOMPARE(BusinessStore::of(m).newBusinessError(), std::nullopt);
    QVERIFY(BusinessStore::of(m).newBusinessOpen()); // the business menu's own sheet is not this one
}

void TestAppModelCommands::hideSampleTurnsItOffWithUndo()
{
    Fixture f;
    QVERIFY(f.start());
    AppModel &m = f.make();
    BusinessStore::of(m).hideSample(); // no business: nothing at all
    QVERIFY(!m.toast());
    QCOMPARE(BusinessStore::of(m).sampleOffSeq(), 0);

    Business b;
    b.id = QStringLiteral("b1");
    AppModelTest::setBusiness(m, b);
    f.server.on("PUT", "/api/business/sample", json(R"({"business":{"id":"b1","sampleOff":true}})"));
    BusinessStore::of(m).hideSample();
    QVERIFY(BusinessStore::of(m).business()->sampleOff); // at once
    QCOMPARE(toastText(m), QStringLiteral("הדוגמה נמחקה"));
    QCOMPARE(m.toast()->action, std::optional<QString>(QStringLiteral("ביטול")));
    QVERIFY(until([&] { return f.count("PUT", "/api/business/sample") == 1; }));
    const QList<RecordedRequest> sent = f.server.requestsTo("PUT", "/api/business/sample");
    QCOMPARE(sent.first().json().value("off").toBool(), true);
    QVERIFY(settle());
    QVERIFY(BusinessStore::of(m).business()->sampleOff);
}

void TestAppModelCommands::guideLaterAndResume_data()
{
    QTest::addColumn<bool>("later"); // put off, or taken up again
    QTest::newRow("put off") << true;
    QTest::newRow("taken up again") << false;
}

// Either keeps the guide's step and says so to the home, which reads the guide's
// revision.
void TestAppModelCommands::guideLaterAndResume()
{
    QFETCH(bool, later);
    Signedout s;
    QVERIFY(s.start());
    AppModel &m = *s.m;
    GuideState kept;
    kept.step = 3;
    kept.later = !later;
    s.f.prefs->setText(QStringLiteral("guide:") + GuideStore::of(m).key(), kept.toJson());
    QSignalSpy revs(&GuideStore::of(m), &GuideStore::revChanged);
    const qint64 rev = GuideStore::of(m).rev();

    if (later) {
        GuideStore::of(m).postpone();
    } else {
        const GuideState resumed = GuideStore::of(m).resume();
        QCOMPARE(resumed.step, qint64(3));
        QVERIFY(!resumed.later);
    }
    QCOMPARE(GuideStore::of(m).load().later, later);
    QCOMPARE(GuideStore::of(m).load().step, qint64(3));
    QCOMPARE(GuideStore::of(m).rev(), rev + 1);
    QCOMPARE(revs.size(), 1);
}

PELVO_TEST_MAIN(TestAppModelCommands)
#include "tst_appmodel_commands.moc"
