// The receipt the client's page makes for its picked invoices, walked through the
// page's model over the demo's first business with the draft's answer lost on its
// way back (the line cut, or a gateway that gave up): the toast says the outcome is
// unknown, the picks stay for another press and the change is announced, so the
// screens read again; pressed again, the page is handed the draft the server made
// the first time, and the client holds that one draft only.

#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoLinks.h"

#include "Core/data/api/DocRecords.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientModel.h"

#include <QDateTime>
#include <QSignalSpy>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace ReceiptDraftLost {

using namespace ModelTest;

// 12 March 2031, nine in the morning in Israel.
const QDateTime PICK_DAY(QDate(2031, 3, 12), QTime(7, 0), Qt::UTC);
const QString PICKED = QString::fromLatin1(DemoLinks::OPEN_INVOICE);
const QString PICKING_CLIENT = QString::fromLatin1(DemoLinks::LINK_CLIENT);

// The client's drafts, by id.
QStringList draftsOf(AppModel &app)
{
    QStringList ids;
    for (const Doc &d : Async::waitFor(apiOf<DocsApi>(app).documents(PICKING_CLIENT)).items) {
        if (d.status == u"draft")
            ids << d.id;
    }
    ids.sort();
    return ids;
}

} // namespace ReceiptDraftLost

class TstReceiptDraftLost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void pickedReceiptMadeOnce_data();
    void pickedReceiptMadeOnce();
};

void TstReceiptDraftLost::pickedReceiptMadeOnce_data()
{
    QTest::addColumn<bool>("lost");
    QTest::addColumn<CutRelay::Cut>("cut");
    QTest::newRow("answered") << false << CutRelay::Cut::close;
    QTest::newRow("the line cut") << true << CutRelay::Cut::close;
    QTest::newRow("a gateway's 504") << true << CutRelay::Cut::gatewayTimeout;
}

void TstReceiptDraftLost::pickedReceiptMadeOnce()
{
    using namespace ReceiptDraftLost;
    QFETCH(bool, lost);
    QFETCH(CutRelay::Cut, cut);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, PICK_DAY);
    CutRelay relay; // outlives the program's last request (ended below)
    AppModel *app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    const QStringList draftsBefore = draftsOf(*app);

    ModelPtr<ClientModel> page(new ClientModel(*app, PICKING_CLIENT));
    page->load();
    QVERIFY(until([&] { return page->docs().has_value() && page->client().has_value(); }));
    QList<Doc> picked;
    for (const Doc &d : *page->docs()) {
        if (d.id == PICKED)
            picked << d;
    }
    QCOMPARE(picked.size(), 1);
    QSignalSpy made(page.get(), &ClientModel::draftMade);
    ChangeLog changes(*app);

    if (lost)
        relay.cutNextWrite(cut, "/api/documents");
    page->receiptFor(picked);
    QVERIFY(until([&] { return !page->receipting(); }));
    QCOMPARE(relay.cuts(), lost ? 1 : 0);
    if (lost) {
        QCOMPARE(toastText(*app), QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…"));
        QCOMPARE(made.size(), 0);
        // The screens that list the client's documents read again: the draft is there.
        QVERIFY(changes.count(ApiRoot::DOCUMENTS) >= 1 && changes.count(ApiRoot::CLIENTS) >= 1);
        QCOMPARE(draftsOf(*app).size(), draftsBefore.size() + 1);
        page->receiptFor(picked);
        QVERIFY(until([&] { return !page->receipting() && !made.isEmpty(); }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", "/api/documents");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    }
    QVERIFY(f->server.waitForIdle());
    settle();
    QCOMPARE(made.size(), 1);
    const QString draft = made.first().first().toString();
    // The one draft: a receipt for the picked invoice, what it owes.
    QStringList drafts = draftsOf(*app);
    QVERIFY(drafts.removeOne(draft));
    QCOMPARE(drafts, draftsBefore);
    const DocDetail receipt = Async::waitFor(apiOf<DocsApi>(*app).document(draft));
    QCOMPARE(receipt.doc.type, QStringLiteral("receipt"));
    QCOMPARE(receipt.doc.clientId.value_or(QString()), PICKING_CLIENT);
    QCOMPARE(plainAmount(receipt.doc.paidTotal), QStringLiteral("2360"));
    page.reset();
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstReceiptDraftLost)
#include "tst_receiptdraftlost.moc"
