// A receipt undone from its sheets (voided, or cancelled by a minus receipt) through
// the documents' store as the sheets call it, walked over the demo's first business
// with the write's answer lost on its way back (the line cut, or a gateway that gave
// up): the store says the outcome is unknown and leaves the sheet open, the write's
// change is announced so the screens read again, and they show the invoice owing
// again as before the receipt; done again from the same sheet, the action ends as
// one answered would, and the server made it once.

#include "core/ui/AppModelTestSupport.h"
#include "core/ui/BooksOwed.h"
#include "tests/TestMain.h"
#include "tests/server/CutRelay.h"
#include "tests/server/DemoLinks.h"

#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/docs/DocsStore.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"

#include <QDateTime>

// Named, so that its names stay apart from the folder's other files in a batch.
namespace ReceiptUndoLost {

using namespace ModelTest;

// 12 March 2031, nine in the morning in Israel.
const QDateTime UNDO_DAY(QDate(2031, 3, 12), QTime(7, 0), Qt::UTC);
const QString OPEN_ONE = QString::fromLatin1(DemoLinks::OPEN_INVOICE);
const QString ITS_CLIENT = QString::fromLatin1(DemoLinks::LINK_CLIENT);
const QString NOT_KNOWN = QStringLiteral("ייתכן שהפעולה נרשמה: בודקים…");

// The invoice and its client as each screen that shows them reads them.
QString seenOn(AppModel &app)
{
    const LocalDate today = israelToday();
    QStringList seen;
    ModelPtr<DocsModel> list(new DocsModel(app));
    list->load();
    if (!until([&] { return list->docs().has_value(); }))
        return QStringLiteral("the list did not read");
    for (const Doc &d : *list->docs()) {
        if (d.id == OPEN_ONE)
            seen << QStringLiteral("list ") + plainAmount(openAmountOf(d)) + u' ' + statusOf(d, today).text;
    }
    ModelPtr<HomeModel> home(new HomeModel(app));
    home->load();
    if (!until([&] { return home->docs().has_value(); }))
        return QStringLiteral("home did not read");
    seen << QStringLiteral("home ") + plainAmount(HomeFigures::of(*home->docs(), std::nullopt, 12, true, {}, today, false, false).openSum);
    ModelPtr<ClientModel> client(new ClientModel(app, ITS_CLIENT));
    client->load();
    if (!until([&] { return client->docs().has_value() && client->client().has_value(); }))
        return QStringLiteral("the client's page did not read");
    seen << QStringLiteral("page ")
                + plainAmount(ClientDocsView::of(*client->docs(), false, false, {}, client->client(), today.toString()).open);
    for (const Client &c : Async::waitFor(apiOf<ClientsApi>(app).clients())) {
        if (c.id == ITS_CLIENT)
            seen << QStringLiteral("clients ") + plainAmount(c.openTotal.value_or(Decimal()));
    }
    seen << QStringLiteral("books ") + plainAmount(booksClientsClosing(app).value_or(Decimal(-1)));
    return seen.join(QStringLiteral(" · "));
}

// The ids of the client's documents.
QStringList docsOf(AppModel &app)
{
    QStringList ids;
    for (const Doc &d : Async::waitFor(apiOf<DocsApi>(app).documents(ITS_CLIENT)).items)
        ids << d.id;
    ids.sort();
    return ids;
}

} // namespace ReceiptUndoLost

class TstReceiptUndoLost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    void undoneOnceWhateverTheAnswer_data();
    void undoneOnceWhateverTheAnswer();
};

