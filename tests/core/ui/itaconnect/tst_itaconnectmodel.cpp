// The tax-authority page's model over the demo server: while one action runs, a
// second one (of any of the three) sends nothing, and the first still ends.

#include "core/ui/AppModelTestSupport.h"

#include "Core/ui/itaconnect/ItaConnectModel.h"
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
            QCOMPARE(m.url(), std::optional<QString>(QStringLiteral("https://consent.pelvo-demo.invalid/ita")));
    }
    QVERIFY(f.server.waitForIdle());
    settle();
}

PELVO_TEST_GUILESS_MAIN(TstItaConnectModel)
#include "tst_itaconnectmodel.moc"
