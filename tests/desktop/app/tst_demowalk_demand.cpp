// A payment demand paid by a receipt on account, walked through the program against
// the demo: the link sheet's plan and confirmation link the studio's free receipt to a
// demand issued here; the client's page then shows the demand paid, the receipt still
// open for a tax invoice of all it took and, as its general balance, only the money
// of the receipt no document took; a tax invoice made from the receipt afterwards
// takes all of it, the demand's part too, and the receipt closes.

#include "core/ui/AppModelTestSupport.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"
#include "tests/server/DemoLinks.h"
#include "tests/server/DemoService.h"

#include "Core/Json.h"
#include "Core/data/ApiException.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LinkPlan.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"

#include <QDateTime>

using namespace ModelTest;

namespace {

// 28 December 2026, ten in the morning in Israel.
const QDateTime DEMAND_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);

} // namespace

class TestDemandWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void receiptPayingADemandStillWaitsOnTheClientsPage();

private:
    // The client's page as its model reads it now.
    std::optional<ClientDocsView> clientPage(const QString &clientId);

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
};

void TestDemandWalk::init()
{
    beginDemoCase(f, DEMAND_DAY);
}

void TestDemandWalk::cleanup()
{
    QVERIFY(endDemoCase(f, app));
}

std::optional<ClientDocsView> TestDemandWalk::clientPage(const QString &clientId)
{
    ModelPtr<ClientModel> page(new ClientModel(*app, clientId));
    page->load();
    if (!until([&] { return page->docs().has_value() && page->client().has_value() && f->server.waitForIdle(); }))
        return std::nullopt;
    return ClientDocsView::of(*page->docs(), false, false, {}, page->client(), israelToday().toString());
}

void TestDemandWalk::receiptPayingADemandStillWaitsOnTheClientsPage()
{
    useMemoryDefaults();
    app = readyDemoIn(*f, QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QVERIFY(app);
    ApiCore &api = *f->api;
    const QString today = israelToday().toString();
    const QString client = QString::fromLatin1(DemoLinks::LINK_CLIENT);
    const QString receipt = QString::fromLatin1(DemoLinks::FREE_RECEIPT);

    // A demand of ₪1,000 to the client, issued today; its receipt of ₪2,360 waits whole.
    const JObj line = obj({{"description", QStringLiteral("מקדמה על תכנון מבנה")}, {"quantity", Json::num("1")},
                           {"unitPrice", Json::num("1000")}, {"priceIncludesVat", Json::boolean(true)},
                           {"vatKind", "standard"}});
    const QString demand = Async::waitFor(api.client<DocsApi>().createDocument(
        obj({{"type", "proforma"}, {"clientId", client}, {"currency", "ILS"}, {"lines", JValue(QList<JObj>{line})}})));
    QCOMPARE(Async::waitFor(issueDocument(api.client<DocsApi>(), demand, obj({{"issueDate", today}}))).doc.status, QStringLiteral("issued"));
    const std::optional<ClientDocsView> before = clientPage(client);
    QVERIFY(before);

    // The link sheet's plan for the two, confirmed; a plan that changed meanwhile is
    // planned and confirmed again, as the sheet lets the user do.
    const QStringList ids{demand, receipt};
    QString toast;
    for (int round = 0; round < 2 && toast.isEmpty(); ++round) {
        const LinkPlan plan = Async::waitFor(api.client<DocsApi>().linkPlan(ids));
        QVERIFY(!plan.token.isEmpty());
        try {
            toast = Async::waitFor(api.client<DocsApi>().linkDocuments(ids, plan.token));
        } catch (const ApiException &) {
        }
    }
    QVERIFY(!toast.isEmpty());

    // The page: the demand paid, the receipt open for all it took, and the general
    // balance less only the ₪1,360 no document took.
    const std::optional<ClientDocsView> linked = clientPage(client);
    QVERIFY(linked);
    const auto docOf = [](const ClientDocsView &v, const QString &id) {
        for (const Doc &d : v.allDocs)
            if (d.id == id)
                return d;
        return Doc();
    };
    QCOMPARE(plainAmount(openAmountOf(docOf(*linked, demand))), QStringLiteral("0"));
    const Doc waiting = docOf(*linked, receipt);
    QCOMPARE(plainAmount(waiting.uninvoiced.value_or(Decimal(-1))), QStringLiteral("2360"));
    QCOMPARE(statusOf(waiting, israelToday()).text, QStringLiteral("פתוח"));
    QCOMPARE(plainAmount(linked->open), plainAmount(before->open - Decimal(1000)));
    QCOMPARE(plainAmount(linked->diff), plainAmount(before->diff - Decimal(1000)));
    QCOMPARE(plainAmount(linked->open - linked->diff), plainAmount(before->open - before->diff));

    // A tax invoice made from the receipt takes all it took, and the receipt closes.
    const DocDetail detail = Async::waitFor(api.client<DocsApi>().document(receipt));
    const QString made = Async::waitFor(api.client<DocsApi>().createDocument(receiptInvoiceDraft(detail, detail.payments)));
    QCOMPARE(Async::waitFor(issueDocument(api.client<DocsApi>(), made, obj({{"issueDate", today}}))).doc.status, QStringLiteral("issued"));
    QCOMPARE(plainAmount(Async::waitFor(api.client<DocsApi>().document(made)).doc.paidTotal), QStringLiteral("2360"));
    const std::optional<ClientDocsView> invoiced = clientPage(client);
    QVERIFY(invoiced);
    const Doc closed = docOf(*invoiced, receipt);
    QCOMPARE(plainAmount(closed.uninvoiced.value_or(Decimal(-1))), QStringLiteral("0"));
    QCOMPARE(statusOf(closed, israelToday()).text, QStringLiteral("סגור"));
    QCOMPARE(plainAmount(invoiced->diff), plainAmount(before->diff - Decimal(2360)));
}

PELVO_TEST_GUILESS_MAIN(TestDemandWalk)
#include "tst_demowalk_demand.moc"
