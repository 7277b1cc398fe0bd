// The demo landlord "נכסי גפן" walked as a new user meets it: on any day of the
// demo's calendar, the month's income and what is late agree on every screen that
// shows them (home, the rentals page and its late rows, each tenant's page and the
// widget's summary), and still agree a day later, no month waiting on a cheque
// being late, the alerts centre's rental alerts being the page's cheques due and
// late months; a month marked paid or not paid by hand carries its invoice-receipt
// or its open bill, so the screens agree after each mark; a charge billed at once
// is a draft of the business; a tax invoice is cancelled with a credit note on
// every screen; the documents read before the rentals page hold the leases'
// documents already; the company counts no payroll anywhere, and each client's
// page holds that client's documents alone. The calendar moving into new months
// walks in tst_demowalk_landlordcalendar.cpp, the receipts from a month's bill in
// tst_demowalk_landlordreceipts.cpp, those from the tenant's page's picked rows in
// tst_demowalk_landlordpicked.cpp, the leases' ends in
// tst_demowalk_landlordterms.cpp and the leases' cheques in
// tst_demowalk_landlordcheques.cpp.

#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkPayroll.h"
#include "desktop/app/tst_demowalk_landlord_books.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/data/api/ReportsApi.h"
#include "Core/data/api/SettingsApi.h"

using namespace AppTest;
using namespace LandlordWalk;

class TestDemoWalkLandlord : public QObject
{
    Q_OBJECT

    // A month just marked: its status, and its documents as the business keeps them.
    void monthDocsAgree(CaseDemo &demo, const Rental &x, const RentalMonth &m, const QString &state,
                        const QString &firstStatus, bool earlier, Decimal &paidBefore, Decimal &otherMonths)
    {
        if (state == u"paid")
            QCOMPARE(m.status, QStringLiteral("ok"));
        else if (state == u"open")
            QCOMPARE(m.status, QStringLiteral("late"));
        else
            QCOMPARE(m.status, firstStatus);
        // What the books took today for another month's rent.
        const Decimal was = paidBefore;
        if (earlier && !m.before)
            otherMonths += m.paid - was;
        paidBefore = m.paid;

        const QString today = demoToday().toString(Qt::ISODate);
        const DocPage list = Async::waitFor(demo.api().client<DocsApi>().documents(x.clientId));
        bool receipt = false;
        Decimal billed;
        for (const RentalDoc &d : m.docs) {
            const auto doc = std::find_if(list.items.cbegin(), list.items.cend(), [&](const Doc &o) { return o.id == d.id; });
            QVERIFY2(doc != list.items.cend(), qPrintable(d.id));
            if (d.type == u"proforma")
                billed += openAmountOf(*doc);
            if (d.type == u"tax_receipt" && doc->status == u"issued" && d.date == today && doc->total.signum() > 0) {
                receipt = true;
                foundEverywhere(demo, d.id, x.clientName, x.clientId);
            }
        }
        // Paid here, the month has today's invoice-receipt (a month from before
        // tracking was paid outside); late, its bill is open for what it owes.
        if (!m.before && m.paid > was)
            QVERIFY2(receipt, qPrintable(state));
        QCOMPARE(lwMoney(billed), lwMoney(m.status == u"late" ? m.amount - m.paid : Decimal(0)));
    }

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

