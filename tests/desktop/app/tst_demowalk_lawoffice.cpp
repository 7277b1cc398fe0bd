// The demo's law office walked through as a new user meets it, over the program's
// models against the demo on real sockets: a case billed in each mode (the drafts
// carry what waited, with the payment a receipt records, open in the editor and
// take nothing twice), the clock moved to another case, the month's client-money
// reconciliation, and the office's figures agreeing on every screen that shows
// them, after its writes and after the calendar moves on; an invoice cancelled with
// a credit note is taken back on each of them, and a case's invoice cancelled or paid
// leaves its case waiting for what the documents list says is left, its late alert
// saying what is still late or gone.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkPayroll.h"
#include "tests/DemoCalendar.h"
#include "desktop/app/WalkLaw.h"
#include "tests/TestMain.h"
#include "Core/ui/business/BusinessStore.h"

#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/api/CasesApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocIssue.h"
#include "Core/data/api/TrustCalls.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/DocDetail.h"
#include "Core/data/records/LegalCase.h"
#include "Core/data/records/TrustBook.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CasesModel.h"
#include "Core/ui/cases/RegisterModel.h"
#include "Core/ui/clients/ClientModel.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListActions.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Core/ui/home/HomeRules.h"

#include <QDateTime>

#include <algorithm>

using namespace ModelTest;

namespace {

const QString WALK_LAW = QString::fromLatin1(DemoService::LAW_BUSINESS);
// 28 December 2026, ten in the morning in Israel: November is the month to reconcile.
const QDateTime WALK_DAY(QDate(2026, 12, 28), QTime(8, 0), Qt::UTC);



const LegalCase *walkCase(const CasesPage &page, const QString &id)
{
    const auto at = std::find_if(page.cases.cbegin(), page.cases.cend(), [&](const LegalCase &c) { return c.id == id; });
    return at == page.cases.cend() ? nullptr : &*at;
}

} // namespace

class TestLawOfficeWalk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void billTakesWhatWaitsOnce_data();
    void billTakesWhatWaitsOnce();
    void draftsOpenWithTheirAmounts();
    void clockMovesToAnotherCase_data();
    void clockMovesToAnotherCase();
    void reconciliationCountsToTheMonthsEnd_data();
    void reconciliationCountsToTheMonthsEnd();
    void figuresAgreeAcrossScreens();
    void eachClientHoldsItsOwnDocuments();
    void noPayrollCountsNowhere();
    void creditNoteTakesBackAnInvoice_data();
    void creditNoteTakesBackAnInvoice();
    void paymentLowersWhatTheCaseWaitsFor_data();
    void paymentLowersWhatTheCaseWaitsFor();
    void receiptForSeveralInvoicesPaysEach_data();
    void receiptForSeveralInvoicesPaysEach();

private:
    bool open(const QString &business = WALK_LAW);
    // The office's figures as each screen reads them agree; the failure names the one that does not.
    void checkFigures();
    // The case's page, its row in the cases list and its client's page say of the
    // invoice and of what the case waits for what the office's documents list says;
    // the credit note, when given, is listed with the case's documents.
    void caseFollowsDocuments(const QString &caseId, const QString &invoiceId, const QString &creditId = QString());
    CasesPage casesPage();

    std::unique_ptr<Fixture> f;
    AppModel *app = nullptr;
    WalkLaw::Editors editors;
};

void TestLawOfficeWalk::init()
{
    beginDemoCase(f, WALK_DAY);
}

void TestLawOfficeWalk::cleanup()
{
    QVERIFY(editors.gone());
    QVERIFY(endDemoCase(f, app));
}

bool TestLawOfficeWalk::open(const QString &business)
{
    useMemoryDefaults();
    app = readyDemoIn(*f, business);
    return app != nullptr;
}

CasesPage TestLawOfficeWalk::casesPage()
{
    // The list draws the page it holds at once, then reads it again: the page read now.
    // What was already on its way ends first (the cases store reads the page it holds
    // again after a change): a read of the list's own joins none of it.
    settle();
    const int before = f->count("GET", "/api/cases");
    ModelPtr<CasesModel> list(new CasesModel(*app));
    list->load();
    if (!until([&] { return f->count("GET", "/api/cases") > before && f->server.waitForIdle(); }))
        return {};
    settle();
    return list->page().value_or(CasesPage());
}

void TestLawOfficeWalk::billTakesWhatWaitsOnce_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("made"); // type=total[=paid], in the answer's order
    QTest::addColumn<QString>("unbilledAfter");
    QTest::addColumn<QString>("costsAfter");
    QTest::addColumn<QString>("hoursAfter");
    // Case 1 waits for 3,717 of hours and 141.60 of the courier's cost in the office's
    // name (120 and its VAT), and 350 of the court's fee paid in the client's name.
    QTest::newRow("payment arrived") << "paid" << QStringList{"tax_receipt=3858.6=3858.6", "receipt=350=350"}
                                     << "0" << "0" << "0";
    QTest::newRow("demand") << "demand" << QStringList{"proforma=3858.6"} << "0" << "350" << "0";
    QTest::newRow("costs only") << "costs" << QStringList{"receipt=350=350"} << "3858.6" << "0" << "7";
}

