// The demo landlord "נכסי גפן"'s cheques walked as a new user meets them: the
// receipts the leases' cheques were given, and the receipt of cheques added to a
// lease, are documents of the business, found and opened everywhere, numbered in
// its receipt series once issued; a cheque deposited leaves its month's document,
// the month waiting on it while it is a draft, and once it is issued the figures
// agree again; a cheque for a few months pays each of them, and one back from the
// bank leaves them owed; a shop's cheques carry its months' tax invoices, each
// rent counted once, and a deposited one back from the bank has its invoice
// credited and its months owed again; a lease left with its last cheque asks for
// the next ones in the alerts centre until they are given.

#include "desktop/app/tst_demowalk_landlord_books.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"

using namespace AppTest;
using namespace LandlordWalk;

class TestDemoWalkLandlordCheques : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

    // The lease paid by cheques whose last cheque is all it has left is told among
    // the alerts centre's cheque rows, asking for the next cheques, and opens on the
    // lease's cheques; given more cheques in its pane, the row goes.
    void lastChequeAsksForTheNextOnes()
    {
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        CaseDemo demo;
        QVERIFY(demo.open());
        const Rental lease = demo.leaseOf(QStringLiteral("אדריכלות מור"), true);
        QVERIFY(!lease.id.isEmpty());
        const auto lastRows = [&] {
            QList<AlertRow> found;
            for (const AlertRow &r : demo.alertRows()) {
                if (r.title.startsWith(QStringLiteral("נשאר צ׳ק אחד מ")))
                    found.append(r);
            }
            return found;
        };
        const QList<AlertRow> told = lastRows();
        QCOMPARE(told.size(), 1);
        const AlertRow &row = told.first();
        QCOMPARE(row.title, QStringLiteral("נשאר צ׳ק אחד מאדריכלות מור"));
        QCOMPARE(row.sub, lease.address + u", " + lease.unitName + QStringLiteral(" · מבקשים את הצ׳קים הבאים"));
        QCOMPARE(row.source, AlertRow::Source::rentCheck);
        QCOMPARE(row.go, AlertRow::Go::rental);
        QCOMPARE(row.id, lease.id);
        QCOMPARE(row.section, QStringLiteral("checks"));

        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"bank\":\"12\",\"branch\":\"771\",\"account\":\"262961\",\"firstNumber\":\"6101\","
            "\"firstDate\":\"2027-01-10\",\"count\":6,\"amount\":\"10400\"}")).asObj();
        const LeaseDoc added = Async::waitFor(demo.api().client<RentalsApi>().addChecks(lease.id, body));
        QVERIFY(!added.documentId.isEmpty());
        QVERIFY(lastRows().isEmpty());
    }

    // The receipt each lease's cheques were given is a document of the business:
    // listed, searched, on the tenant's page, opened with one payment per cheque,
    // made once; issued ones carry their number, and the one still a draft takes the
    // next number of the series when issued, as a returned cheque's minus receipt
    // takes the one after.
    void leaseChequeReceiptsAreDocuments()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const RentalsPage page = demo.page();
        struct Held
        {
            Rental lease;
            RentalDoc ref;
            int cheques = 0;
        };
        QHash<QString, Held> receipts;
        qint64 lastReceipt = 0;
        for (const Rental &r : page.rentals) {
            for (const RentalCheck &k : r.checks) {
                if (!k.receiptDoc)
                    continue;
                Held &h = receipts[k.receiptDoc->id];
                h.lease = r;
                h.ref = *k.receiptDoc;
                ++h.cheques;
                if (k.receiptDoc->status == u"issued")
                    lastReceipt = std::max(lastReceipt, k.receiptDoc->number.toLongLong());
            }
        }
        QVERIFY(receipts.size() >= 5);
        QString draftId;
        const QList<Doc> all = lwAllDocs(demo.api());
        for (auto it = receipts.cbegin(); it != receipts.cend(); ++it) {
            foundEverywhere(demo, it.key(), it->lease.clientName, it->lease.clientId);
            QCOMPARE(std::count_if(all.cbegin(), all.cend(), [&](const Doc &d) { return d.id == it.key(); }), 1);
            const DocDetail shown = Async::waitFor(demo.api().client<DocsApi>().document(it.key()));
            QCOMPARE(shown.doc.type, QStringLiteral("receipt"));
            QCOMPARE(shown.doc.status, it->ref.status);
            QCOMPARE(shown.doc.clientId.value_or(QString()), it->lease.clientId);
            QCOMPARE(int(shown.payments.size()), it->cheques);
            QCOMPARE(lwMoney(shown.doc.paidTotal), lwMoney(it->ref.amount));
            if (it->ref.status == u"issued")
                QCOMPARE(QString::number(shown.doc.number.value_or(0)), it->ref.number);
            else
                draftId = it.key();
        }
        QVERIFY(!draftId.isEmpty());
        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const DocsApi::Issued issued = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), draftId, issue));
        QCOMPARE(issued.doc.number.value_or(0), lastReceipt + 1);
        foundEverywhere(demo, draftId, receipts.value(draftId).lease.clientName, receipts.value(draftId).lease.clientId);
        receiptShownIssued(demo, draftId, lastReceipt + 1);

        // A waiting cheque of an issued receipt returned by the bank: its minus
        // receipt, once the code is given, is the business's next receipt, taking
        // the cheque's amount back.
        Rental lease;
        RentalCheck cheque;
        for (const Rental &r : page.rentals) {
            for (const RentalCheck &k : r.checks) {
                if (lease.id.isEmpty() && k.status == u"wait" && k.receiptDoc && k.receiptDoc->status == u"issued") {
                    lease = r;
                    cheque = k;
                }
            }
        }
        QVERIFY(!lease.id.isEmpty());
        Async::waitFor(demo.api().client<RentalsApi>().returnCheck(cheque.id));
        bool asked = false;
        try {
            Async::waitFor(demo.api().client<RentalsApi>().minusCheck(cheque.id, QStringLiteral("אין כיסוי"), false));
        } catch (const ApiException &e) {
            asked = e.code == u"mfa_required";
        }
        QVERIFY(asked);
        const CheckMinus minus = Async::waitFor(demo.api().client<RentalsApi>().minusCheck(cheque.id, QStringLiteral("אין כיסוי"), false));
        QVERIFY(minus.document);
        const QString minusId = minus.document->id;
        QCOMPARE(minus.document->number.value_or(0), lastReceipt + 2);
        foundEverywhere(demo, minusId, lease.clientName, lease.clientId);
        const DocDetail shown = Async::waitFor(demo.api().client<DocsApi>().document(minusId));
        QCOMPARE(shown.doc.type, QStringLiteral("receipt"));
        QCOMPARE(shown.doc.status, QStringLiteral("issued"));
        QCOMPARE(lwMoney(shown.doc.paidTotal), lwMoney(-cheque.amount));
    }

    // Cheques added to a lease leave their receipt as the business's draft: in the
    // documents list, the search and the tenant's page, opened with its cheques and
    // previewed; issued, it takes the next number of the receipts the leases' cheques
    // were given, and its page and PDF open.
    void chequesReceiptIsADocument()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const RentalsPage page = demo.page();
        Rental lease;
        qint64 lastReceipt = 0;
        for (const Rental &r : page.rentals) {
            if (r.clientName == u"מיכל אדלר")
                lease = r;
            for (const RentalCheck &k : r.checks) {
                if (k.receiptDoc && k.receiptDoc->status == u"issued")
                    lastReceipt = std::max(lastReceipt, k.receiptDoc->number.toLongLong());
            }
        }
        QVERIFY(!lease.id.isEmpty());
        QVERIFY(lastReceipt > 0);

        const JObj body = *JsonParser::parse(QByteArrayLiteral(
            "{\"bank\":\"10\",\"branch\":\"802\",\"account\":\"4471920\",\"firstNumber\":\"8001\","
            "\"firstDate\":\"2027-01-10\",\"count\":3,\"amount\":\"5100\"}")).asObj();
        const LeaseDoc added = Async::waitFor(demo.api().client<RentalsApi>().addChecks(lease.id, body));
        const QString id = added.documentId;
        QVERIFY(!id.isEmpty());

        const DocPage list = Async::waitFor(demo.api().client<DocsApi>().documents(std::nullopt));
        QVERIFY(lwHasDoc(list.items, id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().searchDocuments(lease.clientName)), id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().documents(lease.clientId)).items, id));

        const DocDetail draft = Async::waitFor(demo.api().client<DocsApi>().document(id));
        QCOMPARE(draft.doc.type, QStringLiteral("receipt"));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.clientId.value_or(QString()), lease.clientId);
        QCOMPARE(int(draft.payments.size()), 3);
        QCOMPARE(lwMoney(draft.doc.paidTotal), QStringLiteral("15300.00"));
        for (const Payment &p : draft.payments)
            QCOMPARE(p.methodKey, QStringLiteral("cheque"));
        QVERIFY(Async::waitFor(demo.api().client<DocsApi>().previewPdf(id, std::nullopt)).bytes.startsWith("%PDF"));

        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const DocsApi::Issued issued = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), id, issue));
        QCOMPARE(issued.doc.number.value_or(0), lastReceipt + 1);
        const DocDetail shown = Async::waitFor(demo.api().client<DocsApi>().document(id));
        QCOMPARE(shown.doc.status, QStringLiteral("issued"));
        QVERIFY(Async::waitFor(demo.api().client<DocsApi>().documentPdf(shown.doc, false)).bytes.startsWith("%PDF"));
        const DocPage after = Async::waitFor(demo.api().client<DocsApi>().documents(lease.clientId));
        QVERIFY(std::any_of(after.items.cbegin(), after.items.cend(),
                            [&](const Doc &d) { return d.id == id && d.status == u"issued"; }));
        receiptShownIssued(demo, id, lastReceipt + 1);
        // The receipt takes cheques for rent its months' invoices bill: home and the
        // widget count it nothing again, and agree with the rentals page.
        monthAgrees(demo, day);
    }

    // This month's cheque deposited from a lease is no longer told as due to deposit
    // and leaves the month's document as a draft, found in the lists, the search and the tenant's page and opened; once
    // issued, the month's figures agree again on every screen.
    void depositedChequeKeepsTheBooks()
    {
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        Rental lease;
        for (const Rental &r : demo.page().rentals) {
            if (lease.id.isEmpty() && r.month && r.month->check && r.month->check->status == u"wait")
                lease = r;
        }
        QVERIFY(!lease.id.isEmpty());
        // The alerts centre tells the cheque as due to deposit until it is deposited.
        const auto toDeposit = [&]() -> QString {
            for (const RentalAlert &a : demo.page().alerts) {
                if (a.kind == u"check" && a.checkId == lease.month->check->id)
                    return a.rentalId + u' ' + a.number + u' ' + lwMoney(a.amount);
            }
            return QStringLiteral("none");
        };
        QCOMPARE(toDeposit(), QString(lease.id + u' ' + lease.month->check->number + u' ' + lwMoney(lease.month->check->amount)));
        const LeaseDoc deposited = Async::waitFor(demo.api().client<RentalsApi>().depositCheck(lease.month->check->id));
        QCOMPARE(toDeposit(), QStringLiteral("none"));
        const QString id = deposited.documentId;
        QVERIFY(!id.isEmpty());
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().documents(std::nullopt)).items, id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().searchDocuments(lease.clientName)), id));
        QVERIFY(lwHasDoc(Async::waitFor(demo.api().client<DocsApi>().documents(lease.clientId)).items, id));
        const DocDetail draft = Async::waitFor(demo.api().client<DocsApi>().document(id));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        QCOMPARE(draft.doc.type, lease.type);
        QVERIFY(Async::waitFor(demo.api().client<DocsApi>().previewPdf(id, std::nullopt)).bytes.startsWith("%PDF"));

        // While its document is a draft the rent is no income: the month waits on it,
        // unpaid and not late, on the rentals page and the lease's pane, and every
        // screen agrees; a day later too.
        const auto monthIs = [&](const QString &status, const Decimal &paid) {
            const Rental pane = Async::waitFor(demo.api().client<RentalsApi>().rental(lease.id));
            for (const Rental &r : demo.page().rentals) {
                if (r.id != lease.id)
                    continue;
                for (const Rental *x : {&r, &pane}) {
                    QVERIFY(x->month);
                    QCOMPARE(x->month->status, status);
                    QCOMPARE(lwMoney(x->month->paid), lwMoney(paid));
                }
            }
        };
        monthIs(QStringLiteral("wait"), Decimal(0));
        if (QTest::currentTestFailed())
            return;
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        DemoCalendar::set(lwNoon(day.addDays(1)));
        monthIs(QStringLiteral("wait"), Decimal(0));
        monthAgrees(demo, day.addDays(1));
        if (QTest::currentTestFailed())
            return;

        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-16\"}")).asObj();
        const DocsApi::Issued issued = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), id, issue));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        QVERIFY(Async::waitFor(demo.api().client<DocsApi>().documentPdf(issued.doc, false)).bytes.startsWith("%PDF"));
        // Issued, the month is paid by it.
        monthIs(QStringLiteral("ok"), lease.month->amount);
        if (QTest::currentTestFailed())
            return;
        monthAgrees(demo, day.addDays(1));
    }

    // A deposited cheque whose tax invoice was its months' income, back from the
    // bank: a credit note of the business takes the invoice back (dated today, next
    // in the credit notes' series, based on the invoice, which shows cancelled), the
    // months owe their rent again, late with their bills open, and every screen
    // agrees; paid again by hand, each month has a new invoice-receipt and the
    // screens agree once more.
    void returnedDepositedChequeIsCredited_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::newRow("an office, monthly") << "אדריכלות מור";
        QTest::newRow("a shop every two months") << "מספרת הרצל";
    }
    void returnedDepositedChequeIsCredited()
    {
        QFETCH(QString, tenant);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const auto leaseOf = [&] { return demo.leaseOf(tenant, true); };
        const Rental lease = leaseOf();
        QVERIFY(!lease.id.isEmpty());
        std::optional<RentalCheck> cheque;
        for (const RentalCheck &k : lease.checks) {
            if (k.status == u"deposited" && k.doc && k.doc->type == u"tax_invoice" && k.doc->status == u"issued"
                && (!cheque || k.period > cheque->period))
                cheque = k;
        }
        QVERIFY(cheque);
        const QString invoiceId = cheque->doc->id;
        const DocDetail invoice = Async::waitFor(demo.api().client<DocsApi>().document(invoiceId));
        QStringList periods;
        for (const RentalMonth &m : lease.months) {
            if (m.kind != u"debt" && std::any_of(m.docs.cbegin(), m.docs.cend(), [&](const RentalDoc &d) { return d.id == invoiceId; }))
                periods.append(m.period);
        }
        QCOMPARE(int(periods.size()), int(lease.payEvery));
        const qint64 nextCredit = Async::waitFor(demo.api().client<DocsApi>().nextNumber(QStringLiteral("credit_invoice"), std::nullopt)).number;

        Async::waitFor(demo.api().client<RentalsApi>().returnCheck(cheque->id));
        QList<Doc> credits;
        for (const Doc &d : lwAllDocs(demo.api())) {
            if (d.type == u"credit_invoice" && d.rare().basedOnId.value_or(QString()) == invoiceId)
                credits.append(d);
        }
        QCOMPARE(int(credits.size()), 1);
        const DocDetail credit = Async::waitFor(demo.api().client<DocsApi>().document(credits.first().id));
        QCOMPARE(credit.doc.status, QStringLiteral("issued"));
        QCOMPARE(credit.doc.issueDate.value_or(QString()), day.toString(Qt::ISODate));
        QCOMPARE(credit.doc.number.value_or(0), nextCredit);
        QCOMPARE(lwMoney(credit.doc.total), lwMoney(invoice.doc.total));
        QCOMPARE(credit.doc.clientId.value_or(QString()), lease.clientId);
        QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
        foundEverywhere(demo, credit.doc.id, lease.clientName, lease.clientId);
        if (QTest::currentTestFailed())
            return;

        // The months owe again: unpaid and late, their bills open for the rent.
        const auto monthsOwe = [&](const Rental &r) {
            for (const QString &p : periods) {
                const auto m = std::find_if(r.months.cbegin(), r.months.cend(),
                                            [&](const RentalMonth &o) { return o.period == p && o.kind != u"debt"; });
                QVERIFY2(m != r.months.cend(), qPrintable(p));
                QVERIFY2(m->status == u"late", qPrintable(p + u' ' + m->status));
                QCOMPARE(lwMoney(m->paid), lwMoney(Decimal(0)));
                Decimal billed;
                for (const RentalDoc &d : m->docs) {
                    if (d.type == u"proforma" && d.status == u"issued")
                        billed += openAmountOf(Async::waitFor(demo.api().client<DocsApi>().document(d.id)).doc);
                }
                QCOMPARE(lwMoney(billed), lwMoney(m->amount));
            }
        };
        monthsOwe(leaseOf());
        if (QTest::currentTestFailed())
            return;
        monthsOwe(Async::waitFor(demo.api().client<RentalsApi>().rental(lease.id)));
        if (QTest::currentTestFailed())
            return;
        monthAgrees(demo, day, Decimal(0) - invoice.doc.total);
        if (QTest::currentTestFailed())
            return;

        // Paid again, by hand: each month's new invoice-receipt, issued today, is
        // found everywhere and the month is paid by it alone.
        Decimal repaid;
        for (const QString &p : periods) {
            const Rental after = Async::waitFor(demo.api().client<RentalsApi>().markRentalMonth(lease.id, p, QStringLiteral("paid")));
            const auto m = std::find_if(after.months.cbegin(), after.months.cend(),
                                        [&](const RentalMonth &o) { return o.period == p && o.kind != u"debt"; });
            QVERIFY(m != after.months.cend());
            QCOMPARE(m->status, QStringLiteral("ok"));
            QCOMPARE(lwMoney(m->paid), lwMoney(m->amount));
            const auto receipt = std::find_if(m->docs.cbegin(), m->docs.cend(), [&](const RentalDoc &d) {
                return d.type == u"tax_receipt" && d.status == u"issued" && d.date == day.toString(Qt::ISODate);
            });
            QVERIFY2(receipt != m->docs.cend(), qPrintable(p));
            QCOMPARE(lwMoney(receipt->amount), lwMoney(m->amount));
            foundEverywhere(demo, receipt->id, lease.clientName, lease.clientId);
            if (QTest::currentTestFailed())
                return;
            repaid += m->amount;
        }
        QCOMPARE(lwMoney(repaid), lwMoney(invoice.doc.total));
        monthAgrees(demo, day, repaid - invoice.doc.total);
    }

    // A lease paid every few months by cheque: the cheque of its paying month, once
    // deposited and its tax invoice issued, pays the months after it too. Moved into
    // a covered month, before and after its pay day, the month is paid with the
    // cheque's invoice as its document and no bill, not late and not expected; and
    // the rentals page, home, the widget and the tenant's page agree. Until the
    // cheque is deposited, the covered month waits on it however late in the month.
    void chequeForMonthsPaysThemAll_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QDate>("depositOn");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("an office every two months, deposited in its month")
            << "הנדסת כרמל" << QDate(2026, 12, 15) << QStringList{"2027-01-03", "2027-01-20"};
        QTest::newRow("a shop every two months, deposited in its month")
            << "מספרת הרצל" << QDate(2026, 12, 15) << QStringList{"2027-01-01", "2027-01-20"};
        QTest::newRow("a shop every two months, deposited in the month it covers")
            << "מספרת הרצל" << QDate(2027, 1, 20) << QStringList{"2027-01-21", "2027-01-31"};
        QTest::newRow("an office every two months, deposited after the covered pay day")
            << "הנדסת כרמל" << QDate(2027, 1, 25) << QStringList{"2027-01-26"};
        QTest::newRow("a flat every three months, into both months it covers")
            << "תמר שושן" << QDate(2026, 12, 15) << QStringList{"2027-01-20", "2027-02-20"};
    }
    void chequeForMonthsPaysThemAll()
    {
        QFETCH(QString, tenant);
        QFETCH(QDate, depositOn);
        QFETCH(QStringList, days);
        const QDate start(2026, 12, 15);
        DemoCalendar::set(lwNoon(start));
        CaseDemo demo;
        QVERIFY(demo.open());
        const auto leaseOf = [&] {
            for (const Rental &r : demo.page().rentals) {
                if (r.clientName == tenant && r.payMethod == u"checks" && r.payEvery > 1)
                    return r;
            }
            return Rental();
        };
        const auto monthOf = [](const Rental &r, const QString &period) {
            for (const RentalMonth &m : r.months) {
                if (m.period == period && m.kind != u"debt")
                    return std::optional<RentalMonth>(m);
            }
            return std::optional<RentalMonth>();
        };
        const Rental lease = leaseOf();
        QVERIFY(!lease.id.isEmpty());
        QVERIFY(lease.month && lease.month->check && lease.month->check->status == u"wait");
        const QString chequeId = lease.month->check->id;
        const QString paying = lease.month->period;
        const Decimal rent = lease.month->amount;
        const Decimal amount = lease.month->check->amount;
        QCOMPARE(lwMoney(amount), lwMoney(rent * Decimal(lease.payEvery)));
        const QDate from = QDate::fromString(paying + u"-01", Qt::ISODate);

        // Waiting for the deposit, every month the cheque pays waits on it.
        if (depositOn != start) {
            DemoCalendar::set(lwNoon(depositOn));
            const Rental waiting = leaseOf();
            for (QDate m = from; m <= depositOn; m = m.addMonths(1)) {
                const std::optional<RentalMonth> month = monthOf(waiting, m.toString(QStringLiteral("yyyy-MM")));
                QVERIFY(month);
                QCOMPARE(month->status, QStringLiteral("wait"));
                QVERIFY(month->docs.isEmpty());
                QCOMPARE(month->covered, m != from);
            }
            monthAgrees(demo, depositOn);
            if (QTest::currentTestFailed())
                return;
        }

        const LeaseDoc deposited = Async::waitFor(demo.api().client<RentalsApi>().depositCheck(chequeId));
        QVERIFY(!deposited.documentId.isEmpty());
        // Its document still a draft, every month the cheque pays that the lease has
        // reached waits on it, unpaid, and the screens count none of it.
        {
            const Rental waiting = leaseOf();
            for (QDate m = from; m <= depositOn; m = m.addMonths(1)) {
                const std::optional<RentalMonth> month = monthOf(waiting, m.toString(QStringLiteral("yyyy-MM")));
                QVERIFY(month);
                QVERIFY2(month->status == u"wait", qPrintable(month->period + u' ' + month->status));
                QCOMPARE(lwMoney(month->paid), lwMoney(Decimal(0)));
            }
            monthAgrees(demo, depositOn);
            if (QTest::currentTestFailed())
                return;
        }
        const JObj issue =
            *JsonParser::parse(QByteArray("{\"issueDate\":\"" + depositOn.toString(Qt::ISODate).toLatin1() + "\"}")).asObj();
        const DocsApi::Issued issued = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), deposited.documentId, issue));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        QCOMPARE(lwMoney(issued.doc.total), lwMoney(amount));
        foundEverywhere(demo, deposited.documentId, lease.clientName, lease.clientId);

        // The figures on a day: the months the cheque pays that the lease has reached
        // are paid by its invoice; home counts the invoice in the month it was issued,
        // the rentals page only the paying month's rent, and the tenant's page all of
        // it, the months not reached yet paid ahead.
        const auto agreeOn = [&](const QDate &day) {
            const Rental r = leaseOf();
            Decimal reached;
            for (int n = 0; n < int(lease.payEvery); ++n) {
                const QDate at = from.addMonths(n);
                if (at > day)
                    continue;
                const QString period = at.toString(QStringLiteral("yyyy-MM"));
                const std::optional<RentalMonth> m = monthOf(r, period);
                QVERIFY2(m, qPrintable(period));
                QVERIFY2(m->status == u"ok", qPrintable(period + u' ' + m->status));
                QCOMPARE(lwMoney(m->paid), lwMoney(m->amount));
                QCOMPARE(m->covered, n > 0);
                QVERIFY2(std::any_of(m->docs.cbegin(), m->docs.cend(),
                                     [&](const RentalDoc &d) { return d.id == deposited.documentId && d.status == u"issued"; }),
                         qPrintable(period));
                QVERIFY2(std::none_of(m->docs.cbegin(), m->docs.cend(),
                                      [](const RentalDoc &d) { return d.type == u"proforma" && d.status == u"issued"; }),
                         qPrintable(period));
                reached += m->paid;
                // The year's strip shows the month in the payment of the cheque's month.
                const auto cell = std::find_if(r.year.cbegin(), r.year.cend(), [&](const auto &c) { return c.first == period; });
                QVERIFY2(cell != r.year.cend(), qPrintable(period));
                QCOMPARE(r.yearPay.value(cell - r.year.cbegin()), paying);
                QCOMPARE(cell->second, QStringLiteral("ok"));
            }
            const bool issuedThisMonth = depositOn.year() == day.year() && depositOn.month() == day.month();
            const bool payingMonth = paying == day.toString(QStringLiteral("yyyy-MM"));
            const Decimal other = issuedThisMonth ? amount - (payingMonth ? rent : Decimal(0)) : Decimal(0);
            monthAgrees(demo, day, other, {{lease.clientId, amount - reached}});
        };
        agreeOn(depositOn);
        for (const QString &d : days) {
            if (QTest::currentTestFailed())
                return;
            const QDate day = QDate::fromString(d, Qt::ISODate);
            DemoCalendar::set(lwNoon(day));
            agreeOn(day);
            if (QTest::currentTestFailed())
                return;
            // The lease's pane reads the month as the rentals page does.
            const Rental pane = Async::waitFor(demo.api().client<RentalsApi>().rental(lease.id));
            QVERIFY(pane.month);
            QCOMPARE(pane.month->status, QStringLiteral("ok"));
            QVERIFY(pane.month->covered);
        }
    }

    // The covering cheque back from the bank before it was deposited: the months it
    // was to pay owe their rent themselves, late after their pay days with their bills
    // open, on every screen; the return taken back, they wait on it again, their bills
    // closed.
    void returnedChequeLeavesItsMonthsOwed()
    {
        const QDate day(2027, 1, 20);
        DemoCalendar::set(lwNoon(QDate(2026, 12, 15)));
        CaseDemo demo;
        QVERIFY(demo.open());
        Rental lease = demo.leaseOf(QStringLiteral("מספרת הרצל"));
        QVERIFY(lease.month && lease.month->check);
        const QString chequeId = lease.month->check->id;
        const QStringList periods{lease.month->period, day.toString(QStringLiteral("yyyy-MM"))};
        DemoCalendar::set(lwNoon(day));
        demo.page();
        const auto monthsAre = [&](const Rental &r, const QString &status) {
            for (const QString &p : periods) {
                const auto m = std::find_if(r.months.cbegin(), r.months.cend(),
                                            [&](const RentalMonth &o) { return o.period == p && o.kind != u"debt"; });
                QVERIFY2(m != r.months.cend(), qPrintable(p));
                QVERIFY2(m->status == status, qPrintable(p + u' ' + m->status));
                QCOMPARE(lwMoney(m->paid), lwMoney(Decimal(0)));
                Decimal billed;
                for (const RentalDoc &d : m->docs) {
                    if (d.type == u"proforma" && d.status == u"issued")
                        billed += openAmountOf(Async::waitFor(demo.api().client<DocsApi>().document(d.id)).doc);
                }
                QCOMPARE(lwMoney(billed), lwMoney(status == u"late" ? m->amount : Decimal(0)));
            }
        };
        const Rental returned = Async::waitFor(demo.api().client<RentalsApi>().returnCheck(chequeId)).rental;
        monthsAre(returned, QStringLiteral("late"));
        if (QTest::currentTestFailed())
            return;
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        const Rental back = Async::waitFor(demo.api().client<RentalsApi>().undoCheck(chequeId));
        monthsAre(back, QStringLiteral("wait"));
        if (QTest::currentTestFailed())
            return;
        monthAgrees(demo, day);
    }

    // A shop paid by cheques: the tax invoice each deposited cheque was given is the
    // income document of the months it pays, without an invoice-receipt beside it;
    // every document the cheques list names opens and is in the lists, the search
    // and the tenant's page; each invoice has its own number of the series; the
    // screens count each shekel once, also after this month's cheque is deposited
    // and its invoice issued.
    void shopChequeInvoicesAreTheBooks_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::newRow("a shop, monthly, this month's cheque waiting") << "פרחי הגפן";
        QTest::newRow("an office every two months") << "הנדסת כרמל";
        QTest::newRow("an office, monthly") << "אדריכלות מור";
        QTest::newRow("a shop every two months") << "מספרת הרצל";
    }
    void shopChequeInvoicesAreTheBooks()
    {
        QFETCH(QString, tenant);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        Rental lease = demo.leaseOf(tenant, true);
        QVERIFY(!lease.id.isEmpty());
        QVERIFY(lease.kind != u"apartment");
        const QList<Doc> all = lwAllDocs(demo.api());
        int invoices = 0;
        for (const RentalCheck &k : lease.checks) {
            for (const std::optional<RentalDoc> &ref : {k.doc, k.receiptDoc, k.minusDoc}) {
                if (ref)
                    foundEverywhere(demo, ref->id, lease.clientName, lease.clientId);
                if (QTest::currentTestFailed())
                    return;
            }
            if (k.status != u"deposited" || !k.doc)
                continue;
            ++invoices;
            const DocDetail shown = Async::waitFor(demo.api().client<DocsApi>().document(k.doc->id));
            QCOMPARE(shown.doc.type, QStringLiteral("tax_invoice"));
            QCOMPARE(shown.doc.status, QStringLiteral("issued"));
            QCOMPARE(lwMoney(shown.doc.total), lwMoney(k.amount));
            QCOMPARE(lwMoney(openAmountOf(shown.doc)), lwMoney(Decimal(0)));
            QCOMPARE(QString::number(shown.doc.number.value_or(0)), k.doc->number);
            QCOMPARE(std::count_if(all.cbegin(), all.cend(),
                                   [&](const Doc &d) { return d.type == shown.doc.type && d.number == shown.doc.number; }),
                     1);
            // The months the cheque pays hold its invoice and no invoice-receipt, and
            // were paid what it was written for.
            Decimal paid;
            int months = 0;
            const QDate from = QDate::fromString(k.period + u"-01", Qt::ISODate);
            for (const RentalMonth &m : lease.months) {
                const QDate at = QDate::fromString(m.period + u"-01", Qt::ISODate);
                if (m.kind == u"debt" || at < from || at >= from.addMonths(int(lease.payEvery)))
                    continue;
                ++months;
                paid += m.paid;
                QVERIFY2(std::any_of(m.docs.cbegin(), m.docs.cend(), [&](const RentalDoc &d) { return d.id == k.doc->id; }),
                         qPrintable(m.period));
                QVERIFY2(std::none_of(m.docs.cbegin(), m.docs.cend(), [](const RentalDoc &d) { return d.type == u"tax_receipt"; }),
                         qPrintable(m.period));
            }
            QCOMPARE(months, int(lease.payEvery));
            QCOMPARE(lwMoney(paid), lwMoney(k.amount));
        }
        QVERIFY(invoices > 0);
        monthAgrees(demo, day);
        if (QTest::currentTestFailed() || lease.payEvery != 1)
            return;

        // This month's cheque deposited: its month is paid by it, its invoice a draft
        // found everywhere, and issued it is the month's income once.
        const auto cheque = std::find_if(lease.checks.cbegin(), lease.checks.cend(), [&](const RentalCheck &k) {
            return k.status == u"wait" && k.period == day.toString(QStringLiteral("yyyy-MM"));
        });
        QVERIFY(cheque != lease.checks.cend());
        const LeaseDoc deposited = Async::waitFor(demo.api().client<RentalsApi>().depositCheck(cheque->id));
        QVERIFY(!deposited.documentId.isEmpty());
        foundEverywhere(demo, deposited.documentId, lease.clientName, lease.clientId);
        const DocDetail draft = Async::waitFor(demo.api().client<DocsApi>().document(deposited.documentId));
        QCOMPARE(draft.doc.type, QStringLiteral("tax_invoice"));
        QCOMPARE(draft.doc.status, QStringLiteral("draft"));
        const JObj issue = *JsonParser::parse(QByteArrayLiteral("{\"issueDate\":\"2026-12-15\"}")).asObj();
        const DocsApi::Issued issued = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), deposited.documentId, issue));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        foundEverywhere(demo, deposited.documentId, lease.clientName, lease.clientId);
        for (const Rental &r : demo.page().rentals) {
            if (r.id == lease.id) {
                QVERIFY(r.month);
                QCOMPARE(r.month->status, QStringLiteral("ok"));
            }
        }
        monthAgrees(demo, day);
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlordCheques)
#include "tst_demowalk_landlordcheques.moc"
