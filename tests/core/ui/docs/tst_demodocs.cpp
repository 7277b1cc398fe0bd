// The demo business's documents and expenses through the list models, as a
// person trying the program sees them: every page of two years of documents,
// the cases worth showing among them, a server search for an older document,
// and a month of expenses with its totals.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/FakeClock.h"
#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/api/BankApi.h"
#include "Core/data/api/BooksApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/records/DocDetail.h"
#include "Core/ui/clients/ClientPageLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Reminders.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "Core/ui/docs/ShipLogic.h"
#include "Core/ui/expenses/ExpensesModel.h"
#include "Core/ui/search/SearchLogic.h"
#include "tests/TestMain.h"
#include "tests/server/DemoSending.h"
#include "tests/server/DemoService.h"

#include <QDate>
#include <QDateTime>

using namespace ModelTest;
using namespace std::chrono_literals;

namespace {

struct Demo
{
    Fixture f;
    AppModel *app = nullptr;

    bool start()
    {
        if (!f.startDemo())
            return false;
        app = &f.make();
        if (!outcomeOf(app->demoLogin()).isEmpty())
            return false;
        return until([&] { return app->phase() == Phase::ready; });
    }
};

} // namespace

class TestDemoDocs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }

    void everyPageAndCase();
    void searchFindsOlderDocuments();
    void monthOfExpenses();
    void draftsAndIssuedDocumentsAreListed();
    void businessAddsUp();
};

void TestDemoDocs::everyPageAndCase()
{
    Demo s;
    QVERIFY(s.start());
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    const QList<Doc> first = *m.docs();
    QVERIFY(first.size() >= DemoDocs::FIRST_PAGE);
    while (m.more()) {
        const qsizetype before = m.older().size();
        m.loadOlder();
        QVERIFY(until([&] { return !m.loadingOlder() && m.older().size() > before; }));
    }
    const QList<Doc> all = *m.shown();
    QCOMPARE(all.size(), 320 + DemoLinks::ADDED); // the generated ones and the document sheets' own
    // Home works out its twelve months from the first page alone: it holds every
    // document of those months (from the first of the month eleven months back).
    // A first page of a hundred once ended in June, and home drew January to May
    // at nothing.
    const LocalDate today = israelToday();
    const QString window = QDate(int(today.year()), int(today.monthValue()), 1).addMonths(-11).toString(Qt::ISODate);
    qsizetype inWindow = 0;
    for (const Doc &d : all)
        inWindow += d.issueDate.value_or(QString()) >= window ? 1 : 0;
    qsizetype firstInWindow = 0;
    for (const Doc &d : first)
        firstInWindow += d.issueDate.value_or(QString()) >= window ? 1 : 0;
    QVERIFY(inWindow > DemoDocs::FIRST_PAGE);
    QCOMPARE(firstInWindow, inWindow);
    QSet<QString> ids, types, statuses;
    for (const Doc &d : all) {
        ids.insert(d.id);
        types.insert(d.type);
        statuses.insert(d.status);
    }
    QCOMPARE(ids.size(), all.size());
    for (const QString type : {"tax_invoice", "receipt", "tax_receipt", "proforma", "quote", "order", "delivery_note",
                               "credit_invoice", "donation_receipt"})
        QVERIFY2(types.contains(type), qPrintable(type));
    QCOMPARE(statuses, (QSet<QString>{"draft", "issued", "issuing", "cancelled"}));

    // Every numbered document shows its number, so the top bar's search finds it by it.
    for (const Doc &d : all) {
        if (d.number)
            QCOMPARE(d.numberText.value_or(QString()), QString::number(*d.number));
    }
    const auto quote = std::find_if(all.cbegin(), all.cend(), [](const Doc &d) {
        return d.type == u"quote" && d.status == u"issued" && d.number;
    });
    QVERIFY(quote != all.cend());
    const QList<Doc> found = SearchLogic::docs(all, QString::number(*quote->number), all.size());
    QVERIFY(std::any_of(found.cbegin(), found.cend(), [&](const Doc &d) { return d.id == quote->id; }));

    // Two years back, newest first.
    QVERIFY(parseIso(all.last().issueDate)->toEpochDay() <= israelToday().toEpochDay() - 720);
    const QList<Doc> late = filterDocs(all, {}, {"late"}, {}, std::nullopt, {}, std::nullopt, std::nullopt);
    QVERIFY(late.size() >= 2);
    const QList<Doc> voided = filterDocs(all, {}, {"cancelled"}, {}, std::nullopt, {}, std::nullopt, std::nullopt);
    QCOMPARE(voided.size(), 1);
    QCOMPARE(voided.first().type, QStringLiteral("receipt"));
    const auto credit = std::find_if(all.cbegin(), all.cend(), [](const Doc &d) { return d.rare().basedOnId.has_value(); });
    QVERIFY(credit != all.cend());
    QVERIFY(ids.contains(*credit->rare().basedOnId));
    QCOMPARE(statusOf(*credit, israelToday()).text, QStringLiteral("סגור"));
    QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Doc &d) { return d.imported && d.imported->original; }));
    QVERIFY(std::any_of(all.cbegin(), all.cend(), [](const Doc &d) { return d.rare().donation.has_value(); }));
    QStringList kinds;
    for (const ShipAlert &a : shipAlerts(all, QDateTime::currentMSecsSinceEpoch()))
        kinds.append(a.kind);
    QCOMPARE(kinds, (QStringList{"decided", "bounced"}));
}