void TestLawOfficeWalk::billTakesWhatWaitsOnce()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, made);
    QFETCH(QString, unbilledAfter);
    QFETCH(QString, costsAfter);
    QFETCH(QString, hoursAfter);
    QVERIFY(open());
    ApiCore &api = *f->api;
    ModelPtr<CaseModel> page(new CaseModel(*app, QStringLiteral("case-1")));
    page->load();
    QVERIFY(until([&] { return page->lcase().has_value(); }));
    QCOMPARE(plainAmount(page->lcase()->unbilled), QStringLiteral("3858.6"));
    QCOMPARE(plainAmount(page->lcase()->costs), QStringLiteral("350"));
    QCOMPARE(plainAmount(page->lcase()->hoursOpen), QStringLiteral("7")); // 3.5 + 2 + 1.5
    const Decimal sumBefore = casesPage().unbilled;

    const JObj body = obj({{"mode", mode}, {"methodKey", "cheque"}, {"paidDate", "2026-12-27"}, {"hoursReport", false}});
    const CaseReply billed = Async::waitFor(api.client<CasesApi>().caseBill(QStringLiteral("case-1"), body));
    QCOMPARE(billed.docs.size(), made.size());
    const QList<Doc> listed = Async::waitFor(api.client<DocsApi>().documents()).items;
    const QList<Doc> clients = Async::waitFor(api.client<DocsApi>().documents(QStringLiteral("c-law-case-1"))).items;
    const QList<Doc> found = Async::waitFor(api.client<DocsApi>().searchDocuments(QStringLiteral("משה כהן")));
    QString feeDoc;
    for (qsizetype k = 0; k < made.size(); ++k) {
        const QStringList want = made[k].split(u'=');
        const QString id = billed.docs[k];
        const DocDetail d = Async::waitFor(api.client<DocsApi>().document(id));
        QCOMPARE(d.doc.type, want[0]);
        QCOMPARE(d.doc.status, QStringLiteral("draft"));
        QCOMPARE(plainAmount(d.doc.total), want[1]);
        if (want.size() > 2) {
            // The payment the receipt records, as the sheet sent it.
            QCOMPARE(d.payments.size(), 1);
            QCOMPARE(plainAmount(d.payments.first().amount.value_or(Decimal())), want[2]);
            QCOMPARE(d.payments.first().paidDate, QStringLiteral("2026-12-27"));
            QCOMPARE(d.payments.first().methodKey, QStringLiteral("cheque"));
        } else {
            QVERIFY(d.payments.isEmpty());
        }
        // The editor opens the draft with the same amounts.
        const auto m = editors.open(*app, id);
        QVERIFY2(m, qPrintable(id));
        QCOMPARE(plainAmount(m->detail()->doc.total), want[1]);
        QCOMPARE(m->paymentsPart().payments().size(), d.payments.size());
        if (!d.payments.isEmpty()) {
            QCOMPARE(plainAmount(m->paymentsPart().payments().first().amount.value_or(Decimal())), want[2]);
            QCOMPARE(m->paymentsPart().payments().first().paidDate, QStringLiteral("2026-12-27"));
        }
        if (want[0] != u"receipt") {
            feeDoc = id;
            // The courier's cost joins the fee with VAT; the court's fee is not income.
            const auto courier = std::find_if(d.lines.cbegin(), d.lines.cend(),
                                              [](const Line &l) { return l.description == u"שליחויות"; });
            QVERIFY(courier != d.lines.cend());
            QCOMPARE(plainAmount(courier->vatRate.value_or(Decimal())), QStringLiteral("0.18"));
            QCOMPARE(d.doc.rare().notes.contains(u"אגרת פתיחת תיק"), mode == u"demand");
        }
        for (const auto &[where, docs] : {std::pair{"documents", &listed}, std::pair{"client", &clients},
                                           std::pair{"search", &found}}) {
            QVERIFY2(std::any_of(docs->cbegin(), docs->cend(), [&](const Doc &x) { return x.id == id; }),
                     qPrintable(QStringLiteral("%1 not in %2").arg(id, QLatin1String(where))));
        }
        // The case's page lists it as the documents list does.
        const auto inCase = std::find_if(billed.lcase->docs.cbegin(), billed.lcase->docs.cend(),
                                         [&](const CaseDoc &x) { return x.id == id; });
        QVERIFY(inCase != billed.lcase->docs.cend());
        QCOMPARE(plainAmount(inCase->total), want[1]);
        QCOMPARE(inCase->type, want[0]);
    }

    // What the drafts took is theirs: the case's figures follow, nothing is billed twice.
    QVERIFY(billed.lcase.has_value());
    QCOMPARE(plainAmount(billed.lcase->unbilled), unbilledAfter);
    QCOMPARE(plainAmount(billed.lcase->costs), costsAfter);
    QCOMPARE(plainAmount(billed.lcase->hoursOpen), hoursAfter);
    for (const CaseTime &t : billed.lcase->time) {
        if (t.id == u"t-4")
            continue; // billed long ago
        QCOMPARE(t.state, feeDoc.isEmpty() ? QStringLiteral("open") : QStringLiteral("draft")); // held by the draft
        QCOMPARE(t.docId, feeDoc);
    }
    QCOMPARE(plainAmount(casesPage().unbilled), plainAmount(sumBefore - WalkLaw::dec("3858.6") + *Decimal::strict(unbilledAfter)));
    QCOMPARE(WalkLaw::refusal(api.client<CasesApi>().caseBill(QStringLiteral("case-1"), body)), QStringLiteral("אין בתיק מה לחייב."));
    checkFigures();

    // The drafts deleted, the case waits for all of it again.
    for (const QString &id : billed.docs)
        Async::waitFor(api.client<DocsApi>().deleteDocument(id));
    const CaseReply again = Async::waitFor(api.client<CasesApi>().legalCase(QStringLiteral("case-1")));
    QCOMPARE(plainAmount(again.lcase->unbilled), QStringLiteral("3858.6"));
    QCOMPARE(plainAmount(again.lcase->costs), QStringLiteral("350"));
    QCOMPARE(plainAmount(again.lcase->hoursOpen), QStringLiteral("7"));
    for (const CaseDoc &d : again.lcase->docs)
        QVERIFY2(!billed.docs.contains(d.id), qPrintable(d.id));
    const CaseReply rebilled = Async::waitFor(api.client<CasesApi>().caseBill(QStringLiteral("case-1"), body));
    QCOMPARE(rebilled.docs.size(), made.size());
    checkFigures();

    // Issued in the editor, what the drafts held is billed on the case's page, which
    // follows without being asked, and no draft is offered it again.
    QVERIFY(until([&] { return page->lcase() && page->lcase()->unbilled == *Decimal::strict(unbilledAfter); }));
    for (const QString &id : rebilled.docs) {
        const auto m = editors.open(*app, id);
        QVERIFY2(m, qPrintable(id));
        m->mailPart().setSendEmail(false);
        const EditorModel::IssueOutcome issued = Async::waitFor(m->issue());
        QVERIFY2(issued.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(issued.text));
    }
    const auto billedOnPage = [&] {
        if (!page->lcase())
            return QStringLiteral("no case");
        QStringList held;
        for (const CaseTime &t : page->lcase()->time)
            if (rebilled.docs.contains(t.docId) && t.state != u"billed")
                held << t.id + u'=' + t.state;
        for (const CaseCost &c : page->lcase()->costsList)
            if (rebilled.docs.contains(c.docId) && c.state != u"done")
                held << c.id + u'=' + c.state;
        return held.join(u' ');
    };
    QVERIFY2(until([&] { return billedOnPage().isEmpty(); }), qPrintable(billedOnPage()));
    for (const CaseCost &c : page->lcase()->costsList) {
        if (!rebilled.docs.contains(c.docId))
            continue;
        QVERIFY(caseCostTag(c).has_value());
        QCOMPARE(caseCostTag(c)->text, c.clientName ? I18n::t(QStringLiteral("הוחזר")) : I18n::t(QStringLiteral("חויב")));
    }
    QCOMPARE(WalkLaw::refusal(api.client<CasesApi>().caseBill(QStringLiteral("case-1"), body)), QStringLiteral("אין בתיק מה לחייב."));
    checkFigures();
}