void TstReceiptUndoLost::undoneOnceWhateverTheAnswer_data()
{
    QTest::addColumn<QString>("undo"); // "void", "minus"
    QTest::addColumn<bool>("lost");
    QTest::addColumn<CutRelay::Cut>("cut");
    for (const char *undo : {"void", "minus"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, answered").arg(QLatin1String(undo))))
            << QString::fromLatin1(undo) << false << CutRelay::Cut::close;
        QTest::newRow(qPrintable(QStringLiteral("%1, the line cut").arg(QLatin1String(undo))))
            << QString::fromLatin1(undo) << true << CutRelay::Cut::reset;
        QTest::newRow(qPrintable(QStringLiteral("%1, a gateway's 502").arg(QLatin1String(undo))))
            << QString::fromLatin1(undo) << true << CutRelay::Cut::badGateway;
    }
}

// 400 of the open invoice paid by a receipt issued today, then the receipt undone
// as the row says: every screen shows the invoice as it was before the receipt,
// answered or not, and the undoing was made once.
void TstReceiptUndoLost::undoneOnceWhateverTheAnswer()
{
    using namespace ReceiptUndoLost;
    QFETCH(QString, undo);
    QFETCH(bool, lost);
    QFETCH(CutRelay::Cut, cut);
    std::unique_ptr<Fixture> f;
    beginDemoCase(f, UNDO_DAY);
    CutRelay relay; // outlives the program's last request (ended below)
    AppModel *app = readyDemoThrough(*f, relay);
    QVERIFY(app);
    DocsApi &api = apiOf<DocsApi>(*app);
    const QString before = seenOn(*app);
    QVERIFY2(before.startsWith(QStringLiteral("list 2360 ")), qPrintable(before));

    // A receipt for 400 of the invoice, by transfer today.
    const LocalDate today = israelToday();
    const DocDetail invoice = Async::waitFor(api.document(OPEN_ONE));
    QList<std::pair<QString, Json>> body = DocsListActions::receiptBody({invoice.doc}, QStringLiteral("transfer"), today).entries();
    body.removeIf([](const std::pair<QString, Json> &e) { return e.first == u"payments"; });
    body.append({QStringLiteral("payments"),
                 JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", "400"}, {"paidDate", today.toString()}})}).toJson()});
    const QString receipt = Async::waitFor(api.createDocument(JObj(body)));
    QCOMPARE(Async::waitFor(issueDocument(api, receipt, obj({{"issueDate", today.toString()}}))).doc.status, QStringLiteral("issued"));
    QVERIFY(f->server.waitForIdle());
    settle();
    const QString paying = seenOn(*app);
    QVERIFY2(paying != before, qPrintable(paying));
    const QStringList docsBefore = docsOf(*app);

    // The sheet's call, as many times as the user presses.
    DocsStore &store = AppStores::of(*app).feature<DocsStore>();
    int ended = 0;
    int done = 0;
    QString made;
    const QString why = QStringLiteral("התשלום הוחזר ללקוח");
    const auto press = [&] {
        if (undo == u"void") {
            store.voidReceipt(receipt, why, false, [&](std::optional<QString>) { ++done; }, [&] { ++ended; });
        } else {
            store.minusReceipt(
                receipt, why, false,
                [&](const Doc &minus) {
                    ++done;
                    made = minus.id;
                },
                [&] { ++ended; });
        }
    };
    const QByteArray path = "/api/documents/" + receipt.toUtf8() + (undo == u"void" ? "/void-receipt" : "/minus-receipt");
    ChangeLog changes(*app);
    if (lost)
        relay.cutNextWrite(cut, path);
    press();
    QVERIFY(until([&] { return ended == 1; }));
    QCOMPARE(relay.cuts(), lost ? 1 : 0);
    QVERIFY(changes.count(ApiRoot::DOCUMENTS) >= 1 && changes.count(ApiRoot::CLIENTS) >= 1);
    if (lost) {
        // Said so, the sheet left open (it hears the end, not a success) ...
        QCOMPARE(toastText(*app), NOT_KNOWN);
        QCOMPARE(done, 0);
        // ... and the screens, reading again, already show what the server made.
        QVERIFY(f->server.waitForIdle());
        settle();
        QCOMPARE(seenOn(*app), before);
        // Pressed again: the same write, answered now as made.
        press();
        QVERIFY(until([&] { return ended == 2; }));
        const QList<RecordedRequest> sent = f->server.requestsTo("POST", path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
    }
    QCOMPARE(done, 1);
    QCOMPARE(toastText(*app), undo == u"void" ? QStringLiteral("הקבלה בוטלה") : QStringLiteral("הקבלה בוטלה בקבלה במינוס"));

    // One state on every screen, the invoice owing as before; one minus receipt at most.
    QVERIFY(f->server.waitForIdle());
    settle();
    QCOMPARE(seenOn(*app), before);
    QStringList docsAfter = docsOf(*app);
    if (undo == u"minus") {
        QVERIFY(!made.isEmpty());
        QVERIFY(docsAfter.removeOne(made));
    }
    QCOMPARE(docsAfter, docsBefore);
    QVERIFY(endDemoCase(f, app));
}

PELVO_TEST_GUILESS_MAIN(TstReceiptUndoLost)
#include "tst_receiptundolost.moc"
