/*
 * Checks which filter choices are offered for a page of leases, buildings and drafts. Most tests
 * fill a RentalsPage, pass it to offered() and compare one list of the result with pairs of value
 * and Hebrew label, order included. offered() also works the page out through an index and through
 * an outdated one, so the tests cover both ways of computing. The language has to be set before
 * the labels are made, which initTestCase() does.
 */
#include "Core/data/records/RentalFilterOptions.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"
#include "Core/data/records/RentalsPageIndex.h"

#include "LawRentFixtures.h"

#include <QObject>
#include <QTest>

using Choices = QList<std::pair<QString, QString>>;
using Periods = QList<std::pair<qint64, QString>>;

// QTest runs a slot ending in _data before the test it is named after, then calls the test once
// per row. A renamed test needs its _data slot renamed with it.
class TestRentalFilterOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void emptyPage();
    void buildings_data();
    void buildings();
    void kinds_data();
    void kinds();
    void methods();
    void contracts_data();
    void contracts();
    void periods_data();
    void periods();
    void draftsWithoutLeases();
};

void TestRentalFilterOptions::initTestCase()
{
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

// These stay on offer even for an empty page, and in this order; draftsWithoutLeases() adds one
// more at the end.
static const Choices STATUSES{{"late", "באיחור"}, {"wait", "ממתין"}, {"ok", "שולם"}, {"slow", "שולם באיחור"}};

// An active lease in building b1 with everything else at its default, so a test sets just the
// field it is about. An empty building id puts the lease outside the buildings.
static Rental lease(const QString &building = QStringLiteral("b1"))
{
    Rental r;
    r.buildingId = building;
    r.active = true;
    return r;
}

// The page's choices, worked out over its leases and from the index the thread
// pool makes beside the decoding: both give the same, and an index made before
// the leases were edited is not taken for them.
static RentalFilterOptions offered(const RentalsPage &page)
{
    // The tests set no index on their pages, so this result comes from the leases themselves and
    // is the one the others are held to.
    const RentalFilterOptions plain = rentalFilterOptions(page);
    RentalsPage indexed = page;
    indexed.index = std::make_shared<const RentalsPageIndex>(rentalsPageIndex(indexed.rentals));
    // QCOMPARE leaves by a bare return, which a function returning a value cannot use. A mismatch
    // is handed back as a marker pair in the first list instead.
    if (!(rentalFilterOptions(indexed) == plain))
        return RentalFilterOptions{{{"indexed", "differs"}}, {}, {}, {}, {}, {}};
    // first() needs a lease to return, so a page without leases skips the stale index.
    if (!indexed.rentals.isEmpty()) {
        // The copy keeps pointing at the old index, while the non-const first() detaches its list.
        // The edit therefore reaches neither the index nor the other pages.
        RentalsPage stale = indexed;
        Rental &first = stale.rentals.first();
        // Kind, method, period, state and building each feed a different list, so an old index
        // could show in any of the five.
        first.kind = QStringLiteral("קליניקה");
        first.payMethod = QStringLiteral("cash");
        first.payEvery = 6;
        first.active = !first.active;
        first.buildingId.clear();
        RentalsPage fresh = stale;
        // The same edited leases without an index give the answer the stale page must match.
        fresh.index.reset();
        if (!(rentalFilterOptions(stale) == rentalFilterOptions(fresh)))
            return RentalFilterOptions{{{"stale index", "taken"}}, {}, {}, {}, {}, {}};
    }
    return plain;
}

static RentalBuilding building(const QString &id, const QString &name, const QString &address)
{
    RentalBuilding b;
    b.id = id;
    b.name = name;
    b.address = address;
    return b;
}

void TestRentalFilterOptions::emptyPage()
{
    const RentalFilterOptions o = offered(RentalsPage());
    QVERIFY(o.buildings.isEmpty() && o.kinds.isEmpty() && o.methods.isEmpty() && o.contracts.isEmpty()
            && o.everies.isEmpty());
    QCOMPARE(o.statuses, STATUSES);
}

// A building filter appears when it can divide the page. One building holding both leases offers
// nothing, and a single lease outside it brings both the building and the "__none__" choice.
void TestRentalFilterOptions::buildings_data()
{
    QTest::addColumn<QList<RentalBuilding>>("buildings");
    QTest::addColumn<QList<Rental>>("leases");
    QTest::addColumn<Choices>("choices");
    const RentalBuilding b1 = building("b1", "בית הרצל", "הרצל 1");
    QTest::newRow("one building, all in it") << QList<RentalBuilding>{b1} << QList<Rental>{lease(), lease()}
                                             << Choices();
    QTest::newRow("one building, one lease outside")
        << QList<RentalBuilding>{b1} << QList<Rental>{lease(), lease("")}
        << Choices{{"b1", "בית הרצל"}, {"__none__", "ללא בניין"}};
    // The address stands in for an empty name, and b2 is offered though no lease is in it.
    QTest::newRow("unnamed buildings by address")
        << QList<RentalBuilding>{building("b2", "", "ביאליק 3"), building("b1", "", "הרצל 1")}
        << QList<Rental>{lease()} << Choices{{"b2", "ביאליק 3"}, {"b1", "הרצל 1"}};
    // With no buildings, "__none__" would match the whole page, so it is left out.
    QTest::newRow("no buildings, leases outside") << QList<RentalBuilding>() << QList<Rental>{lease(""), lease("")}
                                                  << Choices();
}

void TestRentalFilterOptions::buildings()
{
    QFETCH(QList<RentalBuilding>, buildings);
    QFETCH(QList<Rental>, leases);
    QFETCH(Choices, choices);
    RentalsPage p;
    p.buildings = buildings;
    p.rentals = leases;
    QCOMPARE(offered(p).buildings, choices);
}

static QList<Rental> withKinds(const QStringList &kinds)
{
    QList<Rental> out;
    for (const QString &k : kinds) {
        Rental r = lease();
        r.kind = k;
        out.append(r);
    }
    return out;
}

// Known kinds come first in a fixed order with a translated label; custom ones follow, with their
// own text as both value and label.
void TestRentalFilterOptions::kinds_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<Choices>("choices");
    // An empty kind does not count as a second one, so apartment alone gives no choice.
    QTest::newRow("one kind and empty") << QStringList{"apartment", "", "apartment"} << Choices();
    QTest::newRow("known then custom")
        << QStringList{"office", "apartment", QStringLiteral("קליניקה")}
        << Choices{{"apartment", "דירה"}, {"office", "משרד"}, {"קליניקה", "קליניקה"}};
    QTest::newRow("case makes a custom kind") << QStringList{"parking", "Parking"}
                                              << Choices{{"parking", "חניה"}, {"Parking", "Parking"}};
    // Digits compare as numbers and case is ignored: 2 comes before 10. By character codes "Studio
    // 10" would precede "studio 2", both for its capital and for its 1.
    QTest::newRow("custom by number value")
        << QStringList{"Studio 10", "studio 2", "Loft"}
        << Choices{{"Loft", "Loft"}, {"studio 2", "studio 2"}, {"Studio 10", "Studio 10"}};
    QTest::newRow("repeats apart offered once")
        << QStringList{"Loft", "shop", "Loft", "apartment", "shop", "", "Loft", "apartment"}
        << Choices{{"apartment", "דירה"}, {"shop", "חנות"}, {"Loft", "Loft"}};
}