// The drafts the office and the first business start with open with their own figures.
void TestLawOfficeWalk::draftsOpenWithTheirAmounts()
{
    QVERIFY(open(QString::fromLatin1(DemoService::FIRST_BUSINESS)));
    ApiCore &api = *f->api;
    const QList<Doc> first = Async::waitFor(api.client<DocsApi>().documents()).items;
    int receipts = 0;
    for (const Doc &d : first) {
        if (d.status != u"draft" || d.type != u"receipt")
            continue;
        ++receipts;
        const auto m = editors.open(*app, d.id);
        QVERIFY2(m, qPrintable(d.id));
        QCOMPARE(m->paymentsPart().payments().size(), 1);
        QCOMPARE(plainAmount(m->paymentsPart().payments().first().amount.value_or(Decimal())), plainAmount(d.total));
        QCOMPARE(m->paymentsPart().payments().first().paidDate, d.issueDate.value_or(QString()));
    }
    QVERIFY(receipts > 0);

    BusinessStore::of(*app).switchBusiness(WALK_LAW);
    QVERIFY(until([&] { return app->phase() == Phase::ready && BusinessStore::of(*app).business() && BusinessStore::of(*app).business()->id == WALK_LAW; }));
    QVERIFY(f->server.waitForIdle());
    settle();
    // Case 5's hours are on its draft invoice: the draft opens with them, the case bills nothing more.
    const auto m = editors.open(*app, QStringLiteral("d-c5"));
    QVERIFY(m);
    QCOMPARE(m->linesPart().lines().size(), 1);
    QCOMPARE(plainAmount(m->detail()->doc.total), QStringLiteral("8496"));
    const CaseReply five = Async::waitFor(api.client<CasesApi>().legalCase(QStringLiteral("case-5")));
    QCOMPARE(plainAmount(five.lcase->unbilled), QStringLiteral("0"));
    for (const CaseTime &t : five.lcase->time)
        QCOMPARE(t.docId, QStringLiteral("d-c5"));
    QCOMPARE(WalkLaw::refusal(api.client<CasesApi>().caseBill(QStringLiteral("case-5"), obj({{"mode", "paid"}}))),
             QStringLiteral("אין בתיק מה לחייב."));
}

void TestLawOfficeWalk::clockMovesToAnotherCase_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("sixHoursEntries"); // entries the clock left on case 6
    QTest::addColumn<QString>("sixUnbilled");
    // The demo's clock has run on case 6 for 2:57:30: thirty six-minute units at 400.
    QTest::newRow("another case") << "case-1" << 1 << "3776";
    QTest::newRow("the same case") << "case-6" << 0 << "2360";
}

void TestLawOfficeWalk::clockMovesToAnotherCase()
{
    QFETCH(QString, start);
    QFETCH(int, sixHoursEntries);
    QFETCH(QString, sixUnbilled);
    QVERIFY(open());
    ApiCore &api = *f->api;
    const CasesPage before = casesPage();
    QVERIFY(before.timer.has_value());
    QCOMPARE(before.timer->caseId, QStringLiteral("case-6"));

    const CaseReply started = Async::waitFor(api.client<CasesApi>().caseTimerStart(start));
    QVERIFY(started.timer.has_value());
    QCOMPARE(started.timer->caseId, start);
    QCOMPARE(started.timer->startedAt == before.timer->startedAt, start == u"case-6");
    const CaseReply six = Async::waitFor(api.client<CasesApi>().legalCase(QStringLiteral("case-6")));
    QList<CaseTime> clocked;
    for (const CaseTime &t : six.lcase->time)
        if (t.description == u"עבודה לפי השעון")
            clocked.append(t);
    QCOMPARE(int(clocked.size()), sixHoursEntries);
    if (!clocked.isEmpty()) {
        QCOMPARE(plainAmount(clocked.first().hours), QStringLiteral("3"));
        QCOMPARE(plainAmount(clocked.first().amount), QStringLiteral("1200"));
    }
    QCOMPARE(plainAmount(six.lcase->unbilled), sixUnbilled);
    const CasesPage after = casesPage();
    QCOMPARE(after.timer->caseId, start);
    QCOMPARE(plainAmount(walkCase(after, QStringLiteral("case-6"))->unbilled), sixUnbilled);
    checkFigures();
}

void TestLawOfficeWalk::reconciliationCountsToTheMonthsEnd_data()
{
    QTest::addColumn<QString>("movedOn");
    QTest::addColumn<QString>("november"); // the cases' total at the end of November
    // Only case 1's deposit of 28 November was in the bank at November's end.
    QTest::newRow("today") << "2026-12-28" << "15000";
    QTest::newRow("December's first") << "2026-12-01" << "15000";
    QTest::newRow("November's last") << "2026-11-30" << "17500";
    QTest::newRow("within November") << "2026-11-20" << "17500";
}

void TestLawOfficeWalk::reconciliationCountsToTheMonthsEnd()
{
    QFETCH(QString, movedOn);
    QFETCH(QString, november);
    QVERIFY(open());
    ApiCore &api = *f->api;
    Async::waitFor(api.client<CasesApi>().caseTrust(QStringLiteral("case-1"), obj({{"kind", "deposit"}, {"amount", "2500"},
                                                                  {"purpose", "fees"}, {"movedOn", movedOn},
                                                                  {"key", "walk-deposit"}})));
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    QVERIFY(until([&] { return reg->book().has_value(); }));
    const TrustBook book = *reg->book();
    QVERIFY(book.check.has_value());
    QCOMPARE(book.check->month, QStringLiteral("2026-11"));
    QCOMPARE(book.check->until, QStringLiteral("2026-11-30"));
    QCOMPARE(plainAmount(book.check->casesTotal), november);
    // The register itself holds every movement, whatever its day: the four cases'
    // money, case 11's compensation and the deposit.
    QCOMPARE(plainAmount(book.total), QStringLiteral("668860"));
    // The bank's November balance marks the month; the balance of today does not.
    QCOMPARE(WalkLaw::refusal(api.client<CasesApi>().caseTrustCheck(QStringLiteral("2026-11"), plainAmount(book.total))),
             QStringLiteral("היתרה בבנק לא תואמת את הספר."));
    const TrustBook marked = Async::waitFor(api.client<CasesApi>().caseTrustCheck(QStringLiteral("2026-11"), november));
    QVERIFY(marked.check && marked.check->marked);
    QVERIFY(marked.check->reconciled());
    checkFigures();
}

