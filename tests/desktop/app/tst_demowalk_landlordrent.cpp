// The demo landlord "נכסי גפן"'s rent walked across the months as a landlord meets
// it: rent paid ahead of its month by a receipt naming that month, as the editor's
// rent month writes it, waits for the month and pays it when it comes, never billed
// again; cancelled before then, the month owes its rent when it comes. Every screen
// agrees after each step. The rent changed from a day on is what its month and
// the months after it owe. A lease ended mid-month keeps what it owed and owes no
// more; reopened, it owes the months that came meanwhile.

#include "desktop/app/WalkClients.h"
#include "desktop/app/tst_demowalk_landlord_books.h"
#include "Core/data/api/RentalsApi.h"
#include "Core/ui/docs/DocStatus.h"

using namespace AppTest;
using namespace LandlordWalk;

namespace {

const char *const MONTH_NAMES[] = {"ינואר", "פברואר", "מרץ",    "אפריל",   "מאי",    "יוני",
                                   "יולי",  "אוגוסט", "ספטמבר", "אוקטובר", "נובמבר", "דצמבר"};

// The title the editor's rent month writes for a month of a monthly lease.
QString rentTitle(const QDate &month)
{
    return QStringLiteral("שכר דירה, ") + QString::fromUtf8(MONTH_NAMES[month.month() - 1]) + u' '
           + QString::number(month.year());
}

// The lease's month of the period, as the page or the pane reads it; an empty one
// when it has none.
RentalMonth monthIn(const Rental &r, const QString &period)
{
    for (const RentalMonth &m : r.months) {
        if (m.period == period && m.kind != u"debt")
            return m;
    }
    return RentalMonth();
}

Rental leaseById(CaseDemo &demo, const QString &id)
{
    for (const Rental &r : demo.page().rentals) {
        if (r.id == id)
            return r;
    }
    return Rental();
}

// Empty when the month stands `status`, paid `paid`, on the rentals page (and its
// year strip once its month has come) and in the lease as its pane reads it, with
// its late alert for what it owes and open bills (its demands and tax invoices) for
// just that much; else what is off.
QString monthStands(CaseDemo &demo, const QString &lease, const QString &period, const Decimal &paid,
                    const QString &status, bool inStrip)
{
    const RentalsPage page = demo.page();
    Rental listed;
    for (const Rental &r : page.rentals)
        listed = r.id == lease ? r : listed;
    const Rental pane = Async::waitFor(demo.api().client<RentalsApi>().rental(lease));
    QString off;
    for (const Rental *r : {static_cast<const Rental *>(&listed), &pane}) {
        const RentalMonth m = monthIn(*r, period);
        QString strip = QStringLiteral("none");
        for (const auto &[at, st] : r->year)
            strip = at == period ? st : strip;
        Decimal open;
        for (const RentalDoc &d : m.docs)
            if ((d.type == u"proforma" || d.type == u"tax_invoice") && d.status == u"issued")
                open += openAmountOf(Async::waitFor(demo.api().client<DocsApi>().document(d.id)).doc);
        const Decimal owes = status == u"late" ? m.amount - paid : Decimal(0);
        if (m.period != period || lwMoney(m.paid) != lwMoney(paid) || m.status != status
            || strip != (inStrip ? status : QStringLiteral("none")) || lwMoney(open) != lwMoney(owes))
            off += (r == &listed ? QStringLiteral("page: ") : QStringLiteral("pane: ")) + m.period + u' ' + lwMoney(m.paid)
                   + u' ' + m.status + u" strip " + strip + u" billed " + lwMoney(open) + u"; ";
    }
    const QString alert = lateAlertOf(page, lease, period);
    const QString want = status == u"late" ? lwMoney(monthIn(listed, period).amount - paid) : QStringLiteral("none");
    if (alert != want)
        off += QStringLiteral("late alert ") + alert;
    return off;
}

} // namespace

