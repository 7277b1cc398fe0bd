// The demo landlord "נכסי גפן" walked as a new user meets it: on any day of the
// demo's calendar, the month's income and what is late agree on every screen that
// shows them (home, the rentals page and its late rows, each tenant's page and the
// widget's summary), and still agree a day later, no month waiting on a cheque
// being late; a month marked paid or not paid by hand carries its invoice-receipt
// or its open bill, so the screens agree after each mark; a receipt made from a
// month's open bill pays the bill and the month, its rent income once on its tax
// invoice, and cancelled gives the month its debt back; the calendar moving into
// a new month brings its rent due and then late on every screen; a lease made in
// the rental form starts in the month the form sent and runs on with the calendar
// as the others; a charge billed at once is a draft of the business; a tax invoice
// is cancelled with a credit note on every screen; the documents read before the
// rentals page hold the leases' documents already; the alerts centre's rental
// alerts are the page's cheques due and late months, and a month paid takes its
// late alert away. The leases' ends walk in tst_demowalk_landlordterms.cpp. The leases' cheques walk in
// tst_demowalk_landlordcheques.cpp.

#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocsListActions.h"
#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkCredit.h"
#include "desktop/app/WalkPayroll.h"
#include "desktop/app/tst_demowalk_landlord_books.h"
#include "desktop/app/WalkLandlordBill.h"

using namespace AppTest;
using namespace LandlordWalk;

class TestDemoWalkLandlord : public QObject
{
    Q_OBJECT

    // A month just marked: its status, and its documents as the business keeps them.
    void monthDocsAgree(LwDemo &demo, const Rental &x, const RentalMonth &m, const QString &state,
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
        const DocPage list = Async::waitFor(demo.api().documents(x.clientId));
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

    // The form's lease in the books on a day: a row for each month from its first to
    // this one, waiting until its pay day and late after it with one open bill,
    // found everywhere; and every screen agrees.
    void formLeaseOnTheDay(LwDemo &demo, const QString &id, const QString &firstPeriod, const QDate &day)
    {
        const QString now = day.toString(QStringLiteral("yyyy-MM"));
        const RentalsPage page = demo.page();
        const auto found = std::find_if(page.rentals.cbegin(), page.rentals.cend(), [&](const Rental &r) { return r.id == id; });
        QVERIFY(found != page.rentals.cend());
        const Rental &r = *found;
        QStringList periods;
        for (const RentalMonth &m : r.months) {
            if (m.kind == u"debt")
                continue;
            periods.append(m.period);
            const bool late = m.due < day.toString(Qt::ISODate);
            QCOMPARE(m.status, late ? QStringLiteral("late") : QStringLiteral("wait"));
            QCOMPARE(m.docs.size(), late ? 1 : 0);
            if (!late)
                continue;
            QCOMPARE(m.docs.first().type, QStringLiteral("proforma"));
            foundEverywhere(demo, m.docs.first().id, r.clientName, r.clientId);
            const DocDetail bill = Async::waitFor(demo.api().document(m.docs.first().id));
            QCOMPARE(lwMoney(openAmountOf(bill.doc)), lwMoney(m.amount));
        }
        QStringList want;
        for (QDate m = QDate::fromString(firstPeriod + u"-01", Qt::ISODate); m.toString(QStringLiteral("yyyy-MM")) <= std::max(now, firstPeriod);
             m = m.addMonths(1))
            want.append(m.toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(periods, want);
        QCOMPARE(r.month.has_value(), firstPeriod <= now);
        if (r.month)
            QCOMPARE(r.month->period, now);
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        // Read again, the books hold the same documents.
        const qsizetype held = lwAllDocs(demo.api()).size();
        demo.page();
        QCOMPARE(lwAllDocs(demo.api()).size(), held);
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
        LwDemo demo;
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
        LwDemo demo;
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
            const Rental after = Async::waitFor(demo.api().markRentalMonth(lease, period, state));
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

    // The calendar moving into a new month: each running lease has the month's rent,
    // waiting until its day (or on its cheque, or covered by an earlier cheque of a
    // lease paid every few months) and late after it with its bill open,
    // last month's late rent still late; every screen agrees, made once however
    // often the books are read.
    void newMonthComesDue_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("later");
        QTest::newRow("into January, before most rent is due") << QDate(2026, 12, 15) << QDate(2027, 1, 3);
        QTest::newRow("into January, after the pay days") << QDate(2026, 12, 15) << QDate(2027, 1, 20);
        QTest::newRow("two months on, into a short month") << QDate(2026, 12, 28) << QDate(2027, 2, 12);
        QTest::newRow("from a 31-day month into the next") << QDate(2027, 7, 31) << QDate(2027, 8, 1);
    }
    void newMonthComesDue()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, later);
        DemoCalendar::set(lwNoon(start));
        LwDemo demo;
        QVERIFY(demo.open());
        const RentalsPage before = demo.page();
        QHash<QString, Rental> was;
        for (const Rental &r : before.rentals)
            was.insert(r.id, r);

        DemoCalendar::set(lwNoon(later));
        const QString now = later.toString(QStringLiteral("yyyy-MM"));
        const RentalsPage page = demo.page();
        QCOMPARE(page.period, now);
        int running = 0;
        int covered = 0;
        for (const Rental &r : page.rentals) {
            if (!was.contains(r.id) || !r.active)
                continue;
            QVERIFY2(r.month && r.month->period == now, qPrintable(r.id));
            ++running;
            const RentalMonth &m = *r.month;
            QCOMPARE(lwMoney(m.paid), lwMoney(Decimal(0)));
            // A lease paying every few months by cheque has its later months covered.
            const bool cheque = (m.check && m.check->status == u"wait") || m.covered;
            covered += m.covered ? 1 : 0;
            const bool late = !cheque && m.due < later.toString(Qt::ISODate);
            QCOMPARE(m.status, late ? QStringLiteral("late") : QStringLiteral("wait"));
            QCOMPARE(m.docs.size(), late ? 1 : 0);
            if (late)
                foundEverywhere(demo, m.docs.first().id, r.clientName, r.clientId);
            // Last month's rent stands as it was left: paid, or still late.
            const std::optional<RentalMonth> old = was.value(r.id).month;
            for (const RentalMonth &n : r.months) {
                if (old && n.period == old->period && old->status != u"wait")
                    QCOMPARE(n.status, old->status == u"late" ? QStringLiteral("late") : old->status);
            }
        }
        QVERIFY(running > 30);
        QVERIFY(covered > 0);
        QCOMPARE(lwMoney(page.received), lwMoney(Decimal(0)));
        monthAgrees(demo, later);
        if (QTest::currentTestFailed())
            return;
        // Read again, the books hold the same documents; and a day later they agree.
        const qsizetype held = lwAllDocs(demo.api()).size();
        demo.page();
        QCOMPARE(lwAllDocs(demo.api()).size(), held);
        DemoCalendar::set(lwNoon(later.addDays(1)));
        monthAgrees(demo, later.addDays(1));
    }

