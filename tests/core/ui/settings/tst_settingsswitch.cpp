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

PELVO_TEST_GUILESS_MAIN(TstSettingsSwitch)

#include "tst_settingsswitch.moc"