// What the editor writes is what the lists read: a new draft is listed (with its
// client's name and lines), issued it is listed with its number and amount in its
// day's place, deleted it is gone; and so in another business, which starts empty.
void TestDemoDocs::draftsAndIssuedDocumentsAreListed()
{
    Demo s;
    QVERIFY(s.start());
    ApiCore &api = *s.f.api;
    const auto listed = [&](std::optional<QString> client = std::nullopt) {
        return Async::waitFor(api.client<DocsApi>().documents(client)).items;
    };
    const auto find = [](const QList<Doc> &docs, const QString &id) -> std::optional<Doc> {
        for (const Doc &d : docs)
            if (d.id == id)
                return d;
        return std::nullopt;
    };
    const QString id = Async::waitFor(api.client<DocsApi>().createDocument(
        obj({{"type", "tax_invoice"}, {"clientId", "c-demo-4"}, {"currency", "ILS"}, {"lang", "he"},
             {"lines", JArr(QList<Json>{obj({{"description", QStringLiteral("עיצוב חלון ראווה")}, {"quantity", "2"},
                                             {"unitPrice", "500"}, {"vatKind", "standard"}})})}})));
    QVERIFY(!id.isEmpty());
    std::optional<Doc> draft = find(listed(), id);
    QVERIFY(draft);
    // Its preview is a Hebrew page of its type, not a placeholder in English.
    const DocPdf preview = Async::waitFor(api.client<DocsApi>().previewPdf(id, std::nullopt));
    QCOMPARE(preview.bytes, DemoSending::pdfOf(QJsonObject{{"type", "tax_invoice"}}));
    QCOMPARE(draft->status, QStringLiteral("draft"));
    QCOMPARE(draft->clientName, QStringLiteral("דנה כהן - עיצוב פנים"));
    QCOMPARE(draft->total.normalized().toString(), QStringLiteral("1180"));
    QVERIFY(find(listed(QStringLiteral("c-demo-4")), id));

    Async::waitFor(issueDocument(api.client<DocsApi>(), id, obj({{"issueDate", israelToday().toString()}})));
    const QList<Doc> after = listed();
    const std::optional<Doc> issued = find(after, id);
    QVERIFY(issued);
    QCOMPARE(issued->status, QStringLiteral("issued"));
    QVERIFY(issued->number.has_value());
    QCOMPARE(issued->issueDate, std::optional<QString>(israelToday().toString()));
    const auto at = std::find_if(after.cbegin(), after.cend(), [&](const Doc &d) { return d.id == id; });
    QVERIFY(at - after.cbegin() < 20); // among today's, at the top
    const DocDetail page = Async::waitFor(api.client<DocsApi>().document(id));
    QCOMPARE(page.lines.size(), 1);
    QCOMPARE(page.lines.first().description, QStringLiteral("עיצוב חלון ראווה"));

    const QString gone = Async::waitFor(api.client<DocsApi>().createDocument(obj({{"type", "quote"}, {"clientId", "c-demo-4"}})));
    QVERIFY(find(listed(), gone));
    Async::waitFor(api.client<DocsApi>().deleteDocument(gone));
    QVERIFY(!find(listed(), gone));

    // Another business: nothing until it makes something.
    BusinessStore::of(*s.app).switchBusiness(QString::fromLatin1(DemoService::SECOND_BUSINESS));
    QVERIFY(until([&] { return BusinessStore::of(*s.app).business() && BusinessStore::of(*s.app).business()->id == u"b-demo-2"; }));
    QVERIFY(listed().isEmpty());
    const QString second = Async::waitFor(api.client<DocsApi>().createDocument(obj({{"type", "receipt"}})));
    QCOMPARE(listed().size(), 1);
    QCOMPARE(listed().first().id, second);
}