    void monthFiguresAgree_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("mid-December") << QDate(2026, 12, 15);
        QTest::newRow("before most rent is due") << QDate(2027, 1, 3);
        QTest::newRow("after the slow payers") << QDate(2027, 2, 20);
        QTest::newRow("a month of 31 days") << QDate(2027, 7, 29);
    }
    void monthFiguresAgree()
    {
        QFETCH(QDate, day);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const RentalsPage page = demo.page();
        QVERIFY(page.received > Decimal(0));
        chequesHoldTheirMonths(demo, page);
        if (QTest::currentTestFailed())
            return;
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        // A day later on the same books.
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthAgrees(demo, day.addDays(1));
    }

    // A month marked paid by hand has its invoice-receipt, found and opened
    // everywhere, and no bill of it stays open; marked not paid (or the mark taken
    // back from a paid month) a credit takes the receipt back and a bill is open for
    // the rent once it is late. Every screen agrees after each mark and a day later.
    void handMarksKeepTheBooks_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<int>("back"); // months before this one
        QTest::addColumn<QStringList>("states");
        QTest::newRow("late rent paid, the mark taken back") << "rg-2" << 0 << QStringList{"paid", ""};
        QTest::newRow("paid rent not paid, then paid") << "rg-1" << 0 << QStringList{"open", "paid"};
        QTest::newRow("half-paid rent paid") << "rg-5" << 0 << QStringList{"paid", ""};
        QTest::newRow("an earlier month not paid, the mark taken back") << "rg-1" << 2 << QStringList{"open", ""};
        QTest::newRow("a month from before tracking") << "rg-11" << 6 << QStringList{"open", "paid", ""};
    }
    void handMarksKeepTheBooks()
    {
        QFETCH(QString, lease);
        QFETCH(int, back);
        QFETCH(QStringList, states);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const QString period = day.addMonths(-back).toString(QStringLiteral("yyyy-MM"));
        Rental x;
        for (const Rental &r : demo.page().rentals) {
            if (r.id == lease)
                x = r;
        }
        QVERIFY(!x.id.isEmpty());
        const auto monthOf = [&](const Rental &r) {
            for (const RentalMonth &m : r.months) {
                if (m.period == period && m.kind != u"debt")
                    return std::optional<RentalMonth>(m);
            }
            return std::optional<RentalMonth>();
        };
        const std::optional<RentalMonth> first = monthOf(x);
        const QString firstStatus = first ? first->status : QString();
        Decimal paidBefore = first ? first->paid : Decimal(0);
        Decimal otherMonths;
        for (const QString &state : states) {
            const Rental after = Async::waitFor(demo.api().client<RentalsApi>().markRentalMonth(lease, period, state));
            const std::optional<RentalMonth> m = monthOf(after);
            QCOMPARE(m.has_value(), !state.isEmpty() || first.has_value());
            if (m)
                monthDocsAgree(demo, x, *m, state, firstStatus, back > 0, paidBefore, otherMonths);
            if (QTest::currentTestFailed())
                return;
            monthAgrees(demo, day, otherMonths);
            if (QTest::currentTestFailed())
                return;
        }
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthAgrees(demo, day.addDays(1), otherMonths);
    }

    // A charge billed to a tenant at once leaves its tax invoice as the business's
    // draft: listed, searched, on the tenant's page, opened and previewed for what
    // the tenant's share comes to.
    void chargeInvoiceIsADocument_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::newRow("a flat") << "מיכל אדלר";
        QTest::newRow("a shop") << "פרחי הגפן";
    }
    void chargeInvoiceIsADocument()
    {
        QFETCH(QString, tenant);
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        CaseDemo demo;
        QVERIFY(demo.open());
        Rental lease = demo.leaseOf(tenant);
        QVERIFY(!lease.id.isEmpty());
        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"kind\":\"electricity\",\"amount\":\"486.20\",\"share\":\"50\",\"how\":\"now\",\"monthly\":false,"
            "\"month\":\"\",\"title\":\"\",\"periodText\":\"10-11 2026\",\"fileName\":\"\"}")).asObj();
        const LeaseDoc added = Async::waitFor(demo.api().client<RentalsApi>().addCharge(lease.id, body));
        QVERIFY(!added.documentId.isEmpty());
        foundEverywhere(demo, added.documentId, lease.clientName, lease.clientId);
        const DocDetail draft = Async::waitFor(demo.api().client<DocsApi>().document(added.documentId));
        QCOMPARE(draft.doc.type, QStringLiteral("tax_invoice"));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.clientId.value_or(QString()), lease.clientId);
        QCOMPARE(lwMoney(draft.doc.total), QStringLiteral("243.10"));
        // A draft takes nothing into the month's figures.
        monthAgrees(demo, QDate(2026, 12, 15));
    }

    // A tax invoice of the landlord's to a tenant, for a repair outside the rent, then
    // cancelled with a credit note from the program: once issued it counts on home,
    // the widget, the income report and the tenant's page, and the credit note takes
    // it back on each; the invoice shows cancelled, the credit note is based on it and
    // found everywhere, and the rent's figures agree as before.
    void creditNoteTakesBackAnInvoice()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        Rental lease = demo.leaseOf(QStringLiteral("פרחי הגפן"));
        QVERIFY(!lease.id.isEmpty());
        const WalkCredit::MonthIncome before = WalkCredit::monthIncome(demo.api(), lease.clientId);
        const JObj body = *JsonParser::parse(QString(
            u"{\"type\":\"tax_invoice\",\"clientId\":\"" + lease.clientId + u"\",\"currency\":\"ILS\",\"lang\":\"he\","
            u"\"title\":\"תיקון מזגן בחנות\",\"lines\":[{\"description\":\"תיקון מזגן\",\"quantity\":1,"
            u"\"unitPrice\":\"1000\",\"discountPct\":0,\"vatKind\":\"standard\"}]}").toUtf8()).asObj();
        const QString invoiceId = Async::waitFor(demo.api().client<DocsApi>().createDocument(body));
        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const DocsApi::Issued invoice = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), invoiceId, issue));
        QCOMPARE(invoice.doc.status, QStringLiteral("issued"));
        QCOMPARE(lwMoney(invoice.doc.total), QStringLiteral("1180.00"));
        const WalkCredit::MonthIncome issued = WalkCredit::monthIncome(demo.api(), lease.clientId);
        const QString counted = WalkCredit::movedBy(before, issued, invoice.doc.total, invoice.doc.subtotal);
        QVERIFY2(counted.isEmpty(), qPrintable(counted));

        QString note;
        const QString creditId = WalkCredit::cancelWithCredit(*demo.app, demo.api(), invoiceId, &note);
        QVERIFY2(!creditId.isEmpty(), qPrintable(note));
        QVERIFY2(note.endsWith(QStringLiteral(" · המסמך המקורי סומן כמבוטל")), qPrintable(note));
        const DocDetail credit = Async::waitFor(demo.api().client<DocsApi>().document(creditId));
        QCOMPARE(credit.doc.type, QStringLiteral("credit_invoice"));
        QCOMPARE(credit.doc.status, QStringLiteral("issued"));
        QCOMPARE(credit.doc.rare().basedOnId.value_or(QString()), invoiceId);
        QCOMPARE(lwMoney(credit.doc.total), lwMoney(invoice.doc.total));
        QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
        foundEverywhere(demo, creditId, lease.clientName, lease.clientId);
        const WalkCredit::MonthIncome credited = WalkCredit::monthIncome(demo.api(), lease.clientId);
        const QString takenBack = WalkCredit::movedBy(before, credited, Decimal(0), Decimal(0));
        QVERIFY2(takenBack.isEmpty(), qPrintable(takenBack));
        monthAgrees(demo, day);
    }

    // The landlord's documents read first thing after sign-in, before the rentals
    // page: the income report, the documents list, the search, home and the widget
    // hold the leases' documents already, the same figures as once the rentals page
    // has been read.
    void documentsReadBeforeTheLeases()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        struct Seen
        {
            qsizetype listed = 0;
            qsizetype found = 0;
            Decimal home, widget, report;
        };
        const auto seen = [](ApiCore &api) {
            Seen s;
            s.listed = lwAllDocs(api).size();
            s.found = Async::waitFor(api.client<DocsApi>().searchDocuments(QStringLiteral("פרחי הגפן"))).size();
            const WalkCredit::MonthIncome m = WalkCredit::monthIncome(api, QStringLiteral("-"));
            s.home = m.home;
            s.widget = m.widget;
            s.report = m.report;
            return s;
        };
        // Signed in with nothing read but the income report, then the others.
        Fixture bare;
        QVERIFY(bare.startDemo());
        ApiCore &api = *bare.api;
        Async::waitFor(api.client<AccountApi>().demoLogin(std::nullopt));
        Async::waitFor(api.client<SettingsApi>().selectBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS)));
        const PnlReport firstReport = Async::waitFor(
            api.client<ReportsApi>().pnlReport(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), QStringLiteral("full"), QString()));
        const Seen first = seen(api);
        QVERIFY(first.report > Decimal(0));
        QCOMPARE(lwMoney(firstReport.sales + firstReport.credits), lwMoney(first.report));
        // The same demo read the other way round: the rentals page first.
        CaseDemo demo;
        QVERIFY(demo.open());
        demo.page();
        const Seen after = seen(demo.api());
        QCOMPARE(first.listed, after.listed);
        QCOMPARE(first.found, after.found);
        QVERIFY(first.found > 0);
        QCOMPARE(lwMoney(first.home), lwMoney(after.home));
        QCOMPARE(lwMoney(first.widget), lwMoney(after.widget));
        QCOMPARE(lwMoney(first.report), lwMoney(after.report));
        monthAgrees(demo, day);
    }

    // The company employs no one: its payroll page says no salaries are recorded,
    // and its profit and loss, the accountant's client file and the year-end
    // summary count none.
    void noPayrollCountsNowhere()
    {
        DemoCalendar::set(lwNoon(QDate(2026, 12, 28)));
        Fixture f;
        AppModel *app = WalkPayroll::accountantIn(f, QString::fromLatin1(DemoService::LANDLORD_BUSINESS));
        QVERIFY(app);
        WalkPayroll::agree(*app, QStringLiteral("נכסי גפן"), false, false);
    }

    // A tenant who rents two units (a flat and its parking, an office and a parking
    // space) is one client: one name is one client, and each document on a
    // client's page is that client's.
    void eachClientHoldsItsOwnDocuments()
    {
        DemoCalendar::set(lwNoon(QDate(2026, 12, 28)));
        CaseDemo demo;
        QVERIFY(demo.open());
        const QList<Client> clients = Async::waitFor(demo.api().client<ClientsApi>().clientsAll());
        QVERIFY(clients.size() > 30);
        const QString wrong = WalkClients::ownDocuments(demo.api(), clients);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlord)
#include "tst_demowalk_landlord.moc"
