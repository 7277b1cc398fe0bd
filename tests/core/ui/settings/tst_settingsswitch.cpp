// The business settings' writes on a slow server, the user switching to another
// business before their answer comes, over the demo on real sockets: the server
// takes the write (the demo makes it in the business it was sent in) and holds its
// answer until the other business is open. The answer that comes then is of the
// business left: the business now open stays the one shown, its details as the
// server has them, and nothing of the write is told there. So too for a user
// invited to the business left, and an invitation of it cancelled.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/SettingsApi.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/settings/AcctSettingsModel.h"
#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Core/ui/settings/UsersModel.h"

#include <memory>

using namespace ModelTest;

class TstSettingsSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void answeredAfterTheSwitchKeepsTheBusinessNowOpen_data();
    void answeredAfterTheSwitchKeepsTheBusinessNowOpen();
    void inviteAnsweredAfterTheSwitchTellsNothing_data();
    void inviteAnsweredAfterTheSwitchTellsNothing();
    void bookkeepingAnsweredAfterTheSwitchTellsNothing_data();
    void bookkeepingAnsweredAfterTheSwitchTellsNothing();
};

void TstSettingsSwitch::answeredAfterTheSwitchKeepsTheBusinessNowOpen_data()
{
    QTest::addColumn<bool>("licensed"); // the switch to licensed dealer, else the details saved
    QTest::newRow("details saved") << false;
    QTest::newRow("licensed dealer from a day") << true;
}

void TstSettingsSwitch::answeredAfterTheSwitchKeepsTheBusinessNowOpen()
{
    QFETCH(bool, licensed);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, QDateTime(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC));
    const QString left = QString::fromLatin1(DemoService::SECOND_BUSINESS);
    const QString open = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    AppModel *app = readyDemoIn(*f, left);
    QVERIFY(app);
    const QString trade = BusinessStore::of(*app).business()->tradeName;

    auto m = std::make_unique<BusinessSettingsModel>(*app);
    m->start();
    m->fill();
    QVERIFY(until([&] { return f->server.waitForIdle(); }));
    settle();
    const QByteArray target = licensed ? "/api/business/licensed" : "/api/business";
    f->server.holdAnswers("PUT", target);
    if (licensed) {
        m->openLicensed();
        m->setLicDate(LocalDate(2027, 3, 1));
        m->saveLicensed({});
    } else {
        m->edit([](BusinessSettingsModel::Fields &x) { x.phone = QStringLiteral("03-5550000"); });
        m->save();
    }
    QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));

    // The settings page goes with the business it showed, its write going on.
    QVERIFY(switchedToStudio(*f, *app, [&] { m.reset(); }));
    const Business shown = *BusinessStore::of(*app).business();

    QCOMPARE(f->server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(BusinessStore::of(*app).openBusinessId(), std::optional<QString>(open));
    QCOMPARE(BusinessStore::of(*app).business()->tradeName, shown.tradeName);
    QVERIFY(BusinessStore::of(*app).business()->tradeName != trade);
    QCOMPARE(BusinessStore::of(*app).business()->entityType, shown.entityType);
    QCOMPARE(toastText(*app), STUDIO_SWITCHED);
    QCOMPARE(f->server.madeBy("PUT", target), 1);
    QVERIFY(endDemoCase(f, app));
}

void TstSettingsSwitch::inviteAnsweredAfterTheSwitchTellsNothing_data()
{
    QTest::addColumn<bool>("cancelling"); // the invitation cancelled, else sent
    QTest::newRow("invited") << false;
    QTest::newRow("invitation cancelled") << true;
}