class TestDemoWalkLandlordRent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

    // A tenant whose December is paid pays a month ahead by a receipt naming it: the
    // month is in the lease at once, paid as much and waiting for its day, its rent
    // income of the receipt's day on its tax invoice; when the month comes it is
    // paid (late for what is left, billed for just that), never billed for what the
    // receipt paid, and the months between owe as any month. Cancelled before its
    // month, the month owes its rent when it comes. Every screen agrees on each day.
    void rentPaidAheadWaitsForItsMonth_data()
    {
        QTest::addColumn<int>("ahead"); // months after December
        QTest::addColumn<QString>("paid"); // empty: the month's rent
        QTest::addColumn<bool>("cancel");
        QTest::newRow("next month in full") << 1 << QString() << false;
        QTest::newRow("next month in part") << 1 << "2000" << false;
        QTest::newRow("two months on, the month between owing") << 2 << QString() << false;
        QTest::newRow("next month, cancelled before it comes") << 1 << QString() << true;
        QTest::newRow("next month in part, cancelled") << 1 << "1500" << true;
    }
    void rentPaidAheadWaitsForItsMonth()
    {
        QFETCH(int, ahead);
        QFETCH(QString, paid);
        QFETCH(bool, cancel);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const QString lease = QStringLiteral("rg-1");
        const Rental x = leaseById(demo, lease);
        QVERIFY(x.month);
        QCOMPARE(x.month->status, QStringLiteral("ok"));
        QCOMPARE(x.payEvery, qint64(1));
        const QDate target = QDate(2026, 12, 1).addMonths(ahead);
        const QString period = target.toString(QStringLiteral("yyyy-MM"));
        const Decimal money = paid.isEmpty() ? x.rent : *Decimal::strict(paid);
        const QString today = day.toString(Qt::ISODate);

        const JObj body = obj({{"type", "receipt"}, {"clientId", x.clientId}, {"currency", "ILS"}, {"lang", "he"},
                               {"title", rentTitle(target)},
                               {"payments", JValue(QList<JObj>{obj({{"methodKey", "transfer"}, {"amount", money}, {"paidDate", today}})}).toJson()}});
        const QString receiptId = Async::waitFor(demo.api().client<DocsApi>().createDocument(body));
        QCOMPARE(Async::waitFor(issueDocument(demo.api().client<DocsApi>(), receiptId, obj({{"issueDate", today}}))).doc.status,
                 QStringLiteral("issued"));
        foundEverywhere(demo, receiptId, x.clientName, x.clientId);

        // Ahead of its month: paid as much, waiting for its day; the rent is income
        // today on the receipt's tax invoice.
        QString off = monthStands(demo, lease, period, money, money >= x.rent ? QStringLiteral("ok") : QStringLiteral("wait"), false);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QString invoiceId;
        for (const RentalDoc &d : monthIn(leaseById(demo, lease), period).docs)
            invoiceId = d.type == u"tax_invoice" && d.status == u"issued" ? d.id : invoiceId;
        QVERIFY(!invoiceId.isEmpty());
        const DocDetail invoice = Async::waitFor(demo.api().client<DocsApi>().document(invoiceId));
        QCOMPARE(lwMoney(invoice.doc.total), lwMoney(money));
        QCOMPARE(invoice.doc.rare().basedOnId.value_or(QString()), receiptId);
        foundEverywhere(demo, invoiceId, x.clientName, x.clientId);
        const RentalDocCard card = Async::waitFor(demo.api().client<RentalsApi>().rentalDoc(receiptId));
        QVERIFY(card.rental);
        QCOMPARE(card.rental->id, lease);
        QCOMPARE(card.period, period);
        monthAgrees(demo, day, money);
        if (QTest::currentTestFailed())
            return;

        Decimal kept = money;
        if (cancel) {
            Async::waitFor(demo.api().client<DocsApi>().cancel(receiptId, QString()));
            QCOMPARE(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc.status, QStringLiteral("cancelled"));
            kept = Decimal(0);
            off = monthStands(demo, lease, period, kept, QStringLiteral("wait"), false);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            monthAgrees(demo, day);
            if (QTest::currentTestFailed())
                return;
        }

        // Each month on to the one paid: the months between owe their rent, late past
        // their day; the month paid is paid as much, late for what is left.
        for (int n = 1; n <= ahead; ++n) {
            const QDate later = QDate(2026, 12, 20).addMonths(n);
            DemoCalendar::set(lwNoon(later));
            const QString now = later.toString(QStringLiteral("yyyy-MM"));
            const bool its = now == period;
            const Decimal got = its ? kept : Decimal(0);
            const QString status = got >= x.rent ? QStringLiteral("ok") : QStringLiteral("late");
            off = monthStands(demo, lease, now, got, status, true);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            if (!its) {
                off = monthStands(demo, lease, period, kept, kept >= x.rent ? QStringLiteral("ok") : QStringLiteral("wait"), false);
                QVERIFY2(off.isEmpty(), qPrintable(off));
            }
            // This month's rent received is the receipt's, income the month it came.
            monthAgrees(demo, later, Decimal(0) - got);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A tenant whose December is paid is billed a month ahead by a tax invoice naming
    // it, as the editor's rent month writes it: the month is in the lease at once,
    // waiting for its day and billed by the invoice, which home, the widget and the
    // tenant's page count open as the lease owes it; when the month comes it is late
    // for its rent, billed by that invoice alone, and the months between owe as any
    // month. Every screen agrees on each day.
    void rentBilledAheadWaitsForItsMonth_data()
    {
        QTest::addColumn<int>("ahead"); // months after December
        QTest::newRow("next month") << 1;
        QTest::newRow("two months on, the month between owing") << 2;
    }
    void rentBilledAheadWaitsForItsMonth()
    {
        QFETCH(int, ahead);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const QString lease = QStringLiteral("rg-1");
        const Rental x = leaseById(demo, lease);
        QVERIFY(x.month);
        QCOMPARE(x.month->status, QStringLiteral("ok"));
        QCOMPARE(x.payEvery, qint64(1));
        const QDate target = QDate(2026, 12, 1).addMonths(ahead);
        const QString period = target.toString(QStringLiteral("yyyy-MM"));
        const QString today = day.toString(Qt::ISODate);

        const JObj line = obj({{"description", rentTitle(target)}, {"quantity", 1}, {"unitPrice", x.rent},
                               {"priceIncludesVat", true}, {"discountPct", 0}, {"vatKind", "standard"}});
        const JObj body = obj({{"type", "tax_invoice"}, {"clientId", x.clientId}, {"currency", "ILS"}, {"lang", "he"},
                               {"title", rentTitle(target)}, {"lines", JValue(QList<JObj>{line}).toJson()}});
        const QString invoiceId = Async::waitFor(demo.api().client<DocsApi>().createDocument(body));
        const DocsApi::Issued issued =
            Async::waitFor(issueDocument(demo.api().client<DocsApi>(), invoiceId, obj({{"issueDate", today}})));
        QCOMPARE(issued.doc.status, QStringLiteral("issued"));
        QCOMPARE(lwMoney(issued.doc.total), lwMoney(x.rent));
        foundEverywhere(demo, invoiceId, x.clientName, x.clientId);

        // Ahead of its month: waiting for its day, nothing paid, the invoice its bill.
        const RentalMonth billed = monthIn(leaseById(demo, lease), period);
        QCOMPARE(billed.period, period);
        QCOMPARE(billed.status, QStringLiteral("wait"));
        QVERIFY(std::any_of(billed.docs.cbegin(), billed.docs.cend(), [&](const RentalDoc &d) { return d.id == invoiceId; }));
        const RentalDocCard card = Async::waitFor(demo.api().client<RentalsApi>().rentalDoc(invoiceId));
        QVERIFY(card.rental);
        QCOMPARE(card.rental->id, lease);
        QCOMPARE(card.period, period);
        // The invoice's rent is income the day it is issued, not its month's, and on
        // the tenant's page from then on while its month is paid nothing.
        const QHash<QString, Decimal> invoiced{{x.clientId, x.rent}};
        monthAgrees(demo, day, x.rent, invoiced);
        if (QTest::currentTestFailed())
            return;

        // Each month on to the one billed: the months between owe their rent, late
        // past their day and billed for it; the month billed is late for its rent,
        // its invoice its only bill.
        for (int n = 1; n <= ahead; ++n) {
            const QDate later = QDate(2026, 12, 20).addMonths(n);
            DemoCalendar::set(lwNoon(later));
            const QString now = later.toString(QStringLiteral("yyyy-MM"));
            const QString off = monthStands(demo, lease, now, Decimal(0), QStringLiteral("late"), true);
            QVERIFY2(off.isEmpty(), qPrintable(now + u": " + off));
            QCOMPARE(lwMoney(openAmountOf(Async::waitFor(demo.api().client<DocsApi>().document(invoiceId)).doc)), lwMoney(x.rent));
            monthAgrees(demo, later, Decimal(0), invoiced);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The rent changed from a day on, from the lease's pane (a rent change, or a
    // renewal with a new rent): the months from that day's month owe the new rent,
    // what they were paid kept (a month paid the old rent owes the rise), late past
    // their day and billed for just what is left, told in their late alert; the
    // months before keep the rent they had. The lease's rent in force, this month's
    // rent at the head of its pane and its month agree on the page and in the pane,
    // today and once the calendar is in the next month.
    void rentChangeHoldsFromItsMonth_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("renew"); // by renewing the lease from that day with the rent
        QTest::newRow("from next month") << "rg-2" << "5000" << "2027-01-01" << false;
        QTest::newRow("from this month, its rent late") << "rg-2" << "5000" << "2026-12-01" << false;
        QTest::newRow("from a day of this month") << "rg-2" << "5000" << "2026-12-10" << false;
        QTest::newRow("from this month, lowered") << "rg-2" << "4500" << "2026-12-01" << false;
        QTest::newRow("from this month, half of it paid") << "rg-5" << "5600" << "2026-12-01" << false;
        QTest::newRow("from this month, paid the old rent") << "rg-1" << "5400" << "2026-12-01" << false;
        QTest::newRow("from this month, lowered below what was paid") << "rg-1" << "5000" << "2026-12-01" << false;
        QTest::newRow("from last month, this one late") << "rg-2" << "5100" << "2026-11-01" << false;
        // The lease past its end renewed from the day after it with a new rent.
        QTest::newRow("renewed past its end, a new rent") << "past" << "6000" << "2026-11-02" << true;
        QTest::newRow("renewed from next month, a new rent") << "rg-2" << "5000" << "2027-01-01" << true;
    }
    void rentChangeHoldsFromItsMonth()
    {
        QFETCH(QString, lease);
        QFETCH(QString, rent);
        QFETCH(QString, from);
        QFETCH(bool, renew);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        if (lease == u"past") {
            for (const Rental &r : demo.page().rentals)
                lease = r.active && r.pastEnd ? r.id : lease;
            QVERIFY(lease != u"past");
        }
        const Rental was = leaseById(demo, lease);
        QVERIFY(was.month);
        const Decimal newRent = *Decimal::strict(rent);
        const QString stepMonth = from.left(7);
        const QDate start = QDate::fromString(from, Qt::ISODate);
        const Rental changed = renew ? Async::waitFor(demo.api().client<RentalsApi>().renewRental(
                                           lease, obj({{"startsOn", from},
                                                       {"endsOn", start.addYears(1).addDays(-1).toString(Qt::ISODate)},
                                                       {"rent", rent},
                                                       {"rentFrom", from}})))
                                     : Async::waitFor(demo.api().client<RentalsApi>().rentStep(lease, rent, from));
        QCOMPARE(lwMoney(changed.rentAt(stepMonth)), lwMoney(newRent));
        for (const QDate &on : {day, QDate(2027, 1, 20)}) {
            DemoCalendar::set(lwNoon(on));
            const Rental now = leaseById(demo, lease);
            const Rental pane = Async::waitFor(demo.api().client<RentalsApi>().rental(lease));
            for (const RentalMonth &m : now.months) {
                if (m.kind == u"debt")
                    continue;
                const RentalMonth before = monthIn(was, m.period);
                const bool kept = !before.period.isEmpty() && m.period < stepMonth;
                const Decimal amount = kept ? before.amount : pane.rentAt(m.period);
                QVERIFY2(lwMoney(m.amount) == lwMoney(amount), qPrintable(m.period + u' ' + lwMoney(m.amount) + u" ≠ " + lwMoney(amount)));
                // The page's lease and the pane's say the same rent for the month.
                QCOMPARE(lwMoney(now.rentAt(m.period)), lwMoney(pane.rentAt(m.period)));
                // This month's rent, on the page's row and at the head of the pane.
                if (m.period == on.toString(QStringLiteral("yyyy-MM"))) {
                    QCOMPARE(lwMoney(now.monthAmount), lwMoney(m.amount));
                    QCOMPARE(lwMoney(pane.monthAmount), lwMoney(m.amount));
                }
                if (m.period < QStringLiteral("2026-11"))
                    continue;
                const QString status = m.paid >= m.amount ? (before.status == u"slow" ? before.status : QStringLiteral("ok"))
                                       : QDate::fromString(m.due, Qt::ISODate) < on ? QStringLiteral("late")
                                                                                      : QStringLiteral("wait");
                const QString off = monthStands(demo, lease, m.period, m.paid, status, true);
                QVERIFY2(off.isEmpty(), qPrintable(m.period + u": " + off));
            }
            monthAgrees(demo, on);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A lease ended mid-month from its pane keeps what it owed: its month stays on
    // this month's page, late and billed as it was, told in its late alert; in the
    // next month it has no month on the page and owes no new rent, its late month
    // still owed. Reopened, it owes the months that came meanwhile at once, as a
    // lease that ran all along. Every screen agrees on each day.
    void endedLeaseKeepsWhatItOwed_data()
    {
        QTest::addColumn<QString>("lease");
        QTest::addColumn<bool>("reopenNow");  // reopened the day it ended
        QTest::addColumn<bool>("reopenLater"); // reopened in the next month
        QTest::newRow("its month late, then the next month") << "rg-2" << false << false;
        QTest::newRow("its month paid, then the next month") << "rg-1" << false << false;
        QTest::newRow("its month late, reopened the next month") << "rg-2" << false << true;
        QTest::newRow("reopened the same day") << "rg-2" << true << false;
    }
    void endedLeaseKeepsWhatItOwed()
    {
        QFETCH(QString, lease);
        QFETCH(bool, reopenNow);
        QFETCH(bool, reopenLater);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        const Rental was = leaseById(demo, lease);
        QVERIFY(was.month);
        const QString period = was.month->period;
        const Decimal paid = was.month->paid;
        const Rental ended = Async::waitFor(demo.api().client<RentalsApi>().endRental(lease, false));
        QVERIFY(!ended.active);
        QCOMPARE(ended.endedOn, day.toString(Qt::ISODate));
        if (reopenNow)
            QVERIFY(Async::waitFor(demo.api().client<RentalsApi>().endRental(lease, true)).active);
        const bool running = reopenNow;
        QString off = monthStands(demo, lease, period, paid, was.month->status, true);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QVERIFY(leaseById(demo, lease).month);
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;

        const QDate later(2027, 1, 20);
        DemoCalendar::set(lwNoon(later));
        const QString next = later.toString(QStringLiteral("yyyy-MM"));
        const Rental after = leaseById(demo, lease);
        QCOMPARE(after.active, running);
        // The month it ended in stands as it did; the next is owed only while it runs.
        off = monthStands(demo, lease, period, paid, was.month->status, true);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QCOMPARE(after.month.has_value(), running);
        QCOMPARE(monthIn(after, next).period.isEmpty(), !running);
        monthAgrees(demo, later);
        if (QTest::currentTestFailed())
            return;
        if (reopenLater) {
            const Rental reopened = Async::waitFor(demo.api().client<RentalsApi>().endRental(lease, true));
            QVERIFY(reopened.active);
            // Its pane and the page have this month's rent owed, late past its day.
            QVERIFY(reopened.month);
            QCOMPARE(reopened.month->period, next);
            off = monthStands(demo, lease, next, Decimal(0), QStringLiteral("late"), true);
            QVERIFY2(off.isEmpty(), qPrintable(off));
            monthAgrees(demo, later);
        }
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlordRent)
#include "tst_demowalk_landlordrent.moc"
