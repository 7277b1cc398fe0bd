// A credit note as the owner of the demo's first business makes it from a document's
// page, and the one cancellation every screen then states: an invoice-receipt paid and
// cancelled by a credit note for all of it keeps the money it took (the bank holds it,
// the payments received and the month's money received count it, the client's account
// in the books waits for nothing more, as the client's page says, and the client's
// general balance says it is owed that money back), while the month's
// output tax gives its VAT back, and its page and list kept open follow; a tax invoice
// credited in part and then credited again for all of it is refused the second time
// (the credit notes would take back more than the invoice brought) and keeps its
// figures on every screen, until the refused draft is lowered to what is left and
// issued; and picked with another invoice on the client's page, an invoice credited
// in part is credited only what it has left. The company's own tax invoice, credited
// whole or in part and then the rest, is told alike on its page, the documents list,
// home, the widget and the month's output tax after each step.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkFirstList.h"
#include "desktop/app/WalkOwed.h"
#include "tests/DemoCalendar.h"
#include "tests/TestMain.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/ApiCore.h"
#include "Core/data/I18n.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/api/SettingsApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/data/records/Reports.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/bank/PaymentsModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeRules.h"
#include "tests/server/DemoService.h"
#include "Core/ui/editor/EditorCreditPart.h"
#include "Core/ui/editor/EditorLinesPart.h"
#include "Core/ui/editor/EditorMailPart.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/editor/EditorNumberingPart.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

using namespace AppTest;
using WalkOwed::clientWaits;
using WalkOwed::lessBy;

