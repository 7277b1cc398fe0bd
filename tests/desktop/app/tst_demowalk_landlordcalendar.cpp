// The demo landlord "נכסי גפן"'s leases as the calendar moves on: a new month
// brings its rent due and then late on every screen, last month's late rent still
// late; a lease made in the rental form starts in the month the form sent and runs
// on with the calendar as the seeded ones, billed once, every screen agreeing.

#include "desktop/app/tst_demowalk_landlord_books.h"
#include "Core/data/api/DocsApi.h"
#include "Core/data/api/RentalsApi.h"

using namespace AppTest;
using namespace LandlordWalk;

class TestDemoWalkLandlordCalendar : public QObject
{
    Q_OBJECT

    // The form's lease in the books on a day: a row for each month from its first to
    // this one, waiting until its pay day and late after it with one open bill,
    // found everywhere; and every screen agrees.
    void formLeaseOnTheDay(CaseDemo &demo, const QString &id, const QString &firstPeriod, const QDate &day)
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
            const DocDetail bill = Async::waitFor(demo.api().client<DocsApi>().document(m.docs.first().id));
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
        CaseDemo demo;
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
        CaseDemo demo;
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
        const RentalSaved saved = Async::waitFor(demo.api().client<RentalsApi>().createRental(in));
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
        CaseDemo demo;
        QVERIFY(demo.open());
        RentalInput in;
        in.clientId = QStringLiteral("cg-96");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4300");
        in.kind = QStringLiteral("apartment");
        in.payDay = payDay;
        in.startsOn = startsOn;
        in.endsOn = QStringLiteral("2028-06-01");
        const RentalSaved saved = Async::waitFor(demo.api().client<RentalsApi>().createRental(in));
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
};

PELVO_TEST_MAIN(TestDemoWalkLandlordCalendar)
#include "tst_demowalk_landlordcalendar.moc"