void TestRentalFilterOptions::kinds()
{
    QFETCH(QStringList, kinds);
    QFETCH(Choices, choices);
    RentalsPage p;
    p.rentals = withKinds(kinds);
    QCOMPARE(offered(p).kinds, choices);
}

void TestRentalFilterOptions::methods()
{
    RentalsPage p;
    Rental a = lease();
    a.payMethod = "transfer";
    Rental b = lease();
    b.payMethod = "barter";
    Rental c = lease();
    p.rentals = {a, b, c};
    // "barter" is not offered itself but still counts as a second method, which makes "transfer"
    // worth choosing. Once b is a transfer too, c without a method of its own is not enough and
    // the list is empty.
    QCOMPARE(offered(p).methods, (Choices{{"transfer", "העברה בנקאית"}}));
    b.payMethod = "transfer";
    p.rentals = {a, b, c};
    QCOMPARE(offered(p).methods, Choices());
    b.payMethod = "cash";
    a.payMethod = "bit";
    p.rentals = {b, a};
    QCOMPARE(offered(p).methods, (Choices{{"cash", "מזומן"}, {"bit", "ביט או פייבוקס"}}));
}

// An ended lease brings "active" and "ended" together, even when no lease is active. Without one,
// "past" or "ending" can stand alone.
void TestRentalFilterOptions::contracts_data()
{
    QTest::addColumn<QList<Rental>>("leases");
    QTest::addColumn<Choices>("choices");
    Rental ended = lease();
    ended.active = false;
    Rental past = lease();
    past.pastEnd = true;
    Rental ending = lease();
    // A negative count still falls under "ending"; "past" follows the pastEnd flag, not the sign
    // of the days.
    ending.endsInDays = -4;
    Rental endedWithDays = ended;
    endedWithDays.endsInDays = 5;
    endedWithDays.pastEnd = true;
    QTest::newRow("all plain active") << QList<Rental>{lease(), lease()} << Choices();
    QTest::newRow("ended and past") << QList<Rental>{ended, past}
                                    << Choices{{"active", "פעילים"}, {"past", "עבר את סוף החוזה"},
                                               {"ended", "הסתיימו"}};
    QTest::newRow("past alone") << QList<Rental>{past} << Choices{{"past", "עבר את סוף החוזה"}};
    QTest::newRow("ending, negative days") << QList<Rental>{ending} << Choices{{"ending", "מסתיים ב-60 יום"}};
    // This lease has 5 days left and pastEnd set, yet being inactive it adds neither "ending" nor
    // "past".
    QTest::newRow("facts of an ended lease do not count")
        << QList<Rental>{endedWithDays} << Choices{{"active", "פעילים"}, {"ended", "הסתיימו"}};
}

