// The demo landlord "נכסי גפן"'s receipts from a month's open bill walked as a new
// user meets them: the receipt pays the bill and the month, its rent income once on
// its tax invoice, money beyond the bill waiting on the receipt for a tax invoice
// of its own; a month paid takes its late alert away; cancelled, or undone from
// its page by a minus receipt or a void, the receipt gives the month its debt back.
// Every screen agrees after each step.

#include "desktop/app/WalkLandlordBill.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocsStore.h"

using namespace AppTest;
using namespace LandlordWalk;

namespace {

// The receipt undone: cancelled, voided from its page, or by a minus receipt as
// its page does it (the check of what would owe again, then the minus receipt
// issued); true once the void went through or the minus receipt gives back all the
// money.
bool undone(CaseDemo &demo, const QString &receiptId, const QString &undo, const Decimal &money)
{
    if (undo == u"cancel") {
        Async::waitFor(demo.api().client<DocsApi>().cancel(receiptId, QString()));
        return true;
    }
    DocsStore &store = AppStores::of(*demo.app).feature<DocsStore>();
    if (undo == u"void") {
        bool voided = false;
        bool ended = false;
        store.voidReceipt(receiptId, QStringLiteral("נרשמה בטעות"), false, [&](std::optional<QString>) { voided = true; },
                          [&] { ended = true; });
        return until([&] { return ended; }) && voided;
    }
    if (!Async::waitFor(store.minusPreview(receiptId)))
        return false;
    std::optional<Doc> minus;
    bool ended = false;
    store.minusReceipt(receiptId, QStringLiteral("הדייר ביקש את הכסף בחזרה"), false, [&](Doc made) { minus = made; },
                       [&] { ended = true; });
    return until([&] { return ended; }) && minus && Decimal() - minus->paidTotal == money;
}

} // namespace