void TestLawOfficeWalk::figuresAgreeAcrossScreens()
{
    QVERIFY(open());
    checkFigures();
    // After the writes a user makes: hours, a cost, a bill, client money.
    ApiCore &api = *f->api;
    Async::waitFor(api.client<CasesApi>().caseTime(QStringLiteral("case-13"), obj({{"hours", "1.5"}, {"workerId", "u-law-2"}})));
    Async::waitFor(api.client<CasesApi>().caseCost(QStringLiteral("case-13"), obj({{"kind", "courier"},
                                                                 {"description", QStringLiteral("שליח לבית המשפט")},
                                                                 {"amount", "90"}, {"spentOn", "2026-12-27"},
                                                                 {"clientName", false}})));
    Async::waitFor(api.client<CasesApi>().caseBill(QStringLiteral("case-refuse"), obj({{"mode", "paid"}, {"methodKey", "transfer"}})));
    Async::waitFor(api.client<CasesApi>().caseTrust(QStringLiteral("case-4"), obj({{"kind", "refund"}, {"amount", "1000"},
                                                                  {"purpose", "compensation"}, {"key", "walk-refund"}})));
    checkFigures();
    // Case 2's ready milestone demanded and the demand issued: the case waits for it under its number.
    const CaseReply demanded = Async::waitFor(api.client<CasesApi>().caseBill(QStringLiteral("case-2"), obj({{"mode", "demand"}})));
    QCOMPARE(demanded.docs.size(), 1);
    Async::waitFor(issueDocument(api.client<DocsApi>(), demanded.docs.first(), obj({{"issueDate", "2026-12-28"}})));
    const CaseReply two = Async::waitFor(api.client<CasesApi>().legalCase(QStringLiteral("case-2")));
    QCOMPARE(plainAmount(two.lcase->waiting), QStringLiteral("7080"));
    QCOMPARE(plainAmount(two.lcase->unbilled), QStringLiteral("0"));
    const auto demand = std::find_if(two.lcase->docs.cbegin(), two.lcase->docs.cend(),
                                     [&](const CaseDoc &d) { return d.id == demanded.docs.first(); });
    QVERIFY(demand != two.lcase->docs.cend());
    QCOMPARE(demand->status, QStringLiteral("issued"));
    QCOMPARE(demand->number, QStringLiteral("3006"));
    checkFigures();
    // A week on, into January: the same books, December to reconcile, the late demands later.
    DemoCalendar::set(WALK_DAY.addDays(7));
    checkFigures();
    ModelPtr<RegisterModel> reg(new RegisterModel(*app));
    reg->load();
    QVERIFY(until([&] { return reg->book().has_value(); }));
    QCOMPARE(reg->book()->check->month, QStringLiteral("2026-12"));
    QCOMPARE(plainAmount(reg->book()->check->casesTotal), plainAmount(reg->book()->total));
    const CasesPage later = casesPage();
    QCOMPARE(walkCase(later, QStringLiteral("case-1"))->lateDays, 19);
    QCOMPARE(walkCase(later, QStringLiteral("case-10"))->lateDays, 8);
}

// An invoice of the office cancelled with a credit note from the program: one it
// issues a client today for advice counts on home, the widget, the income report
// and the client's page once issued; one it issued before the run opens with its
// amounts; and the credit note takes either back on each screen. The invoice shows
// cancelled and the credit note is based on it, in the lists and the search.
void TestLawOfficeWalk::creditNoteTakesBackAnInvoice_data()
{
    QTest::addColumn<QString>("invoice"); // empty: one issued today
    QTest::addColumn<QString>("lcase");   // the case whose invoice it is; empty: none
    QTest::newRow("issued today") << QString() << QString();
    QTest::newRow("issued before, case 6's") << "d-c6" << "case-6";
    QTest::newRow("issued before and late, case 1's") << "d-c1" << "case-1";
}

