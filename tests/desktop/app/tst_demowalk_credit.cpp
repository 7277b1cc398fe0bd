// A credit note for part of an invoice, walked through the program against the demo's
// first business: an open invoice paid in part by a receipt, then credited in part
// from its page with the original left standing. Every screen that tells what the
// invoice waits for tells the same lower figure: the invoice's page (its credited
// line and its balance), the documents list, the client's page and the clients list,
// home, the widget's feed and the books' clients account. A credit note made from
// two invoices at once, chosen on the client's page (whole, the originals closed;
// or in part), comes off each by what it took off that one; issued to close them, it
// closes them all in each of the demo's businesses, their own documents or ones the
// editor issued. In the law office, a
// receipt for an invoice the editor issued and credited in part pays no further
// than the credit leaves. An invoice issued in the editor and paid by a receipt,
// then cancelled by a credit note, still names its receipt and what it paid.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkFirstList.h"
#include "desktop/app/WalkOwed.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"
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
#include "tests/server/DemoService.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace AppTest;
using WalkOwed::clientWaits;
using WalkOwed::lessBy;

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

// The credit note being edited down to one line of ₪100 before VAT (₪118).
bool oneHundredOnly(EditorModel &editor)
{
    return WalkCredit::oneHundredOnly(editor, QStringLiteral("החזר על פריט שהוחזר"));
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
    void severalInvoicesCreditedAtOnce_data();
    void severalInvoicesCreditedAtOnce();
    void severalInvoicesClosedInEveryBusiness_data();
    void severalInvoicesClosedInEveryBusiness();
    void officeReceiptPaysWhatTheCreditLeaves();
    void paidInvoiceCancelledKeepsItsReceipt();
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
        return shown + clientWaits(f, *app, client);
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

void TestDemoWalkCredit::severalInvoicesCreditedAtOnce_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("lang");
    QTest::newRow("both whole, the originals closed") << true << QStringLiteral("he");
    QTest::newRow("in part, the originals left open") << false << QStringLiteral("he");
    QTest::newRow("both whole, in English") << true << QStringLiteral("en");
    QTest::newRow("in part, in English") << false << QStringLiteral("en");
}

void TestDemoWalkCredit::severalInvoicesCreditedAtOnce()
{
    QFETCH(bool, whole);
    QFETCH(QString, lang);
    useLang(lang);
    const auto hebrewAgain = qScopeGuard([] { useLang(QStringLiteral("he")); });
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    const LocalDate today = israelToday();

    // Two open invoices in shekels of one client, nothing paid of either.
    QList<Doc> two;
    const QList<Doc> listed = Async::waitFor(api.client<DocsApi>().olderDocuments(QStringLiteral("p0"))).items;
    for (const Doc &d : listed) {
        if (two.size() == 2 || d.type != u"tax_invoice" || d.status != u"issued" || d.currency != u"ILS" || !d.clientId
            || !d.paidTotal.isZero() || openAmountOf(d) < Decimal(200) || d.openAmount)
            continue;
        if (two.isEmpty() || two.first().clientId == d.clientId)
            two.append(d);
        if (two.size() == 1 && std::none_of(listed.begin(), listed.end(), [&](const Doc &o) {
                return o.id != d.id && o.clientId == d.clientId && o.type == u"tax_invoice" && o.status == u"issued"
                       && o.currency == u"ILS" && o.paidTotal.isZero() && openAmountOf(o) >= Decimal(200) && !o.openAmount;
            }))
            two.clear();
    }
    QCOMPARE(two.size(), 2);
    const QString client = *two.first().clientId;

    // Each invoice's page (its credit lines, balance and status) and its line in the
    // documents list.
    MRouter router;
    const auto invoiceShows = [&](const QString &id) -> QString {
        MDocPage page(*app, router, MScreen::doc(id));
        page.resize(1200, 900);
        page.show();
        if (!until([&] { return page.model().detail().has_value(); }) || !settle())
            return QStringLiteral("no page");
        const DocDetail &detail = *page.model().detail();
        Decimal related;
        for (const RelDoc &r : detail.related)
            if (r.kind == u"credit")
                related += r.total;
        const std::optional<Decimal> balance = rowOf(DocRules::totals(detail, false, today), I18n::t(QStringLiteral("יתרה לתשלום")));
        QString shown = QStringLiteral("credited %1 balance %2 %3")
                            .arg(plainAmount(related), balance ? plainAmount(*balance) : QStringLiteral("none"), detail.doc.status);
        WalkFirstList list(*app);
        if (!list.loaded() || !list.pagedBack() || !list.find(id))
            return shown + QStringLiteral(" not listed");
        return shown + QStringLiteral(" · list %1 %2").arg(plainAmount(openAmountOf(*list.find(id))), list.find(id)->status);
    };
    const QStringList before = clientWaits(f, *app, client);

    // Both chosen on the client's page and credited there: one draft naming both.
    ModelPtr<ClientModel> page(new ClientModel(*app, client));
    page->load();
    QVERIFY(until([&] { return page->docs().has_value(); }));
    QSignalSpy drafted(page.get(), &ClientModel::draftMade);
    page->creditFor(two);
    QVERIFY(until([&] { return !drafted.isEmpty(); }));
    const QString made = drafted.first().first().toString();
    auto editor = std::make_shared<EditorModel>(*app, made);
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value(); }));
    QCOMPARE(editor->detail()->doc.rare().creditOf.size(), 2);
    QCOMPARE(editor->detail()->doc.total, two[0].total + two[1].total);
    if (!whole)
        QVERIFY(oneHundredOnly(*editor));
    Async::waitFor(editor->cancelOriginalDefault());
    QVERIFY(editor->cancelOriginal()); // several invoices: closing them is proposed
    editor->setCancelOriginal(whole);
    editor->creditPart().setCreditReason(QStringLiteral("ביטול העסקה"));
    editor->numberingPart().setIssueDate(today);
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    if (whole)
        QVERIFY2(outcome.text.contains(I18n::t(QStringLiteral("החשבוניות המקוריות סומנו כמבוטלות"))), qPrintable(outcome.text));
    QVERIFY(settle());

    // Whole: each closed, credited by its own total. In part: the first invoice chosen
    // takes the ₪118, the other stands as it was.
    const Decimal first = whole ? two[0].total : Decimal(118);
    const Decimal second = whole ? two[1].total : Decimal();
    const auto expected = [&](const Doc &d, const Decimal &credited) {
        const Decimal left = d.total - credited;
        if (whole)
            return QStringLiteral("credited %1 balance none cancelled · list 0 cancelled").arg(plainAmount(credited));
        return QStringLiteral("credited %1 balance %2 issued · list %2 issued").arg(plainAmount(credited), plainAmount(left));
    };
    QCOMPARE(invoiceShows(two[0].id), expected(two[0], first));
    QCOMPARE(invoiceShows(two[1].id), expected(two[1], second));
    QCOMPARE(clientWaits(f, *app, client).join(QStringLiteral(" · ")), lessBy(before, first + second).join(QStringLiteral(" · ")));
}