namespace {

// 10:00 in Israel on a Tuesday in the middle of a VAT period.
const QDateTime CREDIT_NOTE_DAY(QDate(2026, 5, 12), QTime(7, 0), Qt::UTC);

// A client of the first business with open charges of its own.
const QString CLIENT = QStringLiteral("c-demo-12");

// What a document's page tells of it: each figure of its totals, its status chip,
// and the credit notes it lists.
QString pageShows(const DocDetail &d, const LocalDate &today)
{
    QStringList shown;
    for (const DocRules::TotalRow &r : DocRules::totals(d, false, today))
        if (r.value)
            shown << r.label + u' ' + plainAmount(*r.value);
    shown << I18n::t(statusOf(d.doc, today).text);
    for (const RelDoc &r : d.related)
        if (r.kind == u"credit")
            shown << I18n::t(QStringLiteral("זוכה")) + u' ' + r.number + u' ' + plainAmount(r.total);
    return shown.join(QStringLiteral(" · "));
}

// The month's output tax and what it is on, as the VAT report gives it.
QString outputTax(ApiCore &api, const LocalDate &today)
{
    const QString month = today.toString().left(7);
    const QString last = month + u'-' + QString::number(LocalDate::daysIn(today.year(), today.monthValue()));
    const VatReport vat = Async::waitFor(api.client<ReportsApi>().vatReportRange(month + QStringLiteral("-01"), last));
    return plainAmount(vat.salesTaxable) + u' ' + plainAmount(vat.salesVat);
}

// What the received payments page lists of the document: each payment's amount.
QString receivedOn(AppModel &app, const QString &id)
{
    ModelPtr<PaymentsModel> payments(new PaymentsModel(app));
    payments->load();
    if (!until([&] { return payments->rows().has_value() && settle(); }))
        return QStringLiteral("no page");
    QStringList amounts;
    for (const PaymentRow &row : *payments->rows())
        if (row.documentId == id)
            amounts << plainAmount(row.amount);
    return amounts.isEmpty() ? QStringLiteral("none") : amounts.join(u',');
}

// The money the month's profit and loss counts received, as it counts it on the cash
// basis.
Decimal receivedInMonth(ApiCore &api, const LocalDate &today)
{
    const QString month = today.toString().left(7);
    const QString last = month + u'-' + QString::number(LocalDate::daysIn(today.year(), today.monthValue()));
    return Async::waitFor(api.client<ReportsApi>().pnlReport(month + QStringLiteral("-01"), last, QStringLiteral("full"), QString()))
        .received;
}

// The client's card: its open charges and its general balance.
QString cardShows(Fixture &f, AppModel &app)
{
    ModelPtr<ClientModel> page(new ClientModel(app, CLIENT));
    page->load();
    if (!until([&] { return page->client().has_value() && f.server.waitForIdle(); }))
        return QStringLiteral("no card");
    return QStringLiteral("open %1 · general %2")
        .arg(plainAmount(page->client()->openTotal.value_or(Decimal(-1))),
             plainAmount(page->client()->generalTotal.value_or(Decimal(-1))));
}

// The books' bank account at the end of the year so far.
Decimal booksBank(ApiCore &api, const LocalDate &today)
{
    return Records::decimal(Async::waitFor(api.client<BooksApi>().bookLedger(QStringLiteral("a-bank"), today.year())),
                            "closing");
}

// A document of the client, one line of ₪1,000 before VAT (₪1,180), issued today;
// an invoice-receipt paid all of it by transfer.
QString issuedToday(DocsApi &docs, const QString &type, const LocalDate &today)
{
    const Json lines = JValue(QList<JObj>{obj({{"description", QStringLiteral("צילום אירוע")}, {"quantity", 1},
                                                {"unitPrice", "1000"}, {"vatKind", "standard"}})})
                           .toJson();
    const Json payments =
        JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", "1180"}, {"paidDate", today.toString()}})}).toJson();
    const JObj body = type == u"tax_receipt"
                          ? obj({{"type", type}, {"clientId", CLIENT}, {"lines", lines}, {"payments", payments}})
                          : obj({{"type", type}, {"clientId", CLIENT}, {"lines", lines}});
    const QString id = Async::waitFor(docs.createDocument(body));
    const DocsApi::Issued issued = Async::waitFor(issueDocument(docs, id, obj({{"issueDate", today.toString()}})));
    return issued.doc.status == u"issued" ? id : QString();
}

// The credit note the document's page makes, opened in the editor: `net` before VAT
// on one line (none: the document's own lines), the cancel switch as the editor
// proposes it.
std::shared_ptr<EditorModel> creditFromPage(AppModel &app, MRouter &router, const QString &id, const QString &net)
{
    MDocPage page(app, router, MScreen::doc(id));
    page.resize(1200, 900);
    page.show();
    if (!until([&] { return page.model().detail().has_value(); }))
        return {};
    QSignalSpy drafted(&page.model(), &DocModel::draftMade);
    page.creditDoc(*page.model().detail());
    if (!until([&] { return !drafted.isEmpty(); }))
        return {};
    auto editor = std::make_shared<EditorModel>(app, drafted.first().first().toString());
    editor->start();
    if (!until([&] { return editor->detail().has_value(); }))
        return {};
    if (!net.isEmpty() && !WalkCredit::oneHundredOnly(*editor, QStringLiteral("הנחה")))
        return {};
    if (!net.isEmpty() && net != u"100") {
        EditorLinesPart &lines = editor->linesPart();
        lines.openLine(0);
        LineBuf line = lines.lineBuf();
        line.price = net;
        lines.editLineBuf(line);
        lines.commitLine();
        if (!until([&] { return lines.editLine() < 0 && !lines.lineSavePending(); }))
            return {};
    }
    Async::waitFor(editor->cancelOriginalDefault());
    editor->creditPart().setCreditReason(QStringLiteral("הנחה אחרי החשבונית"));
    editor->numberingPart().setIssueDate(israelToday());
    editor->mailPart().setSendEmail(false);
    return editor;
}

// What the business's screens tell of its month beyond a document's own: home's
// income and open charges (with VAT), the widget's, and the month's output tax.
QString monthShows(ApiCore &api, const LocalDate &today)
{
    const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
    const Catalog catalog = Async::waitFor(api.client<SettingsApi>().catalog());
    const HomeFigures home =
        HomeFigures::of(docs.items, std::nullopt, 1, true, HomeRules::signsOf(catalog), today, false, false);
    const JObj widget = Async::waitFor(api.client<HomeApi>().widgetSummary());
    return QStringLiteral("home %1 open %2 · widget %3 open %4 · tax %5")
        .arg(plainAmount(home.revenue), plainAmount(home.openSum),
             plainAmount(widget.dec("income").value_or(Decimal(-1))), plainAmount(widget.dec("open").value_or(Decimal(-1))),
             outputTax(api, today));
}

// The same, moved by `gross` of income and `open` of open charges, `net` and `vat` of
// the output tax, from what `was` read.
QString monthMoved(const QString &was, const Decimal &gross, const Decimal &open, const Decimal &net, const Decimal &vat)
{
    const QStringList w = was.split(u' ');
    const auto add = [&](int at, const Decimal &by) { return plainAmount(*Decimal::strict(w.at(at)) + by); };
    return QStringLiteral("home %1 open %2 · widget %3 open %4 · tax %5 %6")
        .arg(add(1, gross), add(3, open), add(6, gross), add(8, open), add(11, net), add(12, vat));
}

} // namespace