void TestLawOfficeWalk::creditNoteTakesBackAnInvoice()
{
    QFETCH(QString, invoice);
    QFETCH(QString, lcase);
    QVERIFY(open());
    ApiCore &api = *f->api;
    QString invoiceId = invoice;
    if (!lcase.isEmpty()) {
        const LegalCase *before = walkCase(casesPage(), lcase);
        QVERIFY(before);
        QVERIFY(before->waiting > Decimal());
        caseFollowsDocuments(lcase, invoiceId);
        if (QTest::currentTestFailed())
            return;
    }
    QString client = QStringLiteral("c-law-case-1");
    if (invoiceId.isEmpty()) {
        const WalkCredit::MonthIncome before = WalkCredit::monthIncome(api, client);
        const JObj body = *JsonParser::parse(QString(
            u"{\"type\":\"tax_invoice\",\"clientId\":\"" + client + u"\",\"currency\":\"ILS\",\"lang\":\"he\","
            u"\"title\":\"ייעוץ משפטי\",\"lines\":[{\"description\":\"ייעוץ בהסכם שכירות\",\"quantity\":1,"
            u"\"unitPrice\":\"2000\",\"discountPct\":0,\"vatKind\":\"standard\"}]}").toUtf8()).asObj();
        invoiceId = Async::waitFor(api.client<DocsApi>().createDocument(body));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(api.client<DocsApi>(), invoiceId, obj({{"issueDate", israelToday().toString()}})));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        QCOMPARE(plainAmount(issued.doc.total), QStringLiteral("2360"));
        const WalkCredit::MonthIncome counted = WalkCredit::monthIncome(api, client);
        const QString moved = WalkCredit::movedBy(before, counted, issued.doc.total, issued.doc.subtotal);
        QVERIFY2(moved.isEmpty(), qPrintable(moved));
    }
    const DocDetail original = Async::waitFor(api.client<DocsApi>().document(invoiceId));
    QCOMPARE(original.doc.status, QStringLiteral("issued"));
    QCOMPARE(original.doc.type, QStringLiteral("tax_invoice"));
    QVERIFY(!original.lines.isEmpty());
    // Its page says the rate its VAT was worked out at, and its PDF opens beside it.
    QCOMPARE(plainAmount(original.doc.vatRate), QStringLiteral("0.18"));
    QVERIFY(Async::waitFor(api.client<DocsApi>().viewPdf(invoiceId)).startsWith("%PDF"));
    client = original.doc.clientId.value_or(QString());
    // The client as the office's documents list names it.
    const QList<Doc> own = Async::waitFor(api.client<DocsApi>().documents(client)).items;
    const auto listed = std::find_if(own.cbegin(), own.cend(), [&](const Doc &d) { return d.id == invoiceId; });
    QVERIFY(listed != own.cend());
    const QString clientName = listed->clientName;
    QVERIFY(!clientName.isEmpty());
    const WalkCredit::MonthIncome before = WalkCredit::monthIncome(api, client);

    QString note;
    const QString creditId = WalkCredit::cancelWithCredit(*app, api, invoiceId, &note);
    QVERIFY2(!creditId.isEmpty(), qPrintable(note));
    QVERIFY2(note.endsWith(QStringLiteral(" · המסמך המקורי סומן כמבוטל")), qPrintable(note));
    const DocDetail credit = Async::waitFor(api.client<DocsApi>().document(creditId));
    QCOMPARE(credit.doc.type, QStringLiteral("credit_invoice"));
    QCOMPARE(credit.doc.status, QStringLiteral("issued"));
    QCOMPARE(credit.doc.rare().basedOnId.value_or(QString()), invoiceId);
    QCOMPARE(credit.doc.clientId.value_or(QString()), client);
    QVERIFY((credit.doc.total - original.doc.total).abs() < WalkLaw::dec("0.05"));
    QCOMPARE(Async::waitFor(api.client<DocsApi>().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
    // A cancelled invoice keeps its PDF, and the credit note has its own.
    for (const QString &id : {invoiceId, creditId})
        QVERIFY2(Async::waitFor(api.client<DocsApi>().viewPdf(id)).startsWith("%PDF"), qPrintable(id));
    for (const QList<Doc> &docs : {Async::waitFor(api.client<DocsApi>().documents()).items, Async::waitFor(api.client<DocsApi>().documents(client)).items,
                                   Async::waitFor(api.client<DocsApi>().searchDocuments(clientName))}) {
        QVERIFY(std::any_of(docs.cbegin(), docs.cend(), [&](const Doc &d) { return d.id == creditId; }));
        QVERIFY(std::any_of(docs.cbegin(), docs.cend(), [&](const Doc &d) { return d.id == invoiceId && d.status == u"cancelled"; }));
    }
    const WalkCredit::MonthIncome credited = WalkCredit::monthIncome(api, client);
    const QString takenBack =
        WalkCredit::movedBy(before, credited, Decimal() - credit.doc.total, Decimal() - credit.doc.subtotal);
    QVERIFY2(takenBack.isEmpty(), qPrintable(takenBack));
    if (lcase.isEmpty())
        return;
    // The case's invoice is cancelled there too: it waits for nothing more of it.
    caseFollowsDocuments(lcase, invoiceId, creditId);
    if (QTest::currentTestFailed())
        return;
    const LegalCase *after = walkCase(casesPage(), lcase);
    QVERIFY(after);
    QCOMPARE(plainAmount(after->waiting), QStringLiteral("0"));
    QCOMPARE(plainAmount(after->late), QStringLiteral("0"));
    QCOMPARE(after->lateDays, qint64(0));
    checkFigures();
}

// A receipt for one of a case's invoices, made from the invoice with its payment
// entered in the editor, pays it: the case waits for what is left of it, late while
// anything is, on its page, in the cases list and on its client's page alike. Voided
// or cancelled, the receipt gives back what it paid, and only that: an earlier
// receipt's payment stays.
void TestLawOfficeWalk::paymentLowersWhatTheCaseWaitsFor_data()
{
    QTest::addColumn<QString>("lcase");
    QTest::addColumn<QString>("invoice"); // empty: the case's hours demanded and the demand issued today
    QTest::addColumn<QString>("earlier"); // paid first by another receipt, kept; empty: none
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QString>("undo"); // then done to the receipt: "void", "cancel"; empty: kept
    QTest::addColumn<QString>("waitingAfter");
    QTest::addColumn<QString>("lateAfter");
    QTest::newRow("late, in part") << "case-1" << "d-c1" << QString() << "1000" << QString() << "3680" << "3680";
    QTest::newRow("late, in full") << "case-1" << "d-c1" << QString() << "4680" << QString() << "0" << "0";
    QTest::newRow("not yet due, in part") << "case-6" << "d-c6" << QString() << "800" << QString() << "1000" << "0";
    // Case 1's 3,858.60 demanded beside its late invoice; the demand is due today.
    QTest::newRow("a demand issued today, in part") << "case-1" << QString() << QString() << "1000" << QString() << "7538.6" << "4680";
    QTest::newRow("late, in part, then voided") << "case-1" << "d-c1" << QString() << "1000" << "void" << "4680" << "4680";
    QTest::newRow("late, in full, then cancelled") << "case-1" << "d-c1" << QString() << "4680" << "cancel" << "4680" << "4680";
    QTest::newRow("not yet due, in part, then voided") << "case-6" << "d-c6" << QString() << "800" << "void" << "1800" << "0";
    QTest::newRow("a demand issued today, in part, then cancelled") << "case-1" << QString() << QString() << "1000" << "cancel" << "8538.6" << "4680";
    QTest::newRow("in part by two receipts, the second voided") << "case-1" << "d-c1" << "1000" << "2000" << "void" << "3680" << "3680";
    QTest::newRow("in full by two receipts, the second cancelled") << "case-1" << "d-c1" << "3000" << "1680" << "cancel" << "1680" << "1680";
}

void TestLawOfficeWalk::paymentLowersWhatTheCaseWaitsFor()
{
    QFETCH(QString, lcase);
    QFETCH(QString, invoice);
    QFETCH(QString, earlier);
    QFETCH(QString, paid);
    QFETCH(QString, undo);
    QFETCH(QString, waitingAfter);
    QFETCH(QString, lateAfter);
    QVERIFY(open());
    ApiCore &api = *f->api;
    if (invoice.isEmpty()) {
        const CaseReply demanded = Async::waitFor(api.client<CasesApi>().caseBill(lcase, obj({{"mode", "demand"}})));
        QCOMPARE(demanded.docs.size(), 1);
        invoice = demanded.docs.first();
        Async::waitFor(issueDocument(api.client<DocsApi>(), invoice, obj({{"issueDate", israelToday().toString()}})));
    }
    const DocDetail original = Async::waitFor(api.client<DocsApi>().document(invoice));
    QCOMPARE(original.doc.status, QStringLiteral("issued"));
    caseFollowsDocuments(lcase, invoice);
    if (QTest::currentTestFailed())
        return;
    // Before the payment a late case has its alert, for what is late.
    const auto alertOf = [&](const CasesPage &page) {
        const auto at = std::find_if(page.alerts.cbegin(), page.alerts.cend(),
                                     [&](const CaseAlert &a) { return a.kind != u"month" && a.caseId == lcase; });
        return at == page.alerts.cend() ? QStringLiteral("none") : plainAmount(at->amount);
    };
    const CasesPage before = casesPage();
    const LegalCase *was = walkCase(before, lcase);
    QVERIFY(was);
    QCOMPARE(alertOf(before), was->late > Decimal() ? plainAmount(was->late) : QStringLiteral("none"));

    // A receipt from the invoice's page, its payment row as the user enters it: the
    // amount received, by transfer today.
    const auto receive = [&](const QString &amount) -> QString {
        const QString made = Async::waitFor(api.client<DocsApi>().createDocument(followDraft(original, QStringLiteral("receipt"), BusinessStore::of(*app).business())));
        std::shared_ptr<EditorModel> receipt = editors.open(*app, made);
        if (!receipt)
            return QString();
        if (receipt->paymentsPart().editPay() != 0)
            receipt->paymentsPart().openPay(0);
        if (receipt->paymentsPart().editPay() != 0)
            return QString();
        receipt->paymentsPart().pickPayMethod(QStringLiteral("transfer"));
        receipt->paymentsPart().editPayAmount(amount);
        receipt->paymentsPart().commitPay();
        const EditorPaymentsPart &pays = receipt->paymentsPart();
        if (!until([&] { return pays.payments().size() == 1 && pays.editPay() == -1 && f->server.waitForIdle(); }))
            return QString();
        receipt->numberingPart().setIssueDate(israelToday());
        receipt->mailPart().setSendEmail(false);
        const EditorModel::IssueOutcome outcome = Async::waitFor(receipt->issue());
        if (outcome.kind != EditorModel::IssueOutcome::Kind::Issued)
            return QString();
        const DocDetail issued = Async::waitFor(api.client<DocsApi>().document(made));
        return issued.doc.type == u"receipt" && plainAmount(issued.doc.paidTotal) == amount ? made : QString();
    };
    const QString first = earlier.isEmpty() ? QString() : receive(earlier);
    QVERIFY(earlier.isEmpty() || !first.isEmpty());
    const QString id = receive(paid);
    QVERIFY(!id.isEmpty());
    const auto linked = [&](const QString &receiptId) {
        const QList<DocLink> links = Async::waitFor(api.client<DocsApi>().document(invoice)).doc.links;
        return std::any_of(links.cbegin(), links.cend(), [&](const DocLink &l) { return l.id == receiptId; });
    };
    QVERIFY(linked(id));
    if (undo == u"void")
        Async::waitFor(api.client<DocsApi>().voidReceipt(id, QStringLiteral("הועברה לחשבון אחר")));
    else if (undo == u"cancel")
        Async::waitFor(api.client<DocsApi>().cancel(id, QString()));
    if (!undo.isEmpty()) {
        QCOMPARE(Async::waitFor(api.client<DocsApi>().document(id)).doc.status, undo == u"void" ? QStringLiteral("void") : QStringLiteral("cancelled"));
        // The invoice no longer names the receipt it gave back; the earlier one's link stays.
        QVERIFY(!linked(id));
        QVERIFY(first.isEmpty() || linked(first));
    }

    caseFollowsDocuments(lcase, invoice);
    if (QTest::currentTestFailed())
        return;
    const CasesPage page = casesPage();
    const LegalCase *after = walkCase(page, lcase);
    QVERIFY(after);
    QCOMPARE(plainAmount(after->waiting), waitingAfter);
    QCOMPARE(plainAmount(after->late), lateAfter);
    // The case's late alert says what is still late, and goes once nothing is.
    QCOMPARE(alertOf(page), lateAfter == u"0" ? QStringLiteral("none") : lateAfter);
    checkFigures();
}

// A receipt for two of a client's documents at once, made from the client's page as
// its picked rows make it, pays them in order, each up to what it owes: their open
// amounts, the case's waiting, home's and the widget's open charges all go down by
// what it received, on every screen alike. Voided or cancelled, it gives each back
// what it paid of it, and every figure is what it was before the receipt.
void TestLawOfficeWalk::receiptForSeveralInvoicesPaysEach_data()
{
    QTest::addColumn<QString>("paid"); // empty: the two documents' open amounts in full
    QTest::addColumn<QString>("lateOwesAfter");   // case 1's late invoice, paid first
    QTest::addColumn<QString>("demandOwesAfter"); // its hours demanded today
    QTest::addColumn<QString>("undo"); // then done to the receipt: "void", "cancel"; empty: kept
    QTest::newRow("both in full") << QString() << "0" << "0" << QString();
    QTest::newRow("the money covers the first and part of the second") << "5680" << "0" << "2858.6" << QString();
    QTest::newRow("the money covers part of the first") << "3000" << "1680" << "3858.6" << QString();
    QTest::newRow("both in full, then voided") << QString() << "0" << "0" << "void";
    QTest::newRow("the first and part of the second, then cancelled") << "5680" << "0" << "2858.6" << "cancel";
}

void TestLawOfficeWalk::receiptForSeveralInvoicesPaysEach()
{
    QFETCH(QString, paid);
    QFETCH(QString, lateOwesAfter);
    QFETCH(QString, demandOwesAfter);
    QFETCH(QString, undo);
    QVERIFY(open());
    ApiCore &api = *f->api;
    const QString client = QStringLiteral("c-law-case-1");
    const CaseReply demanded = Async::waitFor(api.client<CasesApi>().caseBill(QStringLiteral("case-1"), obj({{"mode", "demand"}})));
    QCOMPARE(demanded.docs.size(), 1);
    const QString demand = demanded.docs.first();
    Async::waitFor(issueDocument(api.client<DocsApi>(), demand, obj({{"issueDate", israelToday().toString()}})));
    const auto owed = [&](const QString &id) {
        for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents(client)).items) {
            if (d.id == id)
                return plainAmount(openAmountOf(d));
        }
        return QStringLiteral("absent");
    };
    const auto openCharges = [&] {
        const DocPage docs = Async::waitFor(api.client<DocsApi>().documents(std::nullopt));
        const Catalog catalog = Async::waitFor(api.client<SettingsApi>().catalog());
        const Decimal home = HomeFigures::of(docs.items, std::nullopt, 1, true, HomeRules::signsOf(catalog), israelToday(),
                                             false, false).openSum;
        const Decimal widget = Async::waitFor(api.client<HomeApi>().widgetSummary()).dec("open").value_or(Decimal(-1));
        return std::pair{home, widget};
    };
    QCOMPARE(owed(QStringLiteral("d-c1")), QStringLiteral("4680"));
    QCOMPARE(owed(demand), QStringLiteral("3858.6"));
    const auto [homeBefore, widgetBefore] = openCharges();
    QCOMPARE(plainAmount(homeBefore), plainAmount(widgetBefore));

    // The two rows picked on the client's page, the late invoice first.
    QList<Doc> picked;
    for (const QString &id : {QStringLiteral("d-c1"), demand}) {
        for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents(client)).items) {
            if (d.id == id)
                picked.append(d);
        }
    }
    QCOMPARE(picked.size(), 2);
    const QString id = Async::waitFor(api.client<DocsApi>().createDocument(DocsListActions::receiptBody(picked, QStringLiteral("transfer"), israelToday())));
    std::shared_ptr<EditorModel> receipt = editors.open(*app, id);
    QVERIFY(receipt);
    QCOMPARE(receipt->paymentsPart().payments().size(), 1);
    QCOMPARE(plainAmount(receipt->paymentsPart().payments().first().amount.value_or(Decimal())), QStringLiteral("8538.6"));
    if (!paid.isEmpty()) {
        receipt->paymentsPart().openPay(0);
        receipt->paymentsPart().editPayAmount(paid);
        receipt->paymentsPart().commitPay();
        QVERIFY(until([&] { return receipt->paymentsPart().editPay() == -1 && f->server.waitForIdle(); }));
    }
    receipt->numberingPart().setIssueDate(israelToday());
    receipt->mailPart().setSendEmail(false);
    const EditorModel::IssueOutcome outcome = Async::waitFor(receipt->issue());
    QVERIFY2(outcome.kind == EditorModel::IssueOutcome::Kind::Issued, qPrintable(outcome.text));
    receipt.reset();
    const Decimal received = Async::waitFor(api.client<DocsApi>().document(id)).doc.paidTotal;
    QCOMPARE(plainAmount(received), paid.isEmpty() ? QStringLiteral("8538.6") : paid);

    QCOMPARE(owed(QStringLiteral("d-c1")), lateOwesAfter);
    QCOMPARE(owed(demand), demandOwesAfter);
    const auto [homeAfter, widgetAfter] = openCharges();
    QCOMPARE(plainAmount(homeAfter), plainAmount(homeBefore - received));
    QCOMPARE(plainAmount(widgetAfter), plainAmount(homeAfter));
    const LegalCase *after = walkCase(casesPage(), QStringLiteral("case-1"));
    QVERIFY(after);
    QCOMPARE(plainAmount(after->waiting),
             plainAmount(*Decimal::strict(lateOwesAfter) + *Decimal::strict(demandOwesAfter)));
    checkFigures();
    if (undo.isEmpty() || QTest::currentTestFailed())
        return;

    if (undo == u"void")
        Async::waitFor(api.client<DocsApi>().voidReceipt(id, QStringLiteral("נרשמה בטעות")));
    else
        Async::waitFor(api.client<DocsApi>().cancel(id, QString()));
    QCOMPARE(owed(QStringLiteral("d-c1")), QStringLiteral("4680"));
    QCOMPARE(owed(demand), QStringLiteral("3858.6"));
    const auto [homeUndone, widgetUndone] = openCharges();
    QCOMPARE(plainAmount(homeUndone), plainAmount(homeBefore));
    QCOMPARE(plainAmount(widgetUndone), plainAmount(widgetBefore));
    const LegalCase *undone = walkCase(casesPage(), QStringLiteral("case-1"));
    QVERIFY(undone);
    QCOMPARE(plainAmount(undone->waiting), QStringLiteral("8538.6"));
    for (const QString &paidOne : {QStringLiteral("d-c1"), demand}) {
        const QList<DocLink> links = Async::waitFor(api.client<DocsApi>().document(paidOne)).doc.links;
        QVERIFY(std::none_of(links.cbegin(), links.cend(), [&](const DocLink &l) { return l.id == id; }));
    }
    checkFigures();
}

