// A credit note for part of an invoice, walked through the program against the demo's
// first business: an open invoice paid in part by a receipt, then credited in part
// from its page with the original left standing. Every screen that tells what the
// invoice waits for tells the same lower figure: the invoice's page (its credited
// line and its balance), the documents list, the client's page and the clients list,
// home, the widget's feed and the books' clients account.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkFirstList.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/editor/EditorLinesPart.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace AppTest;

namespace {

// 10:00 in Israel on a Tuesday in the middle of a VAT period.
const QDateTime CREDIT_WALK_START(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);

// The value of the page's totals row of that label; absent without one.
std::optional<Decimal> rowOf(const QList<DocRules::TotalRow> &rows, const QString &label)
{
    for (const DocRules::TotalRow &r : rows)
        if (r.label == label)
            return r.value;
    return std::nullopt;
}

} // namespace

class TestDemoWalkCredit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        DemoCalendar::set(CREDIT_WALK_START);
    }
    void cleanupTestCase() { DemoCalendar::clear(); }

    void partCreditComesOffWhatTheInvoiceWaitsFor();
};

void TestDemoWalkCredit::partCreditComesOffWhatTheInvoiceWaitsFor()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    const LocalDate today = israelToday();

    // An open invoice in shekels of a client, owing more than the receipt and the
    // credit note take together, nothing paid of it yet.
    std::optional<Doc> invoice;
    for (const Doc &d : Async::waitFor(api.client<DocsApi>().olderDocuments(QStringLiteral("p0"))).items) {
        if (!invoice && d.type == u"tax_invoice" && d.status == u"issued" && d.currency == u"ILS"
            && d.clientId && d.paidTotal.isZero() && openAmountOf(d) > Decimal(1000))
            invoice = d;
    }
    QVERIFY(invoice);
    const QString id = invoice->id;
    const QString client = *invoice->clientId;

    // ₪500 of it paid by a receipt by transfer today.
    QList<std::pair<QString, Json>> body = DocsListActions::receiptBody({*invoice}, QStringLiteral("transfer"), today).entries();
    body.removeIf([](const std::pair<QString, Json> &e) { return e.first == u"payments"; });
    body.append({QStringLiteral("payments"),
                 JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", "500"}, {"paidDate", today.toString()}})}).toJson()});
    const QString receipt = Async::waitFor(api.client<DocsApi>().createDocument(JObj(body)));
    QCOMPARE(Async::waitFor(issueDocument(api.client<DocsApi>(), receipt, obj({{"issueDate", today.toString()}}))).doc.status,
             QStringLiteral("issued"));

    // What the invoice waits for, as each screen tells it.
    MRouter router;
    const auto figures = [&] {
        QStringList shown;
        {
            MDocPage page(*app, router, MScreen::doc(id));
            page.resize(1200, 900);
            page.show();
            if (!until([&] { return page.model().detail().has_value(); }) || !settle())
                return QStringList{QStringLiteral("no page")};
            const DocDetail &detail = *page.model().detail();
            const QList<DocRules::TotalRow> rows = DocRules::totals(detail, false, today);
            for (const QString &label : {QStringLiteral("שולם עד כה"), QStringLiteral("זוכה"), QStringLiteral("יתרה לתשלום")})
                shown << label + u' ' + plainAmount(rowOf(rows, label).value_or(Decimal(-1)));
            shown << QStringLiteral("page status ") + statusOf(detail.doc, today).text;
        }
        {
            WalkFirstList income(*app);
            if (!income.loaded() || !income.pagedBack() || !income.find(id))
                return QStringList{QStringLiteral("no list")};
            shown << QStringLiteral("list ") + plainAmount(openAmountOf(*income.find(id))) + u' '
                         + statusOf(*income.find(id), today).text;
        }
        {
            ModelPtr<ClientModel> page(new ClientModel(*app, client));
            page->load();
            if (!until([&] { return page->docs().has_value() && page->client().has_value() && f.server.waitForIdle(); }))
                return QStringList{QStringLiteral("no client page")};
            shown << QStringLiteral("client page ")
                         + plainAmount(ClientDocsView::of(*page->docs(), false, false, {}, page->client(), today.toString()).open);
            shown << QStringLiteral("client card ") + plainAmount(page->client()->openTotal.value_or(Decimal(-1)));
        }
        for (const Client &c : Async::waitFor(api.client<ClientsApi>().clientsAll()))
            if (c.id == client)
                shown << QStringLiteral("clients list ") + plainAmount(c.openTotal.value_or(Decimal(-1)));
        const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
        const Catalog catalog = Async::waitFor(api.client<SettingsApi>().catalog());
        shown << QStringLiteral("home ")
                     + plainAmount(HomeFigures::of(docs.items, std::nullopt, 1, true, HomeRules::signsOf(catalog), today,
                                                   false, false)
                                       .openSum);
        shown << QStringLiteral("widget ")
                     + plainAmount(Async::waitFor(api.client<HomeApi>().widgetSummary()).dec("open").value_or(Decimal(-1)));
        const JObj ledger = Async::waitFor(api.client<BooksApi>().bookLedger(QStringLiteral("a-clients"), today.year()));
        shown << QStringLiteral("books ") + plainAmount(Records::decimal(ledger, "closing"));
        return shown;
    };
    const QStringList paid = figures();
    const Decimal owed = invoice->total - Decimal(500);
    QCOMPARE(paid.first(), QStringLiteral("שולם עד כה 500"));

    // Credited ₪118 from its page: the draft made there, one line of ₪100 before VAT,
    // issued with the original left standing.
    MDocPage page(*app, router, MScreen::doc(id));
    page.resize(1200, 900);
    page.show();
    QVERIFY(until([&] { return page.model().detail().has_value(); }));
    QSignalSpy drafted(&page.model(), &DocModel::draftMade);
    page.creditDoc(*page.model().detail());
    QVERIFY(until([&] { return !drafted.isEmpty(); }));
    const QString made = drafted.first().first().toString();
    auto editor = std::make_shared<EditorModel>(*app, made);
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value(); }));
    EditorLinesPart &lines = editor->linesPart();
    while (!lines.lines().isEmpty()) {
        const qsizetype had = lines.lines().size();
        lines.removeLine(had - 1);
        QVERIFY(until([&] { return lines.lines().size() < had; }));
    }
    lines.openLine(0);
    LineBuf line = lines.lineBuf();
    line.desc = QStringLiteral("החזר על פריט שהוחזר");
    line.price = QStringLiteral("100");
    lines.editLineBuf(line);
    lines.commitLine();
    QVERIFY(until([&] { return lines.lines().size() == 1 && lines.editLine() < 0 && !lines.lineSavePending(); }));
    editor->creditPart().setCreditReason(QStringLiteral("החזרת פריט"));
    editor->setCancelOriginal(false);
    editor->numberingPart().setIssueDate(today);
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    const DocDetail note = Async::waitFor(api.client<DocsApi>().document(made));
    QCOMPARE(note.doc.total, Decimal(118));
    QVERIFY(settle());

    // Every screen waits for ₪118 less; the page says what was credited.
    const QStringList credited = figures();
    const Decimal left = owed - Decimal(118);
    QStringList expected = paid;
    expected[0] = QStringLiteral("שולם עד כה 500");
    expected[1] = QStringLiteral("זוכה 118");
    expected[2] = QStringLiteral("יתרה לתשלום ") + plainAmount(left);
    expected[3] = paid[3]; // still open, paid in part
    expected[4] = QStringLiteral("list ") + plainAmount(left) + u' ' + paid[4].section(u' ', 2);
    for (qsizetype i = 5; i < paid.size(); ++i) {
        const QString where = paid[i].section(u' ', 0, -2);
        const Decimal was = *Decimal::strict(paid[i].section(u' ', -1));
        expected[i] = where + u' ' + plainAmount(was - Decimal(118));
    }
    QCOMPARE(credited.join(QStringLiteral(" · ")), expected.join(QStringLiteral(" · ")));
    QCOMPARE(paid[2], QStringLiteral("יתרה לתשלום ") + plainAmount(owed));
}

PELVO_TEST_MAIN(TestDemoWalkCredit)
#include "tst_demowalk_credit.moc"