// The demo business as a bookkeeper reads it: documents of one month in date
// order, a client's figures as its documents and statement have them, the
// suppliers of the expenses, and the books' bank as the bank has it.
void TestDemoDocs::businessAddsUp()
{
    Demo s;
    QVERIFY(s.start());
    ApiCore &api = *s.f.api;
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    while (m.more()) {
        const qsizetype before = m.older().size();
        m.loadOlder();
        QVERIFY(until([&] { return !m.loadingOlder() && m.older().size() > before; }));
    }
    const QList<Doc> all = *m.shown();
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY2(all.at(i - 1).issueDate.value_or(QString()) >= all.at(i).issueDate.value_or(QString()),
                 qPrintable(all.at(i).id));

    // Each client: its open amount is its documents' and its statement's.
    const QList<Client> clients = Async::waitFor(api.client<ClientsApi>().clientsAll());
    int withOpen = 0;
    for (const Client &c : clients) {
        Decimal open;
        for (const Doc &d : all) {
            if (d.clientId != c.id || d.status != u"issued" || !PAYABLE_TYPES().contains(d.type))
                continue;
            const Decimal owed = d.total - d.paidTotal;
            if (owed > Decimal())
                open += d.currency == u"ILS" ? owed : owed * d.rare().currencyRate;
        }
        QCOMPARE(c.openTotal.value_or(Decimal()).rounded(2, Decimal::Rounding::Plain),
                 open.rounded(2, Decimal::Rounding::Plain));
        const ClientStatement statement = Async::waitFor(api.client<ClientsApi>().clientStatement(c.id));
        QCOMPARE(statement.total.rounded(2, Decimal::Rounding::Plain), open.rounded(2, Decimal::Rounding::Plain));
        withOpen += open > Decimal() ? 1 : 0;
    }
    QVERIFY(withOpen >= 2);

    // On the client's page an invoice and the receipt that paid it are one sale:
    // its total is the income and the receipt's money what came in.
    QHash<QString, int> signs;
    QVERIFY(BusinessStore::of(*s.app).catalog());
    for (const DocType &t : BusinessStore::of(*s.app).catalog()->types)
        signs.insert(t.key, int(t.sign));
    QList<Doc> sale;
    for (const Doc &d : all) {
        if (d.id == QLatin1String(DemoLinks::PAID_INVOICE) || d.id == QLatin1String(DemoLinks::PAYING_RECEIPT))
            sale.append(d);
    }
    QCOMPARE(sale.size(), 2);
    const ClientDocsView page = ClientDocsView::of(sale, false, false, signs, std::nullopt, israelToday().toString());
    QCOMPARE(page.income.normalized().toString(), QStringLiteral("1770"));
    QCOMPARE(page.received.normalized().toString(), QStringLiteral("1770"));

    // The desktop widget's summary is the same business: its open invoices, the
    // oldest due first, each row one of its documents.
    Decimal owedAll;
    int owedCount = 0;
    for (const Doc &d : all) {
        const Decimal owed = d.total - d.paidTotal;
        if (d.status == u"issued" && PAYABLE_TYPES().contains(d.type) && owed > Decimal()) {
            owedAll += d.currency == u"ILS" ? owed : owed * d.rare().currencyRate;
            ++owedCount;
        }
    }
    const JObj summary = Async::waitFor(api.client<HomeApi>().widgetSummary());
    QCOMPARE(summary.text("businessId"), QString::fromLatin1(DemoService::FIRST_BUSINESS));
    QCOMPARE(summary.dec("open").value_or(Decimal()).rounded(2, Decimal::Rounding::Plain),
             owedAll.rounded(2, Decimal::Rounding::Plain));
    QCOMPARE(summary.dec("openCount").value_or(Decimal()).toLong(), owedCount);
    const QList<JObj> oldest = summary.objs("oldest");
    QVERIFY(oldest.size() >= 2);
    QVERIFY(summary.dec("lateCount").value_or(Decimal()).toLong() >= 1);
    for (qsizetype i = 0; i < oldest.size(); ++i) {
        const QString id = oldest.at(i).text("id");
        QVERIFY2(std::any_of(all.cbegin(), all.cend(), [&](const Doc &d) { return d.id == id; }), qPrintable(id));
        if (i > 0)
            QVERIFY(oldest.at(i - 1).text("dueDate") <= oldest.at(i).text("dueDate"));
    }

    // The suppliers are those of the expenses, with their counts.
    QHash<QString, qint64> counts;
    for (const QJsonObject &e : s.f.demo.documents().expenses())
        ++counts[e.value("supplierName").toString()];
    const QList<Supplier> suppliers = Async::waitFor(api.client<ExpensesApi>().suppliers());
    QCOMPARE(suppliers.size(), counts.size());
    for (const Supplier &sup : suppliers)
        QCOMPARE(sup.count, counts.value(sup.name));

    // The books' bank ledger and the lines not booked yet (marked as needing no
    // document or not) come to the bank's balance.
    const QList<CashAccount> accounts = Async::waitFor(api.client<BankApi>().bankAccounts());
    const auto business = std::find_if(accounts.cbegin(), accounts.cend(),
                                       [](const CashAccount &a) { return a.kind == u"business"; });
    QVERIFY(business != accounts.cend() && business->balance);
    const JObj ledger = Async::waitFor(api.client<BooksApi>().bookLedger(QStringLiteral("a-bank"), israelToday().year()));
    Decimal books = *Decimal::strict(ledger.text("closing"));
    for (qint64 offset = 0;;) {
        const JObj page = Async::waitFor(api.client<BooksApi>().bookBank(offset));
        for (const JObj &line : page.objs("lines"))
            books += *Decimal::strict(line.text("amount"));
        if (!page.boolean("more"))
            break;
        offset = page.dec("next").value_or(Decimal()).toLong();
        QVERIFY(offset > 0);
    }
    QCOMPARE(books, *business->balance);
}