class TestDemoWalkLandlordReceipts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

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
        QTest::addColumn<QString>("undo"); // "cancel"; "minus", "void": from its page; empty: kept
        // Months before this one; an earlier month is first marked not paid by hand,
        // which bills it (a month from before the lease was tracked: its opening debt).
        QTest::addColumn<int>("back");
        QTest::newRow("late rent in full") << "rg-2" << QString() << false << 0 << QString() << 0;
        QTest::newRow("late rent in part") << "rg-2" << "2000" << false << 0 << QString() << 0;
        QTest::newRow("the rest of half-paid rent") << "rg-5" << QString() << false << 0 << QString() << 0;
        QTest::newRow("more than the bill, the rest invoiced from the receipt") << "rg-2" << "5000" << false << 0 << QString() << 0;
        QTest::newRow("in full, then marked paid by hand") << "rg-2" << QString() << true << 0 << QString() << 0;
        QTest::newRow("in part, the rest marked paid by hand") << "rg-2" << "2000" << true << 0 << QString() << 0;
        QTest::newRow("in full, a day later") << "rg-2" << QString() << false << 1 << QString() << 0;
        QTest::newRow("in part, into the next month") << "rg-10" << "1000" << false << 20 << QString() << 0;
        QTest::newRow("in full, then cancelled") << "rg-2" << QString() << false << 0 << "cancel" << 0;
        QTest::newRow("in part, then cancelled") << "rg-5" << "1000" << false << 0 << "cancel" << 0;
        QTest::newRow("in full, then a minus receipt from its page") << "rg-2" << QString() << false << 0 << "minus" << 0;
        QTest::newRow("in part, then a minus receipt from its page") << "rg-5" << "1000" << false << 0 << "minus" << 0;
        QTest::newRow("in part, marked paid, then a minus receipt") << "rg-2" << "2000" << true << 0 << "minus" << 0;
        QTest::newRow("in full, then voided from its page") << "rg-2" << QString() << false << 0 << "void" << 0;
        QTest::newRow("in part, marked paid, then voided") << "rg-2" << "2000" << true << 0 << "void" << 0;
        QTest::newRow("opening debt in part, then voided") << "rg-11" << "2000" << false << 0 << "void" << 6;
        QTest::newRow("in part, marked paid, then cancelled") << "rg-2" << "2000" << true << 0 << "cancel" << 0;
        QTest::newRow("an earlier month not paid, in full") << "rg-1" << QString() << false << 0 << QString() << 2;
        QTest::newRow("an earlier month not paid, in part, then cancelled") << "rg-1" << "1500" << false << 0 << "cancel" << 2;
        QTest::newRow("opening debt in full") << "rg-11" << QString() << false << 0 << QString() << 6;
        QTest::newRow("opening debt in part, then cancelled") << "rg-11" << "2000" << false << 0 << "cancel" << 6;
        QTest::newRow("opening debt in part, then a minus receipt") << "rg-11" << "2000" << false << 0 << "minus" << 6;
        QTest::newRow("opening debt beyond the bill, a day later") << "rg-11" << "9000" << false << 1 << QString() << 6;
        // A lease made in the rental form with a debt from before its first month.
        QTest::newRow("a new lease's opening debt in full") << "form" << QString() << false << 0 << QString() << 1;
        QTest::newRow("a new lease's opening debt in part, then cancelled") << "form" << "1000" << false << 0 << "cancel" << 1;
    }
    void receiptFromABillPaysItsMonth()
    {
        QFETCH(QString, lease);
        QFETCH(QString, paid);
        QFETCH(bool, markPaid);
        QFETCH(int, laterDays);
        QFETCH(QString, undo);
        QFETCH(int, back);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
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
            Async::waitFor(demo.api().client<RentalsApi>().markRentalMonth(lease, w.period, QStringLiteral("open")));
        }
        const Rental x = w.lease();
        QVERIFY(!x.id.isEmpty());
        const RentalMonth was = w.month(x);
        QCOMPARE(was.status, QStringLiteral("late"));
        QCOMPARE(lateAlertOf(demo.page(), lease, w.period, debt), lwMoney(was.amount - was.paid));
        w.bill = w.docOf(x, QStringLiteral("proforma"), QString());
        QVERIFY(!w.bill.isEmpty());
        const DocDetail bill = Async::waitFor(demo.api().client<DocsApi>().document(w.bill));
        const Decimal owed = openAmountOf(bill.doc);
        QCOMPARE(lwMoney(owed), lwMoney(was.amount - was.paid));
        const Decimal money = paid.isEmpty() ? owed : *Decimal::strict(paid);
        const Decimal take = money < owed ? money : owed;
        const Decimal rest = money - take;

        // The receipt, as the bill's page follows it, with the money received today.
        QList<std::pair<QString, Json>> body = followDraft(bill, QStringLiteral("receipt"), BusinessStore::of(*demo.app).business()).entries();
        body.append({QStringLiteral("payments"),
                     JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", money}, {"paidDate", w.today}})}).toJson()});
        const QString receiptId = Async::waitFor(demo.api().client<DocsApi>().createDocument(JObj(body)));
        const DocsApi::Issued issued = Async::waitFor(issueDocument(demo.api().client<DocsApi>(), receiptId, obj({{"issueDate", w.today}})));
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
        off = w.standsPaid(Async::waitFor(demo.api().client<RentalsApi>().rental(lease)), kept);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        // The month's late alert says what it still owes, and goes once it is paid.
        QCOMPARE(lateAlertOf(demo.page(), lease, w.period, debt), kept < was.amount ? lwMoney(was.amount - kept) : QStringLiteral("none"));
        const QString invoiceId = w.docOf(w.lease(), QStringLiteral("tax_invoice"), w.today);
        QVERIFY(!invoiceId.isEmpty());
        const DocDetail invoice = Async::waitFor(demo.api().client<DocsApi>().document(invoiceId));
        QCOMPARE(invoice.doc.rare().basedOnId.value_or(QString()), receiptId);
        QCOMPARE(lwMoney(invoice.doc.total), lwMoney(take));
        QCOMPARE(lwMoney(openAmountOf(invoice.doc)), lwMoney(Decimal(0)));
        foundEverywhere(demo, receiptId, x.clientName, x.clientId);
        foundEverywhere(demo, invoiceId, x.clientName, x.clientId);
        monthAgrees(demo, day, earlier, beyond);
        if (QTest::currentTestFailed())
            return;

        // What the bill did not take waits on the receipt for its tax invoice: income
        // of this month beyond its rent, the tenant's and no lease month's.
        const DocDetail receipt = Async::waitFor(demo.api().client<DocsApi>().document(receiptId));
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
            const RentalMonth m = w.month(Async::waitFor(demo.api().client<RentalsApi>().markRentalMonth(lease, w.period, QStringLiteral("paid"))));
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

        // Cancelled (or undone by a minus receipt or a void), a credit note takes the
        // tax invoice back; a month marked paid stays paid, any other owes again what
        // the receipt paid.
        if (!undo.isEmpty())
            QVERIFY(undone(demo, receiptId, undo, money));
        if (!undo.isEmpty()) {
            QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(receiptId)).doc.status,
                     undo == u"void" ? QStringLiteral("void") : QStringLiteral("cancelled"));
            QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
            kept = markPaid ? kept : was.paid;
            off = w.standsPaid(w.lease(), kept);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            const QString creditId = w.docOf(w.lease(), QStringLiteral("credit_invoice"), w.today);
            QVERIFY(!creditId.isEmpty());
            const DocDetail credit = Async::waitFor(demo.api().client<DocsApi>().document(creditId));
            QCOMPARE(credit.doc.rare().basedOnId.value_or(QString()), invoiceId);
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
};

PELVO_TEST_MAIN(TestDemoWalkLandlordReceipts)
#include "tst_demowalk_landlordreceipts.moc"