void TstSettingsSwitch::inviteAnsweredAfterTheSwitchTellsNothing()
{
    QFETCH(bool, cancelling);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, QDateTime(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC));
    const QString left = QString::fromLatin1(DemoService::SECOND_BUSINESS);
    AppModel *app = readyDemoIn(*f, left);
    QVERIFY(app);
    auto m = std::make_unique<UsersModel>(*app);
    m->setEmail(QStringLiteral("dana@example.com"));
    const QByteArray method = cancelling ? "DELETE" : "POST";
    const QByteArray target = cancelling ? "/api/invitations/" : "/api/members/invite";
    if (cancelling) {
        m->invite();
        QVERIFY(until([&] { return !m->inviting() && m->email().isEmpty(); }));
        std::optional<MembersLogic::PermRow> sent;
        QVERIFY(until([&] {
            for (const MembersLogic::PermRow &row : m->rows())
                if (row.invite && row.email == u"dana@example.com")
                    sent = row;
            return sent.has_value();
        }));
        QVERIFY(f->server.waitForIdle());
        settle();
        m->setOpen(sent);
    }
    f->server.holdAnswers(method, target);
    if (cancelling)
        m->remove();
    else
        m->invite();
    QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));

    // The users page goes with the business it showed, its invitation going on.
    QVERIFY(switchedToStudio(*f, *app, [&] { m.reset(); }));

    QCOMPARE(f->server.releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(toastText(*app), STUDIO_SWITCHED);
    QCOMPARE(f->server.madeBy(method, cancelling ? QByteArray("/api/invitations/*") : target), 1);
    QVERIFY(endDemoCase(f, app));
}

void TstSettingsSwitch::bookkeepingAnsweredAfterTheSwitchTellsNothing_data()
{
    QTest::addColumn<bool>("unlocking");   // the VAT period's lock opened, else the settings saved
    QTest::addColumn<int>("status");       // the answer written then: 0 as the demo gave it
    QTest::newRow("saved") << false << 0;
    QTest::newRow("save refused") << false << 422;
    QTest::newRow("save's answer lost") << false << 502;
    QTest::newRow("lock opened") << true << 200;
    QTest::newRow("opening refused") << true << 0; // the demo's books are not locked
    QTest::newRow("opening's answer lost") << true << 504;
}

void TstSettingsSwitch::bookkeepingAnsweredAfterTheSwitchTellsNothing()
{
    QFETCH(bool, unlocking);
    QFETCH(int, status);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, QDateTime(QDate(2027, 1, 14), QTime(7, 0), Qt::UTC));
    const QString left = QString::fromLatin1(DemoService::SECOND_BUSINESS);
    const QString open = QString::fromLatin1(DemoService::FIRST_BUSINESS);
    AppModel *app = readyDemoIn(*f, left);
    QVERIFY(app);
    auto m = std::make_unique<AcctSettingsModel>(*app);
    m->load();
    QVERIFY(until([&] { return m->settings().has_value(); }));
    QVERIFY(f->server.waitForIdle());
    settle();
    const QByteArray method = unlocking ? "DELETE" : "PUT";
    const QByteArray target = unlocking ? "/api/reports/vat/lock" : "/api/report-settings";
    f->server.holdAnswers(method, target);
    if (unlocking) {
        m->unlock();
    } else {
        m->setWithholdingFile(QStringLiteral("912345678"));
        m->save();
    }
    QVERIFY(until([&] { return f->server.heldAnswers().size() == 1; }));
    const int index = f->server.heldAnswers().constFirst();

    BusinessStore::of(*app).switchBusiness(open);
    // The bookkeeping page goes with the business it showed, its write going on.
    QVERIFY(until([&] { return BusinessStore::of(*app).openBusinessId() != left; }));
    m.reset();
    const QString switched = QStringLiteral("עברת לעסק סטודיו הדגמה");
    QVERIFY(until([&] {
        return app->phase() == Phase::ready && BusinessStore::of(*app).openBusinessId() == open && toastIs(*app, switched);
    }));
    QVERIFY(f->server.waitForIdle());
    settle();
    const int reads = int(f->server.requestsTo("GET", "/api/report-settings").size());

    if (status == 0)
        QCOMPARE(f->server.releaseHeld(), 1);
    else if (status == 200)
        QVERIFY(f->server.respond(index, ScriptedReply::json(200, QJsonObject{{"ok", true}})));
    else
        QVERIFY(f->server.respond(index, ScriptedReply::error(status, "server", "x")));
    QVERIFY(settle());
    QVERIFY(f->server.waitForIdle());
    QCOMPARE(toastText(*app), switched);
    QCOMPARE(int(f->server.requestsTo("GET", "/api/report-settings").size()), reads);
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstSettingsSwitch)

#include "tst_settingsswitch.moc"
