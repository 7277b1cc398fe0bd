// An invoice mailed to its client from the document's send sheet while the send's
// answer is lost, walked over the document's page against the demo business on
// real sockets. The answer is lost after the server mailed the invoice (the relay
// drops it) or before it did (the connection reset unanswered), and the document's
// read after it answers or is lost too; the user pressed Return twice, and presses
// again when the sheet is still open, the address corrected or as it was. The
// client gets the one mail: the one the server sent ends the sheet as sent (at once,
// or at the next press, which reads before it sends), and one not sent goes once,
// to the address pressed last.

#include "Core/data/ApiException.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Docs/MDocPanel.h"
#include "Desktop/Docs/MSendSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "desktop/AppTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoLinks.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace AppTest;

namespace {

enum class SendLoss {
    afterSent,  // the server mailed it, its answer dropped on the way back
    beforeSent, // the connection reset before the server took it
};

// The e-mails the demo holds as sent of the document; none when the read failed.
std::optional<QList<Delivery>> mailsOf(AppModel &app, const QString &id)
{
    try {
        const DocDetail detail = Async::waitFor(apiOf<DocsApi>(app).document(id));
        QList<Delivery> mails;
        std::copy_if(detail.deliveries.cbegin(), detail.deliveries.cend(), std::back_inserter(mails),
                     [](const Delivery &d) { return d.channel == u"email"; });
        return mails;
    } catch (const ApiException &e) {
        qWarning() << "the document's read failed:" << e.what();
        return std::nullopt;
    }
}

void typeInto(MField *field, const QString &text)
{
    field->edit()->selectAll();
    QTest::keyClicks(field->edit(), text);
}

} // namespace

Q_DECLARE_METATYPE(SendLoss)

class TestSendLostWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void mailSentOnceAfterALostSend_data();
    void mailSentOnceAfterALostSend();
};

void TestSendLostWalk::mailSentOnceAfterALostSend_data()
{
    QTest::addColumn<SendLoss>("loss");
    QTest::addColumn<bool>("readLost"); // the read after the lost answer gets none either
    QTest::addColumn<QString>("again"); // the address of a second press, when the sheet is still open
    const QString first = QStringLiteral("billing@client.example");
    const QString corrected = QStringLiteral("accounts@client.example");
    QTest::newRow("sent, as it was") << SendLoss::afterSent << false << first;
    QTest::newRow("sent, the address corrected") << SendLoss::afterSent << false << corrected;
    QTest::newRow("sent, its read lost, the address corrected") << SendLoss::afterSent << true << corrected;
    QTest::newRow("sent, its read lost, as it was") << SendLoss::afterSent << true << first;
    QTest::newRow("not sent, as it was") << SendLoss::beforeSent << false << first;
    QTest::newRow("not sent, the address corrected") << SendLoss::beforeSent << false << corrected;
    QTest::newRow("not sent, its read lost, the address corrected") << SendLoss::beforeSent << true << corrected;
}

void TestSendLostWalk::mailSentOnceAfterALostSend()
{
    QFETCH(SendLoss, loss);
    QFETCH(bool, readLost);
    QFETCH(QString, again);
    const QString first = QStringLiteral("billing@client.example");
    Fixture f;
    CutRelay relay;
    AppModel *app = readyDemoThrough(f, relay);
    QVERIFY(app);
    const QString id = QString::fromLatin1(DemoLinks::OPEN_INVOICE);
    const QByteArray sendPath = "/api/documents/" + id.toUtf8() + "/send";
    const std::optional<QList<Delivery>> before = mailsOf(*app, id);
    QVERIFY(before);

    QWidget window;
    window.resize(1240, 1000);
    MRouter router;
    router.go(MScreen::Kind::docs);
    router.go(MScreen::doc(id));
    auto *page = new MDocPage(*app, router, MScreen::doc(id), &window);
    page->resize(window.size());
    window.show();
    QVERIFY(until([&] { return page->model().loaded() && page->panel() && page->panel()->sendButton(); }));
    QTest::mouseClick(page->panel()->sendButton(), Qt::LeftButton);
    QPointer<MSendSheet> sheet = page->sendSheet();
    QVERIFY(sheet);

    typeInto(sheet->toField(), first);
    if (loss == SendLoss::afterSent)
        relay.cutNextWrite(CutRelay::Cut::reset, sendPath);
    else
        f.server.queue("POST", sendPath, {ScriptedReply::closeConnection()});
    if (readLost)
        relay.cutNextReads(1, CutRelay::Cut::gatewayTimeout, "/api/documents/" + id.toUtf8());
    QTest::keyClick(sheet->toField()->edit(), Qt::Key_Return);
    QTest::keyClick(sheet->toField()->edit(), Qt::Key_Return); // a second press while it sends sends nothing
    QVERIFY(until([&] { return (!sheet || !sheet->busy()) && f.server.waitForIdle(); }));
    settle();
    QCOMPARE(f.server.requestsTo("POST", sendPath).size(), 1);
    QVERIFY(app->toast());

    // The mail went: the sheet ends as sent. It did not, or the document could not
    // be read to tell: the sheet keeps what was typed, and the user presses again.
    const bool endedAsSent = !page->sendOpen() && !page->sendSheet();
    if (!endedAsSent) {
        QVERIFY(sheet && page->sendSheet() == sheet.data());
        QCOMPARE(sheet->toField()->text(), first);
        typeInto(sheet->toField(), again);
        QTest::keyClick(sheet->toField()->edit(), Qt::Key_Return);
        QVERIFY(until([&] { return (!sheet || !sheet->busy()) && f.server.waitForIdle(); }));
    }
    settle();

    // The client got one mail: the lost one when it went, else the one pressed last.
    const std::optional<QList<Delivery>> mails = mailsOf(*app, id);
    QVERIFY2(mails, "the document's deliveries read after the walk"); // a read the walk left lost fails here
    QCOMPARE(mails->size(), before->size() + 1);
    QCOMPARE(f.server.madeBy("POST", sendPath), 1);
    const QString to = loss == SendLoss::afterSent ? first : again;
    QCOMPARE(mails->last().recipient, to);
    QCOMPARE(endedAsSent, loss == SendLoss::afterSent && !readLost);
    QCOMPARE(relay.cuts(), (loss == SendLoss::afterSent ? 1 : 0) + (readLost ? 1 : 0));
    QCOMPARE(f.server.requestsTo("POST", sendPath).size(), loss == SendLoss::afterSent ? 1 : 2);
    QVERIFY(!page->sendOpen() && !page->sendSheet());
    QCOMPARE(app->toast()->text, QStringLiteral("המסמך נשלח"));
    // The page shows the mail the client got, once.
    QVERIFY(until([&] {
        const auto &shown = page->model().detail();
        return shown && std::count_if(shown->deliveries.cbegin(), shown->deliveries.cend(),
                                      [&](const Delivery &d) { return d.recipient == to; }) == 1;
    }));
    delete page;
    QVERIFY(f.server.waitForIdle());
}

PELVO_TEST_MAIN(TestSendLostWalk)
#include "tst_demowalk_sendlost.moc"
