// The demo landlord "נכסי גפן"'s receipts made from the rows picked on a tenant's
// page: one for two late months' bills pays each in order, each share with its tax
// invoice; one for a tenant's tax invoice of no lease month pays it and makes no
// tax invoice for it, while the rent it took gets its own; a plain receipt pays
// nothing. Every screen agrees.

#include "desktop/app/WalkLandlordBill.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"

using namespace AppTest;
using namespace LandlordWalk;

class TestDemoWalkLandlordPicked : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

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
        CaseDemo demo;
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
            picked.append(Async::waitFor(demo.api().client<DocsApi>().document(w->bill)).doc);
            owed.append(openAmountOf(picked.last()));
            before.append(m.paid);
        }
        Decimal money = paid.isEmpty() ? owed.at(0) + owed.at(1) : *Decimal::strict(paid);
        JObj body = DocsListActions::receiptBody(picked, QStringLiteral("transfer"), LocalDate(day.year(), day.month(), day.day()));
        QList<std::pair<QString, Json>> entries = body.entries();
        entries.append({QStringLiteral("payments"),
                        JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", money}, {"paidDate", today}})}).toJson()});
        const QString receiptId = Async::waitFor(demo.api().client<DocsApi>().createDocument(JObj(entries)));
        QCOMPARE(Async::waitFor(issueDocument(demo.api().client<DocsApi>(), receiptId, obj({{"issueDate", today}}))).doc.status,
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
                const DocDetail invoice = Async::waitFor(demo.api().client<DocsApi>().document(invoiceId));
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
        CaseDemo demo;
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
            QCOMPARE(Async::waitFor(issueDocument(demo.api().client<DocsApi>(), invoiceId, issueOn)).doc.status, QStringLiteral("issued"));
            invoice = Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc;
        }

        QList<Doc> picked;
        Decimal billOwed;
        if (withBill) {
            w.bill = w.docOf(x, QStringLiteral("proforma"), QString());
            QVERIFY(!w.bill.isEmpty());
            picked.append(Async::waitFor(demo.api().client<DocsApi>().document(w.bill)).doc);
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
        const QString receiptId = Async::waitFor(demo.api().client<DocsApi>().createDocument(JObj(entries)));
        QCOMPARE(Async::waitFor(issueDocument(demo.api().client<DocsApi>(), receiptId, issueOn)).doc.status, QStringLiteral("issued"));
        foundEverywhere(demo, receiptId, x.clientName, x.clientId);

        const auto stands = [&](const Decimal &rent, const Decimal &taken) {
            QString off = TenantFigures::of(demo, x.clientId, today).movedFrom(before, rent + taken, rent);
            if (invoice) {
                const Decimal open = openAmountOf(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc);
                if (lwMoney(open) != lwMoney(invoiceOwed - taken))
                    off += QStringLiteral("the invoice is open for ") + lwMoney(open) + u' ';
            }
            if (what == u"charge" || what == u"seeded") {
                // The charge's row in its month is paid as its own document is.
                Decimal rowPaid(-1);
                for (const RentalMonth &m : Async::waitFor(demo.api().client<RentalsApi>().rental(x.id)).months) {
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
        for (const Doc &d : Async::waitFor(demo.api().client<DocsApi>().documents(x.clientId)).items)
            madeFrom += d.type == u"tax_invoice" && d.rare().basedOnId.value_or(QString()) == receiptId ? 1 : 0;
        QCOMPARE(madeFrom, forRent.signum() > 0 ? 1 : 0);
        const DocDetail receipt = Async::waitFor(demo.api().client<DocsApi>().document(receiptId));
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
            Async::waitFor(demo.api().client<DocsApi>().cancel(receiptId, QString()));
            QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(receiptId)).doc.status, QStringLiteral("cancelled"));
            QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc.status, QStringLiteral("issued"));
            off = stands(Decimal(0), Decimal(0));
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlordPicked)
#include "tst_demowalk_landlordpicked.moc"