void TestDemoDocs::searchFindsOlderDocuments()
{
    Demo s;
    QVERIFY(s.start());
    FakeClock clock;
    ModelPtr<DocsModel> mHeld(new DocsModel(*s.app));
    DocsModel &m = *mHeld;
    m.load();
    QVERIFY(until([&] { return m.more(); }));
    m.searchServer(QStringLiteral("גלבוע"));
    clock.advance(400ms);
    QVERIFY(until([&] { return !m.older().isEmpty(); }));
    for (const Doc &d : m.older())
        QCOMPARE(d.clientName, QStringLiteral("גלבוע הנדסה"));
    QVERIFY(m.older().size() <= DemoDocs::SEARCH_LIMIT);
}

void TestDemoDocs::monthOfExpenses()
{
    Demo s;
    QVERIFY(s.start());
    ModelPtr<ExpensesModel> mHeld(new ExpensesModel(*s.app));
    ExpensesModel &m = *mHeld;
    const LocalDate today = israelToday();
    const LocalDate last = LocalDate(today.year(), today.monthValue(), 1).plusMonths(-1);
    m.load(YearMonth(last.year(), last.monthValue()).toString());
    QVERIFY(until([&] { return m.expenses().has_value(); }));
    QVERIFY(m.expenses()->size() >= 6);
    QCOMPARE(m.totals().count, m.expenses()->size());
    Decimal net;
    for (const Expense &e : *m.expenses()) {
        net += e.net;
        QCOMPARE(e.date.left(7), YearMonth(last.year(), last.monthValue()).toString());
    }
    QCOMPARE(m.totals().net, net);
    // The month before it was warmed: drawn at once.
    ModelPtr<ExpensesModel> nextHeld(new ExpensesModel(*s.app));
    ExpensesModel &next = *nextHeld;
    QVERIFY(until([&] { return s.f.count("GET", "/api/expenses") == 3; }));
    QVERIFY(s.f.server.waitForIdle());
    const LocalDate earlier = last.plusMonths(-1);
    next.load(YearMonth(earlier.year(), earlier.monthValue()).toString());
    QVERIFY(next.expenses().has_value());
}

PELVO_TEST_GUILESS_MAIN(TestDemoDocs)
#include "tst_demodocs.moc"