class TestDemoWalkCreditNote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        DemoCalendar::set(CREDIT_NOTE_DAY);
    }
    void cleanupTestCase()
    {
        DemoCalendar::clear();
        useLang(QStringLiteral("he"));
    }
    // Every walk here runs in Hebrew and in English, and Hebrew is back after it.
    void init()
    {
        QFETCH(QString, lang);
        useLang(lang);
    }
    void cleanup() { useLang(QStringLiteral("he")); }

    void paidInvoiceReceiptCancelledKeepsItsMoney_data() { langRows(); }
    void paidInvoiceReceiptCancelledKeepsItsMoney();
    void secondCreditBeyondTheInvoiceRefused_data() { langRows(); }
    void secondCreditBeyondTheInvoiceRefused();
    void creditedInPartThenWithAnotherFromTheClient_data() { langRows(); }
    void creditedInPartThenWithAnotherFromTheClient();
    void companyInvoiceCreditedEverywhere_data();
    void companyInvoiceCreditedEverywhere();

private:
    static void langRows()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("he") << "he";
        QTest::newRow("en") << "en";
    }
};

void TestDemoWalkCreditNote::paidInvoiceReceiptCancelledKeepsItsMoney()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    DocsApi &docs = api.client<DocsApi>();
    const LocalDate today = israelToday();
    const QStringList waited = clientWaits(f, *app, CLIENT);
    const QString taxed = outputTax(api, today);
    const Decimal bank = booksBank(api, today);
    const Decimal received = receivedInMonth(api, today);
    const QString card = cardShows(f, *app);

    // ₪1,180 received by transfer on an invoice-receipt, then cancelled from its page
    // by a credit note for all of it: closing it is proposed and done.
    const QString paid = issuedToday(docs, QStringLiteral("tax_receipt"), today);
    QVERIFY(!paid.isEmpty());
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(booksBank(api, today), bank + Decimal(1180));
    QCOMPARE(receivedOn(*app, paid), QStringLiteral("1180"));
    MRouter router;
    MDocPage kept(*app, router, MScreen::doc(paid));
    kept.resize(1200, 900);
    kept.show();
    QVERIFY(until([&] { return kept.model().detail().has_value(); }));
    WalkFirstList keptList(*app);
    QVERIFY(keptList.loaded() && keptList.pagedBack() && keptList.find(paid));
    const std::shared_ptr<EditorModel> editor = creditFromPage(*app, router, paid, QString());
    QVERIFY(editor);
    QVERIFY(editor->cancelOriginal());
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    QVERIFY2(outcome.text.contains(I18n::t(QStringLiteral("המסמך המקורי סומן כמבוטל"))), qPrintable(outcome.text));
    const QString note = editor->detail()->doc.id;
    QVERIFY(settle() && f.server.waitForIdle());

    // Its page and the credit note's name each other; the list closes it.
    const DocDetail shown = Async::waitFor(docs.document(paid));
    QVERIFY2(until([&] { return pageShows(*kept.model().detail(), today) == pageShows(shown, today); }),
             qPrintable(pageShows(*kept.model().detail(), today)));
    QVERIFY2(until([&] { return keptList.find(paid) && keptList.find(paid)->status == u"cancelled" && keptList.find(note); }),
             qPrintable(keptList.find(paid) ? keptList.find(paid)->status : QStringLiteral("none")));
    const DocDetail credit = Async::waitFor(docs.document(note));
    QCOMPARE(shown.doc.status, QStringLiteral("cancelled"));
    const QString expected =
        QStringList{I18n::t(I18n::inContext(u"title", QStringLiteral("לפני מע״מ"))) + QStringLiteral(" 1000"),
                    I18n::t(QStringLiteral("מע״מ")) + QStringLiteral(" 18% 180"),
                    I18n::t(QStringLiteral("סה״כ")) + QStringLiteral(" 1180"), I18n::t(QStringLiteral("סגור")),
                    I18n::t(QStringLiteral("זוכה")) + u' ' + credit.doc.numberText.value_or(QString()) + QStringLiteral(" 1180")}
            .join(QStringLiteral(" · "));
    QCOMPARE(pageShows(shown, today), expected);
    QCOMPARE(credit.doc.rare().basedOnId.value_or(QString()), paid);
    QCOMPARE(shown.doc.rare().cancelDocId.value_or(QString()), note);
    WalkFirstList list(*app);
    QVERIFY(list.loaded() && list.pagedBack() && list.find(paid) && list.find(note));
    QCOMPARE(QStringLiteral("%1 %2 · %3 %4")
                 .arg(list.find(paid)->status, I18n::t(statusOf(*list.find(paid), today).text),
                      plainAmount(shownTotal(*list.find(note))), I18n::t(statusOf(*list.find(note), today).text)),
             QStringLiteral("cancelled %1 · -1180 %1").arg(I18n::t(QStringLiteral("סגור"))));

    // The client is owed back what it paid: its card's general balance is that much
    // below its open charges, which are as before.
    const Decimal open = *Decimal::strict(card.section(u' ', 1, 1));
    const Decimal general = *Decimal::strict(card.section(u' ', -1));
    QCOMPARE(cardShows(f, *app),
             QStringLiteral("open %1 · general %2").arg(plainAmount(open), plainAmount(general - Decimal(1180))));

    // The month's output tax is as before it; the money stays in the bank and among
    // the payments received, and the client owes nothing more on any screen, the
    // books' clients account too.
    QCOMPARE(outputTax(api, today), taxed);
    QCOMPARE(booksBank(api, today), bank + Decimal(1180));
    QCOMPARE(receivedOn(*app, paid), QStringLiteral("1180"));
    QCOMPARE(receivedInMonth(api, today), received + Decimal(1180));
    QCOMPARE(clientWaits(f, *app, CLIENT).join(QStringLiteral(" · ")), waited.join(QStringLiteral(" · ")));
}