void TestLawOfficeWalk::caseFollowsDocuments(const QString &caseId, const QString &invoiceId, const QString &creditId)
{
    ApiCore &api = *f->api;
    const QList<Doc> listed = Async::waitFor(api.client<DocsApi>().documents()).items;
    const auto inList = [&](const QString &id) -> const Doc * {
        const auto at = std::find_if(listed.cbegin(), listed.cend(), [&](const Doc &d) { return d.id == id; });
        return at == listed.cend() ? nullptr : &*at;
    };
    const Doc *invoice = inList(invoiceId);
    QVERIFY(invoice);
    // The page opens on the case the program last read, then reads it again: the case read now.
    const QByteArray path = "/api/cases/" + caseId.toLatin1();
    const int reads = f->count("GET", path);
    ModelPtr<CaseModel> page(new CaseModel(*app, caseId));
    page->load();
    QVERIFY(until([&] { return f->count("GET", path) > reads && f->server.waitForIdle(); }));
    settle();
    QVERIFY(page->lcase().has_value());
    const LegalCase shown = *page->lcase();
    const auto docOf = [&](const QString &id) -> const CaseDoc * {
        const auto at = std::find_if(shown.docs.cbegin(), shown.docs.cend(), [&](const CaseDoc &d) { return d.id == id; });
        return at == shown.docs.cend() ? nullptr : &*at;
    };
    const CaseDoc *own = docOf(invoiceId);
    QVERIFY2(own, qPrintable(caseId + QStringLiteral(" lists no ") + invoiceId));
    QCOMPARE(own->status, invoice->status);
    QCOMPARE(plainAmount(own->total), plainAmount(invoice->total));
    QCOMPARE(plainAmount(own->open), plainAmount(openAmountOf(*invoice)));
    if (!creditId.isEmpty()) {
        const Doc *credit = inList(creditId);
        QVERIFY(credit);
        const CaseDoc *note = docOf(creditId);
        QVERIFY2(note, qPrintable(caseId + QStringLiteral(" lists no credit note")));
        QCOMPARE(note->type, QStringLiteral("credit_invoice"));
        QCOMPARE(note->status, credit->status);
        QCOMPARE(plainAmount(note->total), plainAmount(credit->total));
        QCOMPARE(plainAmount(note->open), QStringLiteral("0"));
    }
    // What the case waits for is what its documents in the list still wait for; late
    // what of it is past its due day.
    const QString today = israelToday().toString();
    Decimal waiting;
    Decimal late;
    for (const CaseDoc &d : shown.docs) {
        const Doc *held = inList(d.id);
        const Decimal open = held ? openAmountOf(*held) : Decimal();
        waiting += open;
        if (open > Decimal() && held->dueDate.value_or(held->issueDate.value_or(today)) < today)
            late += open;
    }
    QCOMPARE(plainAmount(shown.waiting), plainAmount(waiting));
    QCOMPARE(plainAmount(shown.late), plainAmount(late));
    QCOMPARE(shown.status == u"late", late > Decimal());
    // The cases list's row says the same.
    const LegalCase *row = walkCase(casesPage(), caseId);
    QVERIFY(row);
    QCOMPARE(plainAmount(row->waiting), plainAmount(shown.waiting));
    QCOMPARE(plainAmount(row->late), plainAmount(shown.late));
    QCOMPARE(row->lateDays, shown.lateDays);
    // The client's page: what the client owes is what the case waits for.
    ModelPtr<ClientModel> client(new ClientModel(*app, shown.clientId));
    client->load();
    QVERIFY(until([&] { return client->docs().has_value(); }));
    const ClientDocsView view = ClientDocsView::of(*client->docs(), false, false, {}, std::nullopt, today);
    QCOMPARE(plainAmount(view.open), plainAmount(shown.waiting));
}