void TestDemoWalkCredit::severalInvoicesClosedInEveryBusiness_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<int>("fromEditor"); // how many of the two the editor issues first; the rest the business's own
    QTest::newRow("the company, invoices from the editor") << QString::fromLatin1(DemoService::SECOND_BUSINESS) << 2;
    QTest::newRow("the law office, a case's and the editor's") << QString::fromLatin1(DemoService::LAW_BUSINESS) << 1;
    QTest::newRow("the law office, invoices from the editor") << QString::fromLatin1(DemoService::LAW_BUSINESS) << 2;
    QTest::newRow("the landlord, its leases' documents") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << 0;
    QTest::newRow("the landlord, a lease's and the editor's") << QString::fromLatin1(DemoService::LANDLORD_BUSINESS) << 1;
}

void TestDemoWalkCredit::severalInvoicesClosedInEveryBusiness()
{
    QFETCH(QString, business);
    QFETCH(int, fromEditor);
    Fixture f;
    AppModel *app = readyDemoIn(f, business);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    const LocalDate today = israelToday();

    // Two issued invoices of one client in shekels, not cancelled: the business's own
    // (of a client with as many), then what the editor issues for that client.
    QList<Doc> two;
    const QList<Doc> listed = Async::waitFor(api.client<DocsApi>().olderDocuments(QStringLiteral("p0"))).items;
    const auto creditable = [](const Doc &d) {
        return (d.type == u"tax_invoice" || d.type == u"tax_receipt") && d.status == u"issued" && d.currency == u"ILS"
               && d.clientId && !d.rare().cancelDocId;
    };
    const int own = 2 - fromEditor;
    for (const Doc &d : listed) {
        if (own == 0 || two.size() == own || !creditable(d))
            continue;
        if (two.isEmpty() || two.first().clientId == d.clientId)
            two.append(d);
        if (two.size() < own && std::count_if(listed.begin(), listed.end(), [&](const Doc &o) {
                return o.clientId == d.clientId && creditable(o);
            }) < own)
            two.clear();
    }
    QCOMPARE(two.size(), own);
    QString client;
    if (own > 0) {
        client = *two.first().clientId;
    } else {
        Client fresh;
        fresh.name = QStringLiteral("לקוח הזיכוי");
        client = Async::waitFor(api.client<ClientsApi>().createClient(fresh));
        QVERIFY(!client.isEmpty());
    }
    for (const char *price : {"1000", "400"}) {
        if (two.size() == 2)
            break;
        const QString id = Async::waitFor(api.client<DocsApi>().createDocument(obj({
            {"type", QStringLiteral("tax_invoice")},
            {"clientId", client},
            {"lines", JValue(QList<JObj>{obj({{"description", QStringLiteral("עבודה")}, {"quantity", 1}, {"unitPrice", QString::fromLatin1(price)}, {"vatKind", "standard"}})}).toJson()},
        })));
        two.append(Async::waitFor(issueDocument(api.client<DocsApi>(), id, obj({{"issueDate", today.toString()}}))).doc);
    }
    QCOMPARE(two.size(), 2);

    // Both chosen on the client's page, credited whole and issued to close them.
    ModelPtr<ClientModel> page(new ClientModel(*app, client));
    page->load();
    QVERIFY(until([&] { return page->docs().has_value(); }));
    QSignalSpy drafted(page.get(), &ClientModel::draftMade);
    page->creditFor(two);
    QVERIFY(until([&] { return !drafted.isEmpty(); }));
    auto editor = std::make_shared<EditorModel>(*app, drafted.first().first().toString());
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value(); }));
    QCOMPARE(editor->detail()->doc.rare().creditOf.size(), 2);
    Async::waitFor(editor->cancelOriginalDefault());
    editor->setCancelOriginal(true);
    editor->creditPart().setCreditReason(QStringLiteral("ביטול העסקה"));
    editor->numberingPart().setIssueDate(today);
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    QVERIFY2(outcome.text.contains(I18n::t(QStringLiteral("החשבוניות המקוריות סומנו כמבוטלות"))), qPrintable(outcome.text));
    QVERIFY(settle());

    // Each of them is closed on its page, in the documents list and on the client's page.
    MRouter router;
    WalkFirstList list(*app);
    QVERIFY(list.loaded() && (!list.list.model().more() || list.pagedBack()));
    ModelPtr<ClientModel> after(new ClientModel(*app, client));
    after->load();
    QVERIFY(until([&] { return after->docs().has_value() && f.server.waitForIdle(); }));
    for (const Doc &d : two) {
        MDocPage shown(*app, router, MScreen::doc(d.id));
        shown.resize(1200, 900);
        shown.show();
        QVERIFY(until([&] { return shown.model().detail().has_value(); }));
        QString onClient = QStringLiteral("not on the client's page");
        for (const Doc &c : *after->docs())
            if (c.id == d.id)
                onClient = c.status;
        QCOMPARE(QStringLiteral("page %1 · list %2 · client %3")
                     .arg(shown.model().detail()->doc.status, list.find(d.id) ? list.find(d.id)->status : QStringLiteral("none"),
                          onClient),
                 QStringLiteral("page cancelled · list cancelled · client cancelled"));
    }
}