    // A lease made in the rental form has its months from the month the form sent;
    // the rentals page counts it in the month only once it has begun.
    void formLeaseStartsInItsMonth_data()
    {
        QTest::addColumn<QString>("startsOn");
        QTest::addColumn<QString>("firstMonth");
        QTest::addColumn<QString>("firstPeriod");
        QTest::addColumn<bool>("inMonth");
        QTest::newRow("from next January") << "2027-01-01" << "2027-01" << "2027-01" << false;
        QTest::newRow("from this month") << "2026-12-01" << "2026-12" << "2026-12" << true;
        QTest::newRow("began in October") << "2026-10-15" << "2026-10" << "2026-10" << true;
        QTest::newRow("no first month: its start") << "2027-02-01" << "" << "2027-02" << false;
    }
    void formLeaseStartsInItsMonth()
    {
        QFETCH(QString, startsOn);
        QFETCH(QString, firstMonth);
        QFETCH(QString, firstPeriod);
        QFETCH(bool, inMonth);
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        LwDemo demo;
        QVERIFY(demo.open());
        const RentalsPage before = demo.page();
        RentalInput in;
        in.clientId = QStringLiteral("cg-95");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4200");
        in.kind = QStringLiteral("apartment");
        in.startsOn = startsOn;
        in.endsOn = QStringLiteral("2028-01-01");
        in.firstMonth = firstMonth;
        const RentalSaved saved = Async::waitFor(demo.api().createRental(in));
        QVERIFY(saved.rental);
        QVERIFY(!saved.rental->months.isEmpty());
        QCOMPARE(saved.rental->months.first().period, firstPeriod);
        QCOMPARE(saved.rental->month.has_value(), inMonth);

        const RentalsPage after = demo.page();
        QVERIFY(std::any_of(after.rentals.cbegin(), after.rentals.cend(),
                            [&](const Rental &r) { return r.id == saved.rental->id; }));
        QCOMPARE(lwMoney(after.expected), lwMoney(before.expected + (inMonth ? Decimal(4200) : Decimal(0))));
        QCOMPARE(lwMoney(after.received), lwMoney(before.received));
    }