void TestLawOfficeWalk::checkFigures()
{
    ApiCore &api = *f->api;
    const CasesPage page = casesPage();
    QVERIFY(!page.cases.isEmpty());
    // The list's sums are its cases', and each case's page says what its row says.
    Decimal unbilled, waiting, late, costs, trust;
    for (const LegalCase &row : page.cases) {
        unbilled += row.unbilled;
        waiting += row.waiting;
        late += row.late;
        costs += row.costs;
        trust += row.trust;
        const CaseReply one = Async::waitFor(api.client<CasesApi>().legalCase(row.id));
        QVERIFY(one.lcase.has_value());
        for (const auto &[what, listed, shown] :
             {std::tuple{"unbilled", row.unbilled, one.lcase->unbilled}, std::tuple{"waiting", row.waiting, one.lcase->waiting},
              std::tuple{"costs", row.costs, one.lcase->costs}, std::tuple{"trust", row.trust, one.lcase->trust}}) {
            QVERIFY2(listed == shown, qPrintable(row.id + u' ' + QLatin1String(what)));
        }
        // Its costs waiting for a receipt are its open costs in the client's name.
        Decimal open;
        for (const CaseCost &x : one.lcase->costsList)
            if (x.clientName && x.state == u"open")
                open += x.amount;
        QVERIFY2(open == row.costs, qPrintable(row.id + QStringLiteral(" costs ") + plainAmount(open) + u'/' + plainAmount(row.costs)));
        // Its client money is what its movements left, by purpose too.
        const Decimal moved = WalkLaw::trustMoved(*one.lcase);
        const Decimal byPurpose = WalkLaw::trustByPurpose(*one.lcase);
        QVERIFY2(moved == row.trust, qPrintable(row.id + QStringLiteral(" moves ") + plainAmount(moved)));
        QVERIFY2(one.lcase->trustBy.isEmpty() || byPurpose == row.trust, qPrintable(row.id + QStringLiteral(" by purpose")));
        // The client's page shows its demands as the case does.
        Decimal owed;
        for (const Doc &d : Async::waitFor(api.client<DocsApi>().documents(row.clientId)).items)
            owed += openAmountOf(d);
        QVERIFY2(owed == row.waiting, qPrintable(row.id + QStringLiteral(" client's page ") + plainAmount(owed)));
    }
    QCOMPARE(plainAmount(page.unbilled), plainAmount(unbilled));
    QCOMPARE(plainAmount(page.waiting), plainAmount(waiting));
    QCOMPARE(plainAmount(page.late), plainAmount(late));
    QCOMPARE(plainAmount(page.costs), plainAmount(costs));
    QCOMPARE(plainAmount(page.trust), plainAmount(trust));
    // The alerts centre's case alerts: one per late case, its days and what is late
    // as its row says, and the month's reminder of the cases with something to
    // bill, for what the list sums.
    QStringList lateIds, alerted;
    int toBill = 0;
    for (const LegalCase &row : page.cases) {
        if (row.late > Decimal())
            lateIds.append(row.id);
        toBill += row.unbilled > Decimal() || row.costs > Decimal() ? 1 : 0;
    }
    bool reminded = false;
    for (const CaseAlert &a : page.alerts) {
        if (a.kind == u"month") {
            QVERIFY2(!reminded, "one reminder of the month");
            reminded = true;
            QCOMPARE(a.count, toBill);
            QCOMPARE(plainAmount(a.amount), plainAmount(page.unbilled));
            QCOMPARE(plainAmount(a.costs), plainAmount(page.costs));
            continue;
        }
        const LegalCase *row = walkCase(page, a.caseId);
        QVERIFY2(row, qPrintable(a.caseId));
        alerted.append(a.caseId);
        QVERIFY2(a.days == row->lateDays && a.amount == row->late,
                 qPrintable(a.caseId + QStringLiteral(" alert %1 days %2, row %3 days %4")
                                           .arg(a.days).arg(plainAmount(a.amount)).arg(row->lateDays).arg(plainAmount(row->late))));
        QCOMPARE(a.caseName, row->name);
        QCOMPARE(a.clientName, row->clientName);
    }
    QCOMPARE(reminded, toBill > 0);
    QCOMPARE(alerted, lateIds);

    // Home and the widget read what clients owe from the same documents.
    ModelPtr<HomeModel> home(new HomeModel(*app));
    home->load();
    QVERIFY(until([&] { return home->docs().has_value(); }));
    const HomeFigures figures = HomeFigures::of(*home->docs(), std::nullopt, 12, true, {}, israelToday(), false, false);
    QCOMPARE(plainAmount(figures.openSum), plainAmount(page.waiting));
    // Its income, with VAT and before, is what the office's issued tax documents of
    // the year hold (a demand is no income; its receipt's invoice-receipt is).
    Decimal withVat;
    Decimal beforeVat;
    const QString yearAgo = israelToday().plusMonths(-11).toString().left(7);
    for (const Doc &d : *home->docs()) {
        if (d.status == u"issued" && (d.type == u"tax_invoice" || d.type == u"tax_receipt") && d.issueDate
            && d.issueDate->left(7) >= yearAgo) {
            withVat += d.total;
            beforeVat += d.subtotal;
        }
    }
    QVERIFY(beforeVat > Decimal() && beforeVat < withVat);
    const QHash<QString, qint64> signs = HomeRules::signsOf(BusinessStore::of(*app).catalog());
    for (const auto &[vat, expected] : {std::pair{true, withVat}, std::pair{false, beforeVat}}) {
        const HomeFigures income = HomeFigures::of(*home->docs(), std::nullopt, 12, vat, signs, israelToday(), false, false);
        QVERIFY2(income.revenue == expected, qPrintable(plainAmount(income.revenue) + u'/' + plainAmount(expected)));
    }
    const JObj widget = Async::waitFor(api.client<HomeApi>().widgetSummary());
    QCOMPARE(plainAmount(*Decimal::strict(widget.member(u"open")->literal())), plainAmount(page.waiting));
    int lateCases = 0;
    for (const LegalCase &row : page.cases)
        lateCases += row.late > Decimal() ? 1 : 0;
    QCOMPARE(widget.member(u"lateCount")->literal(), QString::number(lateCases));

    // Client money: the register's total and its cases' are the cases'.
    const TrustBook book = Async::waitFor(caseRegister(api.client<CasesApi>()));
    QCOMPARE(plainAmount(book.total), plainAmount(page.trust));
    Decimal byCase;
    for (const TrustByCase &c : book.byCase)
        byCase += c.total;
    QCOMPARE(plainAmount(byCase), plainAmount(page.trust));
}

PELVO_TEST_MAIN(TestLawOfficeWalk)

// One name is one client of the office, and each document on a client's page is
// that client's.
void TestLawOfficeWalk::eachClientHoldsItsOwnDocuments()
{
    QVERIFY(open());
    const QList<Client> clients = Async::waitFor(apiOf<ClientsApi>(*app).clientsAll());
    QVERIFY(clients.size() > 5);
    const QString wrong = WalkClients::ownDocuments(apiCoreOf(*app), clients);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The partners work the cases themselves: the office's payroll page says no
// salaries are recorded, and its profit and loss, the accountant's client file
// and the year-end summary count none.
void TestLawOfficeWalk::noPayrollCountsNowhere()
{
    AppTest::setUp();
    app = WalkPayroll::accountantIn(*f, WALK_LAW);
    QVERIFY(app);
    WalkPayroll::agree(*app, QStringLiteral("שחר ושות׳ עורכי דין"), false, false);
}

#include "tst_demowalk_lawoffice.moc"