void TestDemoWalkCredit::officeReceiptPaysWhatTheCreditLeaves()
{
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::LAW_BUSINESS));
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    const LocalDate today = israelToday();
    const QString client = QStringLiteral("c-law-case-1");

    // A tax invoice of ₪1,180 issued in the editor, and ₪118 of it credited from its page.
    const QString invoice = Async::waitFor(api.client<DocsApi>().createDocument(obj({
        {"type", QStringLiteral("tax_invoice")},
        {"clientId", client},
        {"lines", JValue(QList<JObj>{obj({{"description", QStringLiteral("ייעוץ")}, {"quantity", 1}, {"unitPrice", "1000"}, {"vatKind", "standard"}})}).toJson()},
    })));
    QCOMPARE(Async::waitFor(issueDocument(api.client<DocsApi>(), invoice, obj({{"issueDate", today.toString()}}))).doc.total,
             Decimal(1180));
    MRouter router;
    {
        MDocPage page(*app, router, MScreen::doc(invoice));
        page.resize(1200, 900);
        page.show();
        QVERIFY(until([&] { return page.model().detail().has_value(); }));
        QSignalSpy drafted(&page.model(), &DocModel::draftMade);
        page.creditDoc(*page.model().detail());
        QVERIFY(until([&] { return !drafted.isEmpty(); }));
        auto editor = std::make_shared<EditorModel>(*app, drafted.first().first().toString());
        editor->start();
        QVERIFY(until([&] { return editor->detail().has_value(); }));
        QVERIFY(oneHundredOnly(*editor));
        editor->creditPart().setCreditReason(QStringLiteral("הנחה אחרי החשבונית"));
        editor->setCancelOriginal(false);
        editor->numberingPart().setIssueDate(today);
        editor->mailPart().setSendEmail(false);
        const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
        QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    }

    // A receipt from the invoice's page for all its ₪1,180, by transfer.
    const DocDetail original = Async::waitFor(api.client<DocsApi>().document(invoice));
    QCOMPARE(plainAmount(*original.doc.openAmount), QStringLiteral("1062"));
    const QString id = WalkCredit::receiptFromPage(*app, api, invoice, QStringLiteral("1180"),
                                                   [&] { return f.server.waitForIdle(); });
    QVERIFY(!id.isEmpty());
    QVERIFY(settle());

    // The invoice is paid what the credit left of it and closed; the receipt keeps the
    // rest without a tax invoice.
    MDocPage page(*app, router, MScreen::doc(invoice));
    page.resize(1200, 900);
    page.show();
    QVERIFY(until([&] { return page.model().detail().has_value(); }));
    const QList<DocRules::TotalRow> rows = DocRules::totals(*page.model().detail(), false, today);
    QStringList shown;
    for (const QString &label : {QStringLiteral("שולם עד כה"), QStringLiteral("זוכה"), QStringLiteral("יתרה לתשלום")})
        shown << label + u' ' + (rowOf(rows, label) ? plainAmount(*rowOf(rows, label)) : QStringLiteral("none"));
    QCOMPARE(shown.join(QStringLiteral(" · ")), QStringLiteral("שולם עד כה 1062 · זוכה 118 · יתרה לתשלום 0"));
    QCOMPARE(plainAmount(page.model().detail()->doc.paidTotal), QStringLiteral("1062"));
    const DocDetail paid = Async::waitFor(api.client<DocsApi>().document(id));
    QCOMPARE(plainAmount(paid.doc.uninvoiced.value_or(Decimal(-1))), QStringLiteral("118"));
}