void TestDemoWalkCreditNote::secondCreditBeyondTheInvoiceRefused()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    DocsApi &docs = api.client<DocsApi>();
    const LocalDate today = israelToday();
    const QStringList waited = clientWaits(f, *app, CLIENT);
    const QString taxed = outputTax(api, today);

    // A tax invoice of ₪1,180 credited ₪118 from its page, the invoice left standing.
    const QString invoice = issuedToday(docs, QStringLiteral("tax_invoice"), today);
    QVERIFY(!invoice.isEmpty());
    MRouter router;
    {
        const std::shared_ptr<EditorModel> part = creditFromPage(*app, router, invoice, QStringLiteral("100"));
        QVERIFY(part);
        QVERIFY(!part->cancelOriginal());
        const EditorModel::IssueOutcome outcome = Async::waitFor(part->issue());
        QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    }
    QVERIFY(settle() && f.server.waitForIdle());
    const QString credited = pageShows(Async::waitFor(docs.document(invoice)), today);
    const QString creditedTax = outputTax(api, today);
    const QStringList creditedWaits = clientWaits(f, *app, CLIENT);
    QCOMPARE(creditedWaits.join(QStringLiteral(" · ")), lessBy(waited, Decimal(-1062)).join(QStringLiteral(" · ")));

    // Credited again from its page for all its lines: more than the ₪1,062 left, so it
    // is refused, and the invoice is as the first credit note left it everywhere.
    const std::shared_ptr<EditorModel> again = creditFromPage(*app, router, invoice, QString());
    QVERIFY(again);
    const QString draft = again->detail()->doc.id;
    const EditorModel::IssueOutcome refused = Async::waitFor(again->issue());
    QVERIFY2(refused.kind == EditorModel::IssueOutcome::Kind::Failed, qPrintable(refused.text));
    QVERIFY2(refused.text.contains(QStringLiteral("₪1,062.00")), qPrintable(refused.text));
    QVERIFY(settle() && f.server.waitForIdle());
    QCOMPARE(Async::waitFor(docs.document(draft)).doc.status, QStringLiteral("draft"));
    QCOMPARE(pageShows(Async::waitFor(docs.document(invoice)), today), credited);
    QCOMPARE(outputTax(api, today), creditedTax);
    QCOMPARE(clientWaits(f, *app, CLIENT).join(QStringLiteral(" · ")), creditedWaits.join(QStringLiteral(" · ")));
    WalkFirstList list(*app);
    QVERIFY(list.loaded() && list.pagedBack() && list.find(invoice));
    QCOMPARE(plainAmount(openAmountOf(*list.find(invoice))) + u' ' + I18n::t(statusOf(*list.find(invoice), today).text),
             QStringLiteral("1062 ") + I18n::t(QStringLiteral("פתוח")));

    // Lowered to the ₪900 before VAT left (₪1,062), the same draft is issued: nothing
    // of the invoice waits, and the month's output tax is as before it.
    EditorLinesPart &lines = again->linesPart();
    while (lines.lines().size() > 1) {
        const qsizetype had = lines.lines().size();
        lines.removeLine(had - 1);
        QVERIFY(until([&] { return lines.lines().size() < had; }));
    }
    lines.openLine(0);
    LineBuf line = lines.lineBuf();
    line.price = QStringLiteral("900");
    lines.editLineBuf(line);
    lines.commitLine();
    QVERIFY(until([&] { return lines.editLine() < 0 && !lines.lineSavePending(); }));
    const EditorModel::IssueOutcome rest = Async::waitFor(again->issue());
    QVERIFY2(rest.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(rest.text));
    QVERIFY(settle() && f.server.waitForIdle());
    const DocDetail closed = Async::waitFor(docs.document(invoice));
    QCOMPARE(plainAmount(openAmountOf(closed.doc)) + u' ' + I18n::t(statusOf(closed.doc, today).text),
             QStringLiteral("0 ") + I18n::t(QStringLiteral("סגור")));
    QCOMPARE(outputTax(api, today), taxed);
    QCOMPARE(clientWaits(f, *app, CLIENT).join(QStringLiteral(" · ")), waited.join(QStringLiteral(" · ")));
}