void TestRentalFilterOptions::contracts()
{
    QFETCH(QList<Rental>, leases);
    QFETCH(Choices, choices);
    RentalsPage p;
    p.rentals = leases;
    QCOMPARE(offered(p).contracts, choices);
}

void TestRentalFilterOptions::periods_data()
{
    QTest::addColumn<QList<qint64>>("everies");
    QTest::addColumn<Periods>("choices");
    // Zero and negative periods make no second choice beside 1, so nothing is offered.
    QTest::newRow("0 and 1") << QList<qint64>{0, 1, -2} << Periods();
    // 4 is not offered, but its presence means 1 no longer covers the page, so 1 is.
    QTest::newRow("1 and 4") << QList<qint64>{1, 4} << Periods{{1, "חודשי"}};
    QTest::newRow("12, 1 and 3") << QList<qint64>{12, 1, 3} << Periods{{1, "חודשי"}, {3, "רבעוני"}, {12, "שנתי"}};
}

void TestRentalFilterOptions::periods()
{
    QFETCH(QList<qint64>, everies);
    QFETCH(Periods, choices);
    RentalsPage p;
    for (const qint64 e : everies) {
        Rental r = lease();
        r.payEvery = e;
        p.rentals.append(r);
    }
    QCOMPARE(offered(p).everies, choices);
}

void TestRentalFilterOptions::draftsWithoutLeases()
{
    RentalsPage p;
    // A default draft is enough to add the "draft" status, while the contract choices depend on
    // leases and stay empty.
    p.drafts = {RentalDraft()};
    const RentalFilterOptions o = offered(p);
    Choices statuses = STATUSES;
    statuses.append(std::pair<QString, QString>("draft", "טיוטה"));
    QCOMPARE(o.statuses, statuses);
    QVERIFY(o.contracts.isEmpty());
}

// Q_OBJECT in a .cpp file needs its moc output included after the class definition, hence the
// include at the end.
PELVO_TEST_APPLESS_MAIN(TestRentalFilterOptions)
#include "tst_rentalfilteroptions.moc"