void TestDemoWalkCredit::paidInvoiceCancelledKeepsItsReceipt()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    const LocalDate today = israelToday();
    const QString client = QStringLiteral("c-demo-12");
    const QStringList before = clientWaits(f, *app, client);

    // A tax invoice of ₪1,180 issued in the editor, paid whole by a receipt from the
    // documents list, then cancelled by a credit note for all of it.
    const QString invoice = Async::waitFor(api.client<DocsApi>().createDocument(obj({
        {"type", QStringLiteral("tax_invoice")},
        {"clientId", client},
        {"lines", JValue(QList<JObj>{obj({{"description", QStringLiteral("צילום אירוע")}, {"quantity", 1}, {"unitPrice", "1000"}, {"vatKind", "standard"}})}).toJson()},
    })));
    const Doc issued = Async::waitFor(issueDocument(api.client<DocsApi>(), invoice, obj({{"issueDate", today.toString()}}))).doc;
    QCOMPARE(issued.total, Decimal(1180));
    const QString receipt = Async::waitFor(api.client<DocsApi>().createDocument(
        DocsListActions::receiptBody({issued}, QStringLiteral("transfer"), today)));
    QCOMPARE(Async::waitFor(issueDocument(api.client<DocsApi>(), receipt, obj({{"issueDate", today.toString()}}))).doc.status,
             QStringLiteral("issued"));
    QString note;
    QVERIFY(!WalkCredit::cancelWithCredit(*app, api, invoice, &note).isEmpty());
    QVERIFY2(note.contains(QStringLiteral("המסמך המקורי סומן כמבוטל")), qPrintable(note));
    QVERIFY(settle());

    // Cancelled, it keeps what the receipt paid and its link to it, on its page and in
    // the list; nothing of it waits anywhere.
    const DocDetail page = Async::waitFor(api.client<DocsApi>().document(invoice));
    QCOMPARE(page.doc.status, QStringLiteral("cancelled"));
    QCOMPARE(plainAmount(page.doc.paidTotal), QStringLiteral("1180"));
    WalkFirstList list(*app);
    QVERIFY(list.loaded() && list.pagedBack() && list.find(invoice));
    QStringList links;
    for (const DocLink &l : list.find(invoice)->links)
        links << l.kind + u' ' + l.id;
    QCOMPARE(links.join(u','), QStringLiteral("paidBy ") + receipt);
    QCOMPARE(plainAmount(list.find(invoice)->paidTotal), QStringLiteral("1180"));
    QCOMPARE(clientWaits(f, *app, client).join(QStringLiteral(" · ")), before.join(QStringLiteral(" · ")));
}

PELVO_TEST_MAIN(TestDemoWalkCredit)
#include "tst_demowalk_credit.moc"
