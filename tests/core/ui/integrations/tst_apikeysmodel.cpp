// The API keys page's model over real sockets against the demo: a key whose
// create lost its answer, pressed again with the form as it was or corrected
// (the name, the scopes, the days), is made once, and the secret shown is the one
// of the key made; a key keeps what it was made with, which the shown dialog says
// when the form was corrected.

#include "core/ui/AppModelTestSupport.h"

#include "Core/data/records/Accountant.h"
#include "Core/ui/integrations/ApiKeysModel.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QObject>
#include <QTest>

#include <algorithm>

using namespace ModelTest;

class TestApiKeysModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdAgainAfterALostAnswer_data();
    void createdAgainAfterALostAnswer();
};

void TestApiKeysModel::createdAgainAfterALostAnswer_data()
{
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("days");
    QTest::newRow("as it was, a cut") << CutRelay::Cut::close << QString() << QString() << QString();
    QTest::newRow("renamed, a cut") << CutRelay::Cut::close << QStringLiteral("Shop sync 2") << QString() << QString();
    QTest::newRow("renamed, a gateway's 504") << CutRelay::Cut::gatewayTimeout << QStringLiteral("Shop sync 2") << QString()
                                             << QString();
    QTest::newRow("a scope ticked, a reset") << CutRelay::Cut::reset << QString() << QStringLiteral("documents.issue") << QString();
    QTest::newRow("another period, a cut") << CutRelay::Cut::close << QString() << QString() << QStringLiteral("30");
}

void TestApiKeysModel::createdAgainAfterALostAnswer()
{
    QFETCH(CutRelay::Cut, cut);
    QFETCH(QString, renamed);
    QFETCH(QString, ticked);
    QFETCH(QString, days);
    Fixture own;
    CutRelay relay;
    AppModel *through = readyDemoThrough(own, relay);
    QVERIFY(through);
    ApiKeysModel keys(*through);
    keys.load();
    QVERIFY(until([&] { return keys.keys().has_value(); }));
    const qsizetype before = keys.keys()->size();

    keys.openCreate();
    keys.setName(QStringLiteral("Shop sync"));
    relay.cutNextWrite(cut, "/api/api-keys");
    keys.create();
    QVERIFY(until([&] { return !keys.busy(); }));
    QCOMPARE(keys.dlg(), QStringLiteral("create"));
    QCOMPARE(keys.dlgErr().value_or(QString()), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));

    const bool changed = !renamed.isEmpty() || !ticked.isEmpty() || !days.isEmpty();
    if (!renamed.isEmpty())
        keys.setName(renamed);
    if (!ticked.isEmpty())
        keys.toggleScope(ticked);
    if (!days.isEmpty())
        keys.pickDays(days);
    keys.create();
    QVERIFY(until([&] { return keys.dlg() == u"shown" && !keys.busy(); }));
    QVERIFY(own.server.waitForIdle());
    keys.load();
    QVERIFY(until([&] { return !keys.taskScope().isRunning("load"); }));

    // One key more, named as first sent, whose secret is the one shown.
    QCOMPARE(keys.keys()->size(), before + 1);
    const ApiKey &made = keys.keys()->first();
    QCOMPARE(made.name, QStringLiteral("Shop sync"));
    QVERIFY2(keys.secret().startsWith(made.prefix), qPrintable(keys.secret() + u" / " + made.prefix));
    QCOMPARE(keys.madeAs().has_value(), changed);
    if (changed)
        QCOMPARE(*keys.madeAs(), QStringLiteral("Shop sync"));
}

PELVO_TEST_GUILESS_MAIN(TestApiKeysModel)
#include "tst_apikeysmodel.moc"
