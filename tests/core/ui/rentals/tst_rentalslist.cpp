// The rentals page's rules: the building line, the rent head's two directions,
// the grouped form and its lease rows, the empty line and a draft's rent.

#include "Core/ui/rentals/RentalsListLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

RentalBuilding building(const QString &id, int units, int rented)
{
    RentalBuilding b;
    b.id = id;
    b.units.resize(units);
    b.rented = rented;
    return b;
}

Rental lease(const QString &id, const QString &buildingId = {})
{
    Rental r;
    r.id = id;
    r.buildingId = buildingId;
    return r;
}

QStringList leaseIds(const QList<Rental> &list)
{
    QStringList out;
    for (const Rental &r : list)
        out.append(r.id);
    return out;
}

} // namespace

class TestRentalsList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildingLine_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("rented");
        QTest::addColumn<QString>("line");
        QTest::newRow("two free") << 5 << 3 << "3 מתוך 5 מושכרות · 2 פנויות";
        QTest::newRow("one free") << 5 << 4 << "4 מתוך 5 מושכרות · פנויה אחת";
        QTest::newRow("full") << 5 << 5 << "5 מתוך 5 מושכרות";
        QTest::newRow("more rented than units") << 2 << 3 << "3 מתוך 2 מושכרות";
    }
    void buildingLine()
    {
        QFETCH(int, units);
        QFETCH(int, rented);
        QFETCH(QString, line);
        QCOMPARE(mBldLine(building(QStringLiteral("b"), units, rented)), line);
    }

    void rentHead()
    {
        QString sort = QStringLiteral("name");
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            sort = rentHeadNext(sort);
            seen.append(sort);
        }
        QCOMPARE(seen, (QStringList{"rent_desc", "rent_asc", "rent_desc"}));
    }

    void lineBuilding()
    {
        RentalsPage page;
        page.buildings = {building(QStringLiteral("b1"), 3, 1), building(QStringLiteral("b2"), 2, 2)};
        RentalFilter f;
        QVERIFY(!rentalsLineBuilding(page, f));
        f.buildings = {QStringLiteral("b2")};
        f.statuses = {QStringLiteral("late")}; // other facets do not matter
        QCOMPARE(rentalsLineBuilding(page, f)->id, QStringLiteral("b2"));
        f.buildings = {RENTAL_NO_BUILDING.toString()};
        QVERIFY(!rentalsLineBuilding(page, f));
        f.buildings = {QStringLiteral("b1"), QStringLiteral("b2")};
        QVERIFY(!rentalsLineBuilding(page, f));
        f.buildings = {QStringLiteral("gone")};
        QVERIFY(!rentalsLineBuilding(page, f));
    }

    void leaseRows()
    {
        RentalFiltered shown;
        shown.rentals = {lease(QStringLiteral("a"), QStringLiteral("b1")), lease(QStringLiteral("b")),
                         lease(QStringLiteral("c"), QStringLiteral("b2")), lease(QStringLiteral("d"))};
        RentalFilter f;
        QVERIFY(rentalsGrouped(f));
        QCOMPARE(leaseIds(rentalsLeaseRows(f, shown)), (QStringList{"b", "d"}));
        f.sort = QStringLiteral("name");
        QVERIFY(!rentalsGrouped(f));
        QCOMPARE(leaseIds(rentalsLeaseRows(f, shown)), (QStringList{"a", "b", "c", "d"}));
        f = RentalFilter();
        f.everies = {2};
        QVERIFY(!rentalsGrouped(f));
        QCOMPARE(rentalsLeaseRows(f, shown).size(), 4);
    }

    void emptyLine()
    {
        RentalsPage page;
        RentalFiltered shown;
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::NoRentals);
        RentalDraft d;
        d.id = QStringLiteral("d1");
        page.drafts = {d};
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::NoMatch);
        shown.drafts = {d};
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::None);
        page.drafts.clear();
        shown.drafts.clear();
        page.rentals = {lease(QStringLiteral("a"))};
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::NoMatch);
    }

    void draftRentReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rent"); // empty: the dash
        QTest::newRow("plain") << "4200" << "4200";
        QTest::newRow("fraction") << "4200.5" << "4200.5";
        QTest::newRow("zero") << "0" << "";
        QTest::newRow("negative") << "-10" << "";
        QTest::newRow("not a number") << "ארבעת אלפים" << "";
        QTest::newRow("empty") << "" << "";
    }
    void draftRentReading()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rent);
        RentalDraft d;
        d.data.rent = typed;
        const std::optional<Decimal> got = draftRent(d);
        QCOMPARE(got ? got->toString() : QString(), rent);
    }

    void expectedLabel()
    {
        QCOMPARE(rentalsExpectedLabel(u"2025-03"), QStringLiteral("צפוי במרץ"));
        QCOMPARE(rentalsExpectedLabel(u""), QStringLiteral("צפוי ב"));
        QCOMPARE(rentalsExpectedLabel(u"2025-13"), QStringLiteral("צפוי ב"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestRentalsList)
#include "tst_rentalslist.moc"