void TestDemoWalkCreditNote::creditedInPartThenWithAnotherFromTheClient()
{
    Fixture f;
    AppModel *app = readyDemo(f);
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    DocsApi &docs = api.client<DocsApi>();
    const LocalDate today = israelToday();
    const QStringList waited = clientWaits(f, *app, CLIENT);
    const QString taxed = outputTax(api, today);

    // Two tax invoices of ₪1,180 of the client, the first credited ₪118 from its page.
    const QString first = issuedToday(docs, QStringLiteral("tax_invoice"), today);
    const QString second = issuedToday(docs, QStringLiteral("tax_invoice"), today);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    MRouter router;
    {
        const std::shared_ptr<EditorModel> part = creditFromPage(*app, router, first, QStringLiteral("100"));
        QVERIFY(part);
        const EditorModel::IssueOutcome outcome = Async::waitFor(part->issue());
        QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    }
    QVERIFY(settle() && f.server.waitForIdle());

    // Both picked on the client's page and credited there: the draft takes back what
    // each has left (₪1,062 and ₪1,180), and issued to close them it closes both.
    ModelPtr<ClientModel> page(new ClientModel(*app, CLIENT));
    page->load();
    QVERIFY(until([&] { return page->docs().has_value() && f.server.waitForIdle(); }));
    QList<Doc> picked;
    for (const QString &id : {first, second})
        for (const Doc &d : *page->docs())
            if (d.id == id)
                picked.append(d);
    QCOMPARE(picked.size(), 2);
    QSignalSpy drafted(page.get(), &ClientModel::draftMade);
    page->creditFor(picked);
    QVERIFY(until([&] { return !drafted.isEmpty(); }));
    auto editor = std::make_shared<EditorModel>(*app, drafted.first().first().toString());
    editor->start();
    QVERIFY(until([&] { return editor->detail().has_value(); }));
    QCOMPARE(plainAmount(editor->detail()->doc.total), QStringLiteral("2242"));
    Async::waitFor(editor->cancelOriginalDefault());
    QVERIFY(editor->cancelOriginal());
    editor->creditPart().setCreditReason(QStringLiteral("ביטול העסקה"));
    editor->numberingPart().setIssueDate(today);
    editor->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
    QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    QVERIFY(settle() && f.server.waitForIdle());

    // Each is closed, credited all it brought and no more; the month's output tax and
    // every screen that tells what the client owes are as before the two.
    WalkFirstList list(*app);
    QVERIFY(list.loaded() && list.pagedBack());
    for (const QString &id : {first, second}) {
        const DocDetail shown = Async::waitFor(docs.document(id));
        Decimal credited;
        for (const RelDoc &r : shown.related)
            if (r.kind == u"credit")
                credited += r.total;
        QCOMPARE(QStringLiteral("%1 credited %2 · list %3")
                     .arg(shown.doc.status, plainAmount(credited), list.find(id) ? list.find(id)->status : QStringLiteral("none")),
                 QStringLiteral("cancelled credited 1180 · list cancelled"));
    }
    QCOMPARE(outputTax(api, today), taxed);
    QCOMPARE(clientWaits(f, *app, CLIENT).join(QStringLiteral(" · ")), waited.join(QStringLiteral(" · ")));
}

