// The tax-authority page's model over the demo server: while one action runs, a
// second one (of any of the three) sends nothing, and the first still ends; a
// renewal through the demo's own consent page ends as its button says.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/itaconnect/ItaConnectModel.h"
#include "tests/DemoConsent.h"
#include "tests/TestMain.h"

using namespace ModelTest;

namespace {

void act(ItaConnectModel &m, const QString &action)
{
    if (action == u"start")
        m.start();
    else if (action == u"check")
        m.check();
    else
        m.disconnectIta();
}

QByteArray pathOf(const QString &action)
{
    if (action == u"start")
        return "/api/ita/connect";
    if (action == u"check")
        return "/api/ita/check";
    return "/api/ita/disconnect";
}

} // namespace

class TstItaConnectModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondActionWhileBusy_data();
    void secondActionWhileBusy();
    void renewalThroughTheDemosPage_data();
    void renewalThroughTheDemosPage();
};

void TstItaConnectModel::secondActionWhileBusy_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("start twice") << "start" << "start";
    QTest::newRow("check while connecting") << "start" << "check";
    QTest::newRow("disconnect while connecting") << "start" << "disconnect";
    QTest::newRow("start while checking") << "check" << "start";
    QTest::newRow("start while disconnecting") << "disconnect" << "start";
}

void TstItaConnectModel::secondActionWhileBusy()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(f.server.waitForIdle());
    {
        ItaConnectModel m(*app);
        act(m, first);
        QVERIFY(m.busy());
        act(m, second);
        act(m, first);
        QVERIFY(until([&] { return !m.busy(); }));
        QVERIFY(until([&] { return m.taskScope().running() == 0; }));
        QCOMPARE(f.count("POST", pathOf(first)), 1);
        if (second != first)
            QCOMPARE(f.count("POST", pathOf(second)), 0);
        if (first == u"start")
            QCOMPARE(m.url(), std::optional<QString>(f.server.baseUrl() + QStringLiteral("/demo-ita/consent")));
    }
    QVERIFY(f.server.waitForIdle());
    settle();
}

void TstItaConnectModel::renewalThroughTheDemosPage_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("outcome");
    QTest::addColumn<QString>("kind"); // the page's state once read again
    QTest::newRow("approved") << QByteArray("approve") << QByteArray("ok") << "ok";
    QTest::newRow("refused") << QByteArray("deny") << QByteArray("denied") << "expired";
}

// The second business renews its expired consent on the demo's own consent page,
// which the web window can reach: approved it is connected for a year, refused it
// stays as it was.
void TstItaConnectModel::renewalThroughTheDemosPage()
{
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, outcome);
    QFETCH(QString, kind);
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::SECOND_BUSINESS));
    QVERIFY(app);
    ItaConnectModel m(*app);
    m.load();
    QVERIFY(until([&] { return m.consent().has_value() && !m.busy(); }));
    QCOMPARE(m.kind(), QStringLiteral("expired"));
    m.start();
    QVERIFY(until([&] { return m.url().has_value() && !m.busy(); }));
    QCOMPARE(demoConsentPressed(*m.url(), button, sessionOf(*app).cookie()), outcome);
    m.closeOverlay();
    QVERIFY(until([&] { return !m.busy() && m.kind() == kind; }));
    QVERIFY(f.server.waitForIdle());
    settle();
}

PELVO_TEST_GUILESS_MAIN(TstItaConnectModel)
#include "tst_itaconnectmodel.moc"
