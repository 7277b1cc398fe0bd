// A bank line made a document from its window while the draft's answer is lost,
// walked over the window against the demo's first business on real sockets. The
// answer is lost after the server made the draft (the relay drops it) or before it
// did (the connection reset unanswered); the user then picks another kind of
// document, or leaves it, and presses again. The server makes the one draft of the
// line, of the kind pressed last, and the editor opens on it.

#include "Core/data/api/BankApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Bank/BankDocWindow.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"

#include <QTest>

using namespace AppTest;

namespace {

enum class DraftLoss {
    afterMade,  // the server made the draft, its answer dropped on the way back
    beforeMade, // the connection reset before the server took it
};

} // namespace

Q_DECLARE_METATYPE(DraftLoss)

class TestBankLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void documentOfALineAfterALostAnswer_data();
    void documentOfALineAfterALostAnswer();
};

void TestBankLostWalk::documentOfALineAfterALostAnswer_data()
{
    QTest::addColumn<DraftLoss>("loss");
    QTest::addColumn<QString>("kind"); // before the second press
    QTest::newRow("made, as it was") << DraftLoss::afterMade << "tax_receipt";
    QTest::newRow("made, another kind") << DraftLoss::afterMade << "receipt";
    QTest::newRow("not made, another kind") << DraftLoss::beforeMade << "receipt";
}

void TestBankLostWalk::documentOfALineAfterALostAnswer()
{
    QFETCH(DraftLoss, loss);
    QFETCH(QString, kind);
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    CashFilter all;
    all.period = QStringLiteral("all");
    const QList<BankTx> rows = Async::waitFor(apiOf<BankApi>(*app).bankTxPage(all, 0, 200)).rows;
    const auto line = std::find_if(rows.cbegin(), rows.cend(), [](const BankTx &x) {
        return x.credit && !x.name.trimmed().isEmpty() && !x.document;
    });
    QVERIFY(line != rows.cend());
    const BankTx t = *line;
    MRouter router;
    QWidget host;
    host.resize(1200, 900);
    host.show();
    int closed = 0;
    QPointer<BankDocWindow> w = new BankDocWindow(*app, router, t, QStringLiteral("tax_receipt"), std::nullopt,
                                                  std::nullopt, [&] { ++closed; }, &host);
    w->show();
    QVERIFY(until([&] { return !w->shown().isEmpty() && f.server.waitForIdle(); }));
    if (!w->chosen())
        w->pickClient(w->shown().first().id);
    const QByteArray path = "/api/documents";
    if (loss == DraftLoss::afterMade)
        relay.cutNextWrite(CutRelay::Cut::reset, path);
    else
        f.server.queue("POST", path, {ScriptedReply::closeConnection()});
    w->go();
    w->go(); // a second press while it makes the draft sends nothing
    QVERIFY(until([&] { return !w->busy() && f.server.waitForIdle(); }));
    QCOMPARE(f.server.requestsTo("POST", path).size(), 1);
    QCOMPARE(closed, 0);
    // The window stays; the user picks a kind (or not) and presses again.
    w->setType(kind);
    w->go();
    QVERIFY(until([&] { return router.current().top().kind() == MScreen::Kind::editor && f.server.waitForIdle(); }));
    QCOMPARE(f.server.madeBy("POST", path), 1);
    const QString opened = router.current().top().id();
    const DocDetail draft = Async::waitFor(apiOf<DocsApi>(*app).document(opened));
    QCOMPARE(draft.doc.type, kind);
    delete w.data();
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestBankLostWalk)
#include "tst_demowalk_banklost.moc"