void TestDemoWalkCreditNote::companyInvoiceCreditedEverywhere_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("inPart"); // ₪118 first, then what is left; else all of it at once
    QTest::newRow("he, whole") << "he" << false;
    QTest::newRow("he, in part then the rest") << "he" << true;
    QTest::newRow("en, in part then the rest") << "en" << true;
}

// The company's own tax invoice of ₪1,180, to a client it makes, credited from the
// invoice's page (whole, or ₪118 and then the ₪1,062 left): after each step the
// invoice's page kept open, the documents list, home, the widget and the month's
// output tax tell the same invoice.
void TestDemoWalkCreditNote::companyInvoiceCreditedEverywhere()
{
    QFETCH(bool, inPart);
    Fixture f;
    AppModel *app = readyDemoIn(f, QString::fromLatin1(DemoService::SECOND_BUSINESS));
    QVERIFY(app);
    QVERIFY(until([&] { return BusinessStore::of(*app).catalog().has_value(); }));
    ApiCore &api = apiCoreOf(*app);
    DocsApi &docs = api.client<DocsApi>();
    const LocalDate today = israelToday();
    Client fresh;
    fresh.name = QStringLiteral("לקוח החברה");
    const QString client = Async::waitFor(api.client<ClientsApi>().createClient(fresh));
    QVERIFY(!client.isEmpty());
    QVERIFY(f.server.waitForIdle());
    const QString was = monthShows(api, today);

    const Json lines = JValue(QList<JObj>{obj({{"description", QStringLiteral("ייעוץ")}, {"quantity", 1},
                                                {"unitPrice", "1000"}, {"vatKind", "standard"}})})
                           .toJson();
    const QString invoice = Async::waitFor(docs.createDocument(obj({{"type", "tax_invoice"}, {"clientId", client}, {"lines", lines}})));
    QCOMPARE(Async::waitFor(issueDocument(docs, invoice, obj({{"issueDate", today.toString()}}))).doc.status,
             QStringLiteral("issued"));
    QVERIFY(f.server.waitForIdle());
    QCOMPARE(monthShows(api, today), monthMoved(was, Decimal(1180), Decimal(1180), Decimal(1000), Decimal(180)));

    MRouter router;
    MDocPage kept(*app, router, MScreen::doc(invoice));
    kept.resize(1200, 900);
    kept.show();
    QVERIFY(until([&] { return kept.model().detail().has_value(); }));

    // Each step: the net credited, what the invoice has left after it.
    const QList<std::pair<QString, Decimal>> steps =
        inPart ? QList<std::pair<QString, Decimal>>{{QStringLiteral("100"), Decimal(1062)}, {QStringLiteral("900"), Decimal(0)}}
               : QList<std::pair<QString, Decimal>>{{QString(), Decimal(0)}};
    for (const auto &[net, left] : steps) {
        const std::shared_ptr<EditorModel> editor = creditFromPage(*app, router, invoice, net);
        QVERIFY(editor);
        const EditorModel::IssueOutcome outcome = Async::waitFor(editor->issue());
        QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
        const QString note = editor->detail()->doc.id;
        QVERIFY(settle() && f.server.waitForIdle());

        const DocDetail shown = Async::waitFor(docs.document(invoice));
        QCOMPARE(plainAmount(openAmountOf(shown.doc)), plainAmount(left));
        QVERIFY2(until([&] { return pageShows(*kept.model().detail(), today) == pageShows(shown, today); }),
                 qPrintable(pageShows(*kept.model().detail(), today) + QStringLiteral(" ≠ ") + pageShows(shown, today)));
        WalkFirstList list(*app);
        QVERIFY(list.loaded() && (!list.list.model().more() || list.pagedBack()));
        QVERIFY(list.find(invoice) && list.find(note));
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(list.find(invoice)->status, plainAmount(openAmountOf(*list.find(invoice))),
                                                I18n::t(statusOf(*list.find(invoice), today).text)),
                 QStringLiteral("%1 %2 %3").arg(shown.doc.status, plainAmount(left), I18n::t(statusOf(shown.doc, today).text)));
        const Decimal net0 = left * Decimal(100) / Decimal(118);
        QCOMPARE(monthShows(api, today), monthMoved(was, left, left, net0, left - net0));
    }
}

PELVO_TEST_MAIN(TestDemoWalkCreditNote)
#include "tst_demowalk_creditnote.moc"
