// The demo landlord "נכסי גפן"'s lease terms walked as a new user meets them: a
// lease ending within sixty days is told in the alerts centre with its days left
// and its end date, counted down as the calendar moves on, and a seeded lease keeps
// the end date it was seeded with, told as ended the day after it and going on
// from month to month, every screen agreeing on its rent.

// Read before the landlord walks' names come into scope: the folder's files compile
// in batches, and the clients' helpers must not see those names.
#include "desktop/app/WalkClients.h"
#include "desktop/app/tst_demowalk_landlord_books.h"
#include "Core/data/api/RentalsApi.h"

using namespace AppTest;
using namespace LandlordWalk;

class TestDemoWalkLandlordTerms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanup() { DemoCalendar::clear(); }

    // A lease ending within sixty days is one of the page's "ending" leases, told in
    // the alerts centre with its days left and its end date, counted down as the
    // calendar moves on; one ending later is neither.
    void leaseEndingIsAlerted_data()
    {
        QTest::addColumn<QString>("endsOn");
        QTest::addColumn<int>("daysLeft"); // -1: not told as ending
        QTest::addColumn<int>("tenDaysOn");
        QTest::newRow("in twenty days") << "2027-01-04" << 20 << 10;
        QTest::newRow("today") << "2026-12-15" << 0 << -1;
        QTest::newRow("on the window's last day") << "2027-02-13" << 60 << 50;
        QTest::newRow("a day past the window") << "2027-02-14" << -1 << 51;
    }
    void leaseEndingIsAlerted()
    {
        QFETCH(QString, endsOn);
        QFETCH(int, daysLeft);
        QFETCH(int, tenDaysOn);
        const QDate day(2026, 12, 15);
        DemoCalendar::set(lwNoon(day));
        CaseDemo demo;
        QVERIFY(demo.open());
        RentalInput in;
        in.clientId = QStringLiteral("cg-95");
        in.address = QStringLiteral("הגפן 14, חיפה");
        in.rent = QStringLiteral("4200");
        in.kind = QStringLiteral("apartment");
        in.startsOn = QStringLiteral("2026-01-01");
        in.endsOn = endsOn;
        in.firstMonth = QStringLiteral("2026-12");
        const RentalSaved saved = Async::waitFor(demo.api().client<RentalsApi>().createRental(in));
        QVERIFY(saved.rental);
        const QString id = saved.rental->id;
        // The lease's end alert as "<days> <end date>"; "none" without one.
        const auto told = [&](const RentalsPage &page) -> QString {
            for (const RentalAlert &a : page.alerts) {
                if (a.rentalId == id && a.kind == u"ends")
                    return QString::number(a.days) + u' ' + a.endsOn();
            }
            return QStringLiteral("none");
        };
        const auto want = [&](int days) -> QString { return days < 0 ? QStringLiteral("none") : QString::number(days) + u' ' + endsOn; };
        QCOMPARE(told(demo.page()), want(daysLeft));
        monthAgrees(demo, day);
        if (QTest::currentTestFailed())
            return;
        // Ten days on: ten days fewer, into the window, or past the end.
        const QDate later = day.addDays(10);
        DemoCalendar::set(lwNoon(later));
        QCOMPARE(told(demo.page()), want(tenDaysOn));
        monthAgrees(demo, later);
    }

    // A seeded lease keeps its end date as the calendar moves on: a month before
    // it the alerts centre tells it ending in thirty days, the next day in
    // twenty-nine, on the day itself today; the day after, it is past its end on
    // the rentals page, told as ended and going on from month to month, its
    // month's rent owed as every screen shows it.
    void seededLeaseEndCountsDown()
    {
        const QDate seeded(2026, 12, 15);
        DemoCalendar::set(lwNoon(seeded));
        CaseDemo demo;
        QVERIFY(demo.open());
        Rental lease;
        for (const Rental &r : demo.page().rentals) {
            if (lease.id.isEmpty() && r.clientName == u"נועה לוי" && r.kind == u"apartment")
                lease = r;
        }
        QVERIFY(!lease.id.isEmpty());
        const QDate end = QDate::fromString(lease.endsOn, Qt::ISODate);
        QVERIFY2(end > seeded.addDays(60), qPrintable(lease.endsOn));
        const QString shown = end.toString(QStringLiteral("dd/MM/yyyy"));
        struct Step
        {
            int offset; // days from the end
            QString title;
            QString sub;
        };
        const Step steps[] = {
            {-30, QStringLiteral("החוזה של נועה לוי מסתיים בעוד 30 ימים"), shown},
            {-29, QStringLiteral("החוזה של נועה לוי מסתיים בעוד 29 ימים"), shown},
            {0, QStringLiteral("החוזה של נועה לוי מסתיים היום"), shown},
            {1, QStringLiteral("החוזה של נועה לוי הסתיים"), shown + QStringLiteral(" · ממשיכים מחודש לחודש")},
        };
        for (const Step &step : steps) {
            const QDate day = end.addDays(step.offset);
            DemoCalendar::set(lwNoon(day));
            QStringList told;
            for (const AlertRow &r : demo.alertRows()) {
                if (r.id == lease.id && r.source == AlertRow::Source::rentOther && r.title.startsWith(QStringLiteral("החוזה")))
                    told.append(r.title + u" | " + r.sub);
            }
            QCOMPARE(told, QStringList{step.title + u" | " + step.sub});
            const Rental now = demo.leaseOf(lease.clientName);
            QCOMPARE(now.id, lease.id);
            QCOMPARE(now.endsOn, lease.endsOn);
            QCOMPARE(now.pastEnd, step.offset > 0);
            QCOMPARE(now.endsInDays.has_value(), step.offset <= 0);
            if (now.endsInDays)
                QCOMPARE(int(*now.endsInDays), -step.offset);
        }
        // Past its end, the lease owes this month's rent, and every screen agrees.
        const QDate after = end.addDays(1);
        const Rental running = demo.leaseOf(lease.clientName);
        QVERIFY(running.month);
        QCOMPARE(running.month->period, after.toString(QStringLiteral("yyyy-MM")));
        monthAgrees(demo, after);
    }
};

PELVO_TEST_MAIN(TestDemoWalkLandlordTerms)
#include "tst_demowalk_landlordterms.moc"