    // A lease made in the rental form runs with the calendar as the seeded ones do:
    // each new month due until its pay day and late after it, billed once, and the
    // figures agree on home, the widget, the tenant's page and the rentals page.
    void formLeaseRunsWithTheCalendar_data()
    {
        QTest::addColumn<QDate>("made");
        QTest::addColumn<QString>("startsOn");
        QTest::addColumn<int>("payDay");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("from this month, one and two months on")
            << QDate(2026, 12, 15) << "2026-12-01" << 20 << QStringList{"2027-01-10", "2027-02-25"};
        QTest::newRow("from next month, over its pay day")
            << QDate(2026, 12, 15) << "2027-01-01" << 5 << QStringList{"2027-01-05", "2027-01-06", "2027-03-02"};
        QTest::newRow("began months ago") << QDate(2026, 12, 15) << "2026-10-01" << 1 << QStringList{"2027-01-02"};
        QTest::newRow("31 January to 1 March, paid on the 30th")
            << QDate(2027, 1, 31) << "2027-01-01" << 30 << QStringList{"2027-03-01"};
    }
    void formLeaseRunsWithTheCalendar()
    {
        QFETCH(QDate, made);
        QFETCH(QString, startsOn);
        QFETCH(int, payDay);
        QFETCH(QStringList, days);
        DemoCalendar::set(lwNoon(made));
        LwDemo demo;
        QVERIFY(demo.open());
        RentalInput in;
        in.clientId = QStringLiteral("cg-96");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4300");
        in.kind = QStringLiteral("apartment");
        in.payDay = payDay;
        in.startsOn = startsOn;
        in.endsOn = QStringLiteral("2028-06-01");
        const RentalSaved saved = Async::waitFor(demo.api().createRental(in));
        QVERIFY(saved.rental);
        const QString first = startsOn.left(7);
        formLeaseOnTheDay(demo, saved.rental->id, first, made);
        for (const QString &d : days) {
            if (QTest::currentTestFailed())
                return;
            const QDate day = QDate::fromString(d, Qt::ISODate);
            DemoCalendar::set(lwNoon(day));
            formLeaseOnTheDay(demo, saved.rental->id, first, day);
        }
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
        LwDemo demo;
        QVERIFY(demo.open());
        Rental lease = demo.leaseOf(tenant);
        QVERIFY(!lease.id.isEmpty());
        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"kind\":\"electricity\",\"amount\":\"486.20\",\"share\":\"50\",\"how\":\"now\",\"monthly\":false,"
            "\"month\":\"\",\"title\":\"\",\"periodText\":\"10-11 2026\",\"fileName\":\"\"}")).asObj();
        const LeaseDoc added = Async::waitFor(demo.api().addCharge(lease.id, body));
        QVERIFY(!added.documentId.isEmpty());
        foundEverywhere(demo, added.documentId, lease.clientName, lease.clientId);
        const DocDetail draft = Async::waitFor(demo.api().document(added.documentId));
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
        LwDemo demo;
        QVERIFY(demo.open());
        Rental lease = demo.leaseOf(QStringLiteral("פרחי הגפן"));
        QVERIFY(!lease.id.isEmpty());
        const WalkCredit::MonthIncome before = WalkCredit::monthIncome(demo.api(), lease.clientId);
        const JObj body = *JsonParser::parse(QString(
            u"{\"type\":\"tax_invoice\",\"clientId\":\"" + lease.clientId + u"\",\"currency\":\"ILS\",\"lang\":\"he\","
            u"\"title\":\"תיקון מזגן בחנות\",\"lines\":[{\"description\":\"תיקון מזגן\",\"quantity\":1,"
            u"\"unitPrice\":\"1000\",\"discountPct\":0,\"vatKind\":\"standard\"}]}").toUtf8()).asObj();
        const QString invoiceId = Async::waitFor(demo.api().createDocument(body));
        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const BixolApi::Issued invoice = Async::waitFor(issueDocument(demo.api(), invoiceId, issue));
        QCOMPARE(invoice.doc.status, QStringLiteral("issued"));
        QCOMPARE(lwMoney(invoice.doc.total), QStringLiteral("1180.00"));
        const WalkCredit::MonthIncome issued = WalkCredit::monthIncome(demo.api(), lease.clientId);
        const QString counted = WalkCredit::movedBy(before, issued, invoice.doc.total, invoice.doc.subtotal);
        QVERIFY2(counted.isEmpty(), qPrintable(counted));

        QString note;
        const QString creditId = WalkCredit::cancelWithCredit(*demo.app, demo.api(), invoiceId, &note);
        QVERIFY2(!creditId.isEmpty(), qPrintable(note));
        QVERIFY2(note.endsWith(QStringLiteral(" · המסמך המקורי סומן כמבוטל")), qPrintable(note));
        const DocDetail credit = Async::waitFor(demo.api().document(creditId));
        QCOMPARE(credit.doc.type, QStringLiteral("credit_invoice"));
        QCOMPARE(credit.doc.status, QStringLiteral("issued"));
        QCOMPARE(credit.doc.basedOnId.value_or(QString()), invoiceId);
        QCOMPARE(lwMoney(credit.doc.total), lwMoney(invoice.doc.total));
        QCOMPARE(Async::waitFor(demo.api().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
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
        const auto seen = [](BixolApi &api) {
            Seen s;
            s.listed = lwAllDocs(api).size();
            s.found = Async::waitFor(api.searchDocuments(QStringLiteral("פרחי הגפן"))).size();
            const WalkCredit::MonthIncome m = WalkCredit::monthIncome(api, QStringLiteral("-"));
            s.home = m.home;
            s.widget = m.widget;
            s.report = m.report;
            return s;
        };
        // Signed in with nothing read but the income report, then the others.
        Fixture bare;
        QVERIFY(bare.startDemo());
        BixolApi &api = *bare.api;
        Async::waitFor(api.demoLogin(std::nullopt));
        Async::waitFor(api.selectBusiness(QString::fromLatin1(DemoService::LANDLORD_BUSINESS)));
        const PnlReport firstReport = Async::waitFor(
            api.pnlReport(QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"), QStringLiteral("full"), QString()));
        const Seen first = seen(api);
        QVERIFY(first.report > Decimal(0));
        QCOMPARE(lwMoney(firstReport.sales + firstReport.credits), lwMoney(first.report));
        // The same demo read the other way round: the rentals page first.
        LwDemo demo;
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

    // A receipt made from a late month's open bill, as the document's page follows
    // it, and issued: the bill's open amount goes down by what it received and the
    // month is paid as much (paid once all of it is), on the rentals page and the
    // lease's year strip; the rent it took has its tax invoice, based on the receipt
    // and paid by it, so it is income once; money beyond the bill waits on the
    // receipt for a tax invoice made from it. The receipt and the tax invoice are
    // found everywhere, and every screen agrees after each step, a day or a month
    // later, and once the receipt is cancelled (the month owes again, a credit note
    // takes the tax invoice back).
    void receiptFromABillPaysItsMonth_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<QString>("paid"); // empty: what the bill is open for
        QTest::addColumn<bool>("markPaid"); // the month then marked paid by hand
        QTest::addColumn<int>("laterDays");
        QTest::addColumn<bool>("cancel");
        // Months before this one; an earlier month is first marked not paid by hand,
        // which bills it (a month from before the lease was tracked: its opening debt).
        QTest::addColumn<int>("back");
        QTest::newRow("late rent in full") << "rg-2" << QString() << false << 0 << false << 0;
        QTest::newRow("late rent in part") << "rg-2" << "2000" << false << 0 << false << 0;
        QTest::newRow("the rest of half-paid rent") << "rg-5" << QString() << false << 0 << false << 0;
        QTest::newRow("more than the bill, the rest invoiced from the receipt") << "rg-2" << "5000" << false << 0 << false << 0;
        QTest::newRow("in full, then marked paid by hand") << "rg-2" << QString() << true << 0 << false << 0;
        QTest::newRow("in part, the rest marked paid by hand") << "rg-2" << "2000" << true << 0 << false << 0;
        QTest::newRow("in full, a day later") << "rg-2" << QString() << false << 1 << false << 0;
        QTest::newRow("in part, into the next month") << "rg-10" << "1000" << false << 20 << false << 0;
        QTest::newRow("in full, then cancelled") << "rg-2" << QString() << false << 0 << true << 0;
        QTest::newRow("in part, then cancelled") << "rg-5" << "1000" << false << 0 << true << 0;
        QTest::newRow("in part, marked paid, then cancelled") << "rg-2" << "2000" << true << 0 << true << 0;
        QTest::newRow("an earlier month not paid, in full") << "rg-1" << QString() << false << 0 << false << 2;
        QTest::newRow("an earlier month not paid, in part, then cancelled") << "rg-1" << "1500" << false << 0 << true << 2;
        QTest::newRow("opening debt in full") << "rg-11" << QString() << false << 0 << false << 6;
        QTest::newRow("opening debt in part, then cancelled") << "rg-11" << "2000" << false << 0 << true << 6;
        QTest::newRow("opening debt beyond the bill, a day later") << "rg-11" << "9000" << false << 1 << false << 6;
        // A lease made in the rental form with a debt from before its first month.
        QTest::newRow("a new lease's opening debt in full") << "form" << QString() << false << 0 << false << 1;
        QTest::newRow("a new lease's opening debt in part, then cancelled") << "form" << "1000" << false << 0 << true << 1;
    }
    void receiptFromABillPaysItsMonth()
    {
        QFETCH(QString, lease);
        QFETCH(QString, paid);
        QFETCH(bool, markPaid);
        QFETCH(int, laterDays);
        QFETCH(bool, cancel);
        QFETCH(int, back);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        LwDemo demo;
        QVERIFY(demo.open());
        const bool debt = lease == u"form";
        if (debt) {
            lease = BillWalk::formLeaseInDebt(demo);
            QVERIFY(!lease.isEmpty());
        }
        BillWalk w{demo, lease, day.addMonths(-back).toString(QStringLiteral("yyyy-MM")), day.toString(Qt::ISODate), {}, debt};
        // What the mark took back today: the month's invoice-receipt (a month from
        // before tracking was paid outside, and has none).
        Decimal credited;
        if (back > 0 && !debt) {
            const RentalMonth unmarked = w.month(w.lease());
            credited = unmarked.before ? Decimal(0) : unmarked.paid;
            Async::waitFor(demo.api().markRentalMonth(lease, w.period, QStringLiteral("open")));
        }
        const Rental x = w.lease();
        QVERIFY(!x.id.isEmpty());
        const RentalMonth was = w.month(x);
        QCOMPARE(was.status, QStringLiteral("late"));
        QCOMPARE(lateAlertOf(demo.page(), lease, w.period, debt), lwMoney(was.amount - was.paid));
        w.bill = w.docOf(x, QStringLiteral("proforma"), QString());
        QVERIFY(!w.bill.isEmpty());
        const DocDetail bill = Async::waitFor(demo.api().document(w.bill));
        const Decimal owed = openAmountOf(bill.doc);
        QCOMPARE(lwMoney(owed), lwMoney(was.amount - was.paid));
        const Decimal money = paid.isEmpty() ? owed : *Decimal::strict(paid);
        const Decimal take = money < owed ? money : owed;
        const Decimal rest = money - take;

        // The receipt, as the bill's page follows it, with the money received today.
        QList<std::pair<QString, Json>> body = followDraft(bill, QStringLiteral("receipt"), demo.app->business()).entries();
        body.append({QStringLiteral("payments"),
                     JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", money}, {"paidDate", w.today}})}).toJson()});
        const QString receiptId = Async::waitFor(demo.api().createDocument(JObj(body)));
        const BixolApi::Issued issued = Async::waitFor(issueDocument(demo.api(), receiptId, obj({{"issueDate", w.today}})));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        QCOMPARE(issued.doc.type, QStringLiteral("receipt"));

        // Another month's rent taken today is this month's income; the tenant's page
        // counts a month from before tracking as income only for what was paid here.
        const Decimal earlier = back > 0 ? take - credited : Decimal(0);
        QHash<QString, Decimal> beyond{{x.clientId, was.before ? take : Decimal(0)}};

        // The bill, the month and its strip, on the page and in the lease's pane; the
        // month's tax invoice, paid by the receipt.
        Decimal kept = was.paid + take;
        QString off = w.standsPaid(w.lease(), kept);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        off = w.standsPaid(Async::waitFor(demo.api().rental(lease)), kept);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        // The month's late alert says what it still owes, and goes once it is paid.
        QCOMPARE(lateAlertOf(demo.page(), lease, w.period, debt), kept < was.amount ? lwMoney(was.amount - kept) : QStringLiteral("none"));
        const QString invoiceId = w.docOf(w.lease(), QStringLiteral("tax_invoice"), w.today);
        QVERIFY(!invoiceId.isEmpty());
        const DocDetail invoice = Async::waitFor(demo.api().document(invoiceId));
        QCOMPARE(invoice.doc.basedOnId.value_or(QString()), receiptId);
        QCOMPARE(lwMoney(invoice.doc.total), lwMoney(take));
        QCOMPARE(lwMoney(openAmountOf(invoice.doc)), lwMoney(Decimal(0)));
        foundEverywhere(demo, receiptId, x.clientName, x.clientId);
        foundEverywhere(demo, invoiceId, x.clientName, x.clientId);
        monthAgrees(demo, day, earlier, beyond);
        if (QTest::currentTestFailed())
            return;

        // What the bill did not take waits on the receipt for its tax invoice: income
        // of this month beyond its rent, the tenant's and no lease month's.
        const DocDetail receipt = Async::waitFor(demo.api().document(receiptId));
        QCOMPARE(canInvoiceReceipt(receipt.doc, std::nullopt), rest.signum() > 0);
        Decimal otherMonths = earlier + rest;
        beyond[x.clientId] += rest;
        if (rest.signum() > 0) {
            w.restInvoiced(receipt, rest, x);
            if (QTest::currentTestFailed())
                return;
            off = w.standsPaid(w.lease(), kept);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            monthAgrees(demo, day, otherMonths, beyond);
            if (QTest::currentTestFailed())
                return;
        }

        // Marked paid by hand, the month's invoice-receipt is for what the receipt
        // left, and none when it left nothing: the rent is income once.
        if (markPaid) {
            const RentalMonth m = w.month(Async::waitFor(demo.api().markRentalMonth(lease, w.period, QStringLiteral("paid"))));
            QCOMPARE(m.status, QStringLiteral("ok"));
            Decimal receipts;
            for (const RentalDoc &d : m.docs) {
                if (d.type == u"tax_receipt" && d.status == u"issued" && d.date == w.today)
                    receipts += d.amount;
            }
            QCOMPARE(lwMoney(receipts), lwMoney(m.amount - kept));
            kept = m.amount;
            off = w.standsPaid(w.lease(), kept);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            monthAgrees(demo, day, otherMonths, beyond);
            if (QTest::currentTestFailed())
                return;
        }

        // Cancelled, a credit note takes the tax invoice back; a month marked paid
        // stays paid, any other owes again what the receipt paid.
        if (cancel) {
            Async::waitFor(demo.api().cancel(receiptId, QString()));
            QCOMPARE(Async::waitFor(demo.api().document(receiptId)).doc.status, QStringLiteral("cancelled"));
            QCOMPARE(Async::waitFor(demo.api().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
            kept = markPaid ? kept : was.paid;
            off = w.standsPaid(w.lease(), kept);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            const QString creditId = w.docOf(w.lease(), QStringLiteral("credit_invoice"), w.today);
            QVERIFY(!creditId.isEmpty());
            const DocDetail credit = Async::waitFor(demo.api().document(creditId));
            QCOMPARE(credit.doc.basedOnId.value_or(QString()), invoiceId);
            QCOMPARE(lwMoney(credit.doc.total), lwMoney(take));
            foundEverywhere(demo, creditId, x.clientName, x.clientId);
            otherMonths -= back > 0 ? take : Decimal(0);
            beyond[x.clientId] -= was.before ? take : Decimal(0);
            monthAgrees(demo, day, otherMonths, beyond);
            if (QTest::currentTestFailed())
                return;
        }

        // Days on, the month stays as the receipt left it (past its month, its
        // figures are last month's and out of this month's).
        if (laterDays > 0) {
            const QDate later = day.addDays(laterDays);
            DemoCalendar::set(lwNoon(later));
            off = w.standsPaid(w.lease(), kept);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            const bool sameMonth = later.month() == day.month();
            monthAgrees(demo, later, sameMonth ? otherMonths : Decimal(0), beyond);
        }
    }

    // A receipt for two late months' bills of a lease at once, as the tenant's page
    // makes it from the picked rows, pays them in order, each up to what it owes:
    // each month is paid as much, each share has its tax invoice, and every screen
    // agrees (last month's rent taken this month is this month's income).
    void receiptForTwoBillsPaysEachMonth_data()
    {
        QTest::addColumn<QString>("paid"); // empty: both bills in full
        QTest::newRow("both in full") << QString();
        QTest::newRow("the first in full, the second in part") << "6000";
        QTest::newRow("part of the first") << "3000";
    }
    void receiptForTwoBillsPaysEachMonth()
    {
        QFETCH(QString, paid);
        // December's rent late since the demo's day in it, January's since its pay day.
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        LwDemo demo;
        QVERIFY(demo.open());
        demo.page();
        const QDate day(2027, 1, 20);
        DemoCalendar::set(lwNoon(day));
        const QString today = day.toString(Qt::ISODate);
        BillWalk earlier{demo, QStringLiteral("rg-2"), QStringLiteral("2026-12"), today};
        BillWalk now{demo, QStringLiteral("rg-2"), QStringLiteral("2027-01"), today};
        const Rental x = now.lease();
        QList<Doc> picked;
        QList<Decimal> owed, before;
        for (BillWalk *w : {&earlier, &now}) {
            const RentalMonth m = w->month(x);
            QCOMPARE(m.status, QStringLiteral("late"));
            w->bill = w->docOf(x, QStringLiteral("proforma"), QString());
            QVERIFY(!w->bill.isEmpty());
            picked.append(Async::waitFor(demo.api().document(w->bill)).doc);
            owed.append(openAmountOf(picked.last()));
            before.append(m.paid);
        }
        Decimal money = paid.isEmpty() ? owed.at(0) + owed.at(1) : *Decimal::strict(paid);
        JObj body = DocsListActions::receiptBody(picked, QStringLiteral("transfer"), LocalDate(day.year(), day.month(), day.day()));
        QList<std::pair<QString, Json>> entries = body.entries();
        entries.append({QStringLiteral("payments"),
                        JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", money}, {"paidDate", today}})}).toJson()});
        const QString receiptId = Async::waitFor(demo.api().createDocument(JObj(entries)));
        QCOMPARE(Async::waitFor(issueDocument(demo.api(), receiptId, obj({{"issueDate", today}}))).doc.status,
                 QStringLiteral("issued"));
        foundEverywhere(demo, receiptId, x.clientName, x.clientId);

        Decimal lastMonths;
        int k = 0;
        for (BillWalk *w : {&earlier, &now}) {
            const Decimal take = money < owed.at(k) ? money : owed.at(k);
            money -= take;
            const QString off = w->standsPaid(w->lease(), before.at(k) + take);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            const QString invoiceId = w->docOf(w->lease(), QStringLiteral("tax_invoice"), today);
            QCOMPARE(invoiceId.isEmpty(), take.signum() == 0);
            if (!invoiceId.isEmpty()) {
                const DocDetail invoice = Async::waitFor(demo.api().document(invoiceId));
                QCOMPARE(lwMoney(invoice.doc.total), lwMoney(take));
                QCOMPARE(lwMoney(openAmountOf(invoice.doc)), lwMoney(Decimal(0)));
                foundEverywhere(demo, invoiceId, x.clientName, x.clientId);
            }
            lastMonths += w == &earlier ? take : Decimal(0);
            ++k;
        }
        monthAgrees(demo, day, lastMonths);
        if (QTest::currentTestFailed())
            return;
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthAgrees(demo, day.addDays(1), lastMonths);
    }

    // A receipt for a tenant's tax invoice of no lease month (a repair charged to the
    // tenant, a charge billed on its own document), made from the picked rows, alone
    // or after the tenant's late bill: it pays each in order up to what it owes, and
    // makes no tax invoice for the invoice (itself the tax document) while the rent
    // it took gets its own; the invoice's open amount, the tenant's page, the clients
    // list, home and the widget go down by what it paid, a charge's month row is paid
    // as much, and cancelled, the invoice owes again. A plain receipt naming the
    // tenant and no document pays nothing: its money stays on account.
    void receiptPaysATenantsInvoice_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<QString>("what"); // "repair", "charge", "seeded", or "" for no invoice
        QTest::addColumn<bool>("withBill"); // the tenant's late bill picked first
        QTest::addColumn<QString>("paid");  // empty: what the picked rows owe
        QTest::addColumn<bool>("cancel");
        QTest::newRow("a repair in full") << "rg-2" << "repair" << false << QString() << false;
        QTest::newRow("a repair in part") << "rg-2" << "repair" << false << "500" << false;
        QTest::newRow("a repair, then cancelled") << "rg-2" << "repair" << false << QString() << true;
        QTest::newRow("a charge billed at once, in full") << "rg-2" << "charge" << false << QString() << false;
        QTest::newRow("a charge in part, then cancelled") << "rg-2" << "charge" << false << "100" << true;
        QTest::newRow("the lease's own charge draft, issued and paid") << "rg-5" << "seeded" << false << QString() << false;
        QTest::newRow("the late rent and a repair") << "rg-2" << "repair" << true << QString() << false;
        QTest::newRow("the late rent and part of a repair, then cancelled") << "rg-2" << "repair" << true << "5000" << true;
        QTest::newRow("the rest of half-paid rent and the lease's charge") << "rg-5" << "seeded" << true << QString() << true;
        QTest::newRow("a plain receipt naming the tenant") << "rg-2" << "" << false << "1000" << false;
    }
    void receiptPaysATenantsInvoice()
    {
        QFETCH(QString, lease);
        QFETCH(QString, what);
        QFETCH(bool, withBill);
        QFETCH(QString, paid);
        QFETCH(bool, cancel);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        const LocalDate today(day.year(), day.month(), day.day());
        const QString todayText = day.toString(Qt::ISODate);
        LwDemo demo;
        QVERIFY(demo.open());
        BillWalk w{demo, lease, day.toString(QStringLiteral("yyyy-MM")), todayText};
        const Rental x = w.lease();
        QVERIFY(!x.id.isEmpty());
        const JObj issueOn = obj({{"issueDate", todayText}});

        // The invoice, issued.
        const QString invoiceId = lwTenantInvoice(demo, x, what);
        QCOMPARE(invoiceId.isEmpty(), what.isEmpty());
        std::optional<Doc> invoice;
        if (!invoiceId.isEmpty()) {
            foundEverywhere(demo, invoiceId, x.clientName, x.clientId);
            QCOMPARE(Async::waitFor(issueDocument(demo.api(), invoiceId, issueOn)).doc.status, QStringLiteral("issued"));
            invoice = Async::waitFor(demo.api().document(invoiceId)).doc;
        }

        QList<Doc> picked;
        Decimal billOwed;
        if (withBill) {
            w.bill = w.docOf(x, QStringLiteral("proforma"), QString());
            QVERIFY(!w.bill.isEmpty());
            picked.append(Async::waitFor(demo.api().document(w.bill)).doc);
            billOwed = openAmountOf(picked.last());
        }
        if (invoice)
            picked.append(*invoice);
        const Decimal invoiceOwed = invoice ? openAmountOf(*invoice) : Decimal(0);
        const Decimal money = paid.isEmpty() ? billOwed + invoiceOwed : *Decimal::strict(paid);
        const Decimal forRent = money < billOwed ? money : billOwed;
        const Decimal forInvoice = money - forRent < invoiceOwed ? money - forRent : invoiceOwed;
        const TenantFigures before = TenantFigures::of(demo, x.clientId, today);
        QVERIFY(before.listed.signum() >= 0);

        // The receipt, from the picked rows, or one naming only the tenant.
        JObj body = picked.isEmpty()
                        ? obj({{"type", "receipt"}, {"clientId", x.clientId}, {"currency", "ILS"}, {"lang", "he"},
                               {"title", QStringLiteral("תשלום על חשבון")}})
                        : DocsListActions::receiptBody(picked, QStringLiteral("transfer"), today);
        QList<std::pair<QString, Json>> entries;
        for (const auto &e : body.entries()) {
            if (e.first != u"payments")
                entries.append(e);
        }
        entries.append({QStringLiteral("payments"),
                        JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", money}, {"paidDate", todayText}})}).toJson()});
        const QString receiptId = Async::waitFor(demo.api().createDocument(JObj(entries)));
        QCOMPARE(Async::waitFor(issueDocument(demo.api(), receiptId, issueOn)).doc.status, QStringLiteral("issued"));
        foundEverywhere(demo, receiptId, x.clientName, x.clientId);

        const auto stands = [&](const Decimal &rent, const Decimal &taken) {
            QString off = TenantFigures::of(demo, x.clientId, today).movedFrom(before, rent + taken, rent);
            if (invoice) {
                const Decimal open = openAmountOf(Async::waitFor(demo.api().document(invoiceId)).doc);
                if (lwMoney(open) != lwMoney(invoiceOwed - taken))
                    off += QStringLiteral("the invoice is open for ") + lwMoney(open) + u' ';
            }
            if (what == u"charge" || what == u"seeded") {
                // The charge's row in its month is paid as its own document is.
                Decimal rowPaid(-1);
                for (const RentalMonth &m : Async::waitFor(demo.api().rental(x.id)).months) {
                    for (const RentalChargeMonth &c : m.charges) {
                        if (c.doc && c.doc->id == invoiceId)
                            rowPaid = c.paid;
                    }
                }
                if (lwMoney(rowPaid) != lwMoney(taken))
                    off += QStringLiteral("the charge's row is paid ") + lwMoney(rowPaid);
            }
            return off;
        };
        QString off = stands(forRent, forInvoice);
        QVERIFY2(off.isEmpty(), qPrintable(off));

        // Only the rent it took was given a tax invoice; the rest of its money waits on
        // the receipt for a tax invoice made from it (a plain receipt's, all of it).
        int madeFrom = 0;
        for (const Doc &d : Async::waitFor(demo.api().documents(x.clientId)).items)
            madeFrom += d.type == u"tax_invoice" && d.basedOnId.value_or(QString()) == receiptId ? 1 : 0;
        QCOMPARE(madeFrom, forRent.signum() > 0 ? 1 : 0);
        const DocDetail receipt = Async::waitFor(demo.api().document(receiptId));
        QCOMPARE(lwMoney(receipt.doc.uninvoiced.value_or(Decimal(0))), lwMoney(money - forRent - forInvoice));
        if (picked.isEmpty())
            w.restInvoiced(receipt, money, x);
        if (invoice && forInvoice == invoiceOwed) {
            // Nothing of the tenant's is open beyond the rent: the screens agree as ever,
            // the invoice's income this month's beyond the rent.
            monthAgrees(demo, day, invoice->total, {{x.clientId, invoice->total}});
            if (QTest::currentTestFailed())
                return;
        }

        if (cancel) {
            Async::waitFor(demo.api().cancel(receiptId, QString()));
            QCOMPARE(Async::waitFor(demo.api().document(receiptId)).doc.status, QStringLiteral("cancelled"));
            QCOMPARE(Async::waitFor(demo.api().document(invoiceId)).doc.status, QStringLiteral("issued"));
            off = stands(Decimal(0), Decimal(0));
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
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
        LwDemo demo;
        QVERIFY(demo.open());
        const QList<Client> clients = Async::waitFor(demo.api().clientsAll());
        QVERIFY(clients.size() > 30);
        const QString wrong = WalkClients::ownDocuments(demo.api(), clients);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlord)
#include "tst_demowalk_landlord.moc"
