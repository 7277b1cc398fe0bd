/*
 * Builds small pages of leases and runs applyRentalFilter over them to fix which leases and drafts
 * pass, in what order, and what the four totals become. Facets narrow the page and cause the
 * totals to be worked out anew, while a sort alone leaves drafts and totals as they were. The
 * later tests repeat the same filterings with shortcuts in place, namely sort keys kept between
 * calls, an index made with the page and name ranks kept from an earlier page, and ask for the
 * result a fresh run gives. The collation language is shared state, so tests that switch it set
 * Hebrew again before comparing.
 */
#include "Core/data/records/RentalFilter.h"
#include "Core/data/records/RentalsPageIndex.h"
#include "tests/TestMain.h"

#include "Core/data/I18n.h"

#include "LawRentFixtures.h"

#include <QCollator>
#include <QObject>
#include <QTest>

#include <algorithm>
#include <functional>
#include <numeric>

using NamesEdit = std::function<void(QStringList &)>;

// The data tables hold filters and name edits as cells, so both types are made known as metatypes.
// The alias gives the std::function type one plain name for the macro.
Q_DECLARE_METATYPE(RentalFilter)
Q_DECLARE_METATYPE(NamesEdit)

class TestRentalFilter : public QObject
{
    Q_OBJECT

private:
    // Kept out of the slots so that Qt Test does not take it for a test of its own. It reports
    // failure through QVERIFY, which returns only from this function, so a caller has to look at
    // QTest::currentTestFailed().
    static void indexedAsPlain(const RentalsPage &plain, const RentalFilter &filter);

private Q_SLOTS:
    void initTestCase();
    void plainFilterKeepsThePage();
    void sortAloneKeepsDraftsAndTotals();
    void facets_data();
    void facets();
    void drafts_data();
    void drafts();
    void activeCount();
    void pruned();
    void prunedDraftLowersCount();
    void totals();
    void sorts_data();
    void sorts();
    void keptSortKeysSortAsFreshOnes_data();
    void keptSortKeysSortAsFreshOnes();
    void indexedPageFiltersAsPlainOne_data();
    void indexedPageFiltersAsPlainOne();
    void smallPagesCollateNoNamesAtDecode_data();
    void smallPagesCollateNoNamesAtDecode();
    void nameRanksAfterOtherRanks_data();
    void nameRanksAfterOtherRanks();
    void filterEquality();
};

void TestRentalFilter::initTestCase()
{
    // The callback answers nullopt throughout. Tests that switch the language use this same call
    // to return to Hebrew.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

// A lease of the test page: id, tenant, building, kind, method, period and its
// month on the page.
struct Lease
{
    // Only id, tenant and building must be given; the defaults make an apartment paid monthly by
    // transfer. The members below are set afterwards by the cases that need them.
    Lease(QString id, QString tenant, QString building, QString kind = QStringLiteral("apartment"),
          QString method = QStringLiteral("transfer"), qint64 every = 1)
        : id(std::move(id)), tenant(std::move(tenant)), building(std::move(building)), kind(std::move(kind)),
          method(std::move(method)), every(every)
    {
    }

    QString id;
    QString tenant;
    QString building;
    QString kind;
    QString method;
    qint64 every;
    bool active = true;
    std::optional<qint64> endsInDays;
    bool pastEnd = false;
    QString status = QStringLiteral("ok"); // the month's; empty: no month
    // Both amounts reach the lease only through its month, so they have no effect when status is
    // empty.
    Decimal amount = D("1000");
    Decimal paid = D("1000");
};

static Rental lease(const Lease &l)
{
    Rental r;
    r.id = l.id;
    r.clientName = l.tenant;
    r.buildingId = l.building;
    r.kind = l.kind;
    r.payMethod = l.method;
    r.payEvery = l.every;
    r.active = l.active;
    r.endsInDays = l.endsInDays;
    r.pastEnd = l.pastEnd;
    // The month is made only for a status that is not empty, and its period is the one page()
    // uses, so it counts in that page's totals unless a test changes it.
    if (!l.status.isEmpty()) {
        RentalMonth m;
        m.period = "2025-03";
        m.status = l.status;
        m.amount = l.amount;
        m.paid = l.paid;
        r.month = m;
    }
    return r;
}

static RentalDraft draft(const QString &id, const QString &kind, const QString &method)
{
    RentalDraft d;
    d.id = id;
    d.data.kind = kind;
    d.data.payMethod = method;
    return d;
}

// The six leases differ so that each facet picks out its own few. The totals are set by hand and
// differ from the leases' sum: five months of 1000 make 5000, not 7000. A test can thus tell the
// page's own totals from ones worked out again.
static RentalsPage page()
{
    RentalsPage p;
    p.period = "2025-03";
    p.expected = D("7000");
    p.received = D("4000");
    p.open = D("3000");
    p.late = D("2000");
    Lease late{"late", "דנה", "b1"};
    late.status = "late";
    late.paid = D("0");
    Lease shop{"shop", "אבי", "b2", "shop", "checks", 3};
    shop.status = "wait";
    shop.paid = D("0");
    Lease ended{"ended", "גיל", ""};
    ended.active = false;
    // Zero days left is still a value, so this lease counts as ending; a plain test for a number
    // other than zero would lose it.
    Lease ending{"ending", "חן", "", "office"};
    ending.endsInDays = 0;
    ending.status = "late";
    ending.paid = D("200");
    Lease past{"past", "משה", "b1"};
    past.pastEnd = true;
    // The facets rows expect a period of 0 to count as monthly.
    past.every = 0;
    Lease noMonth{"nomonth", "יעל", "b2"};
    noMonth.status.clear();
    p.rentals = {lease(late), lease(shop), lease(ended), lease(ending), lease(past), lease(noMonth)};
    p.drafts = {draft("d1", "apartment", "transfer"), draft("d2", "shop", "checks")};
    RentalBuilding b1;
    b1.id = "b1";
    RentalBuilding b2;
    b2.id = "b2";
    p.buildings = {b1, b2};
    return p;
}

static QStringList ids(const QList<Rental> &list)
{
    QStringList out;
    for (const Rental &r : list)
        out.append(r.id);
    return out;
}

static QStringList ids(const QList<RentalDraft> &list)
{
    QStringList out;
    for (const RentalDraft &d : list)
        out.append(d.id);
    return out;
}

void TestRentalFilter::plainFilterKeepsThePage()
{
    const RentalsPage p = page();
    const RentalFilter f;
    QCOMPARE(f.sort, QStringLiteral("urgency"));
    QCOMPARE(f.activeCount(), 0);
    const RentalFiltered out = applyRentalFilter(p, f);
    // The default filter must keep the page's order and return the page's own 7000, not the 5000
    // its months add up to.
    QCOMPARE(ids(out.rentals()), ids(p.rentals));
    QCOMPARE(ids(out.drafts), (QStringList{"d1", "d2"}));
    QCOMPARE(out.expected, D("7000"));
    QCOMPARE(out.received, D("4000"));
    QCOMPARE(out.open, D("3000"));
    QCOMPARE(out.late, D("2000"));
}

void TestRentalFilter::sortAloneKeepsDraftsAndTotals()
{
    RentalFilter f;
    f.sort = "name";
    // The sort is not a facet, so it does not raise the count. Drafts and the page's totals
    // therefore stay as they are.
    QCOMPARE(f.activeCount(), 0);
    const RentalFiltered out = applyRentalFilter(page(), f);
    QCOMPARE(ids(out.rentals()), (QStringList{"shop", "ended", "late", "ending", "nomonth", "past"}));
    QCOMPARE(ids(out.drafts), (QStringList{"d1", "d2"}));
    QCOMPARE(out.expected, D("7000"));
    QCOMPARE(out.late, D("2000"));
}

void TestRentalFilter::facets_data()
{
    QTest::addColumn<RentalFilter>("filter");
    QTest::addColumn<QStringList>("leases");

    // One filter is reused for the rows: streaming it stores a copy, and f = {} clears the facets
    // before the next group. Without that reset, choices of earlier rows would go on narrowing
    // later ones.
    RentalFilter f;
    f.statuses = {"late"};
    QTest::newRow("late") << f << QStringList{"late", "ending"};
    f.statuses = {"draft"};
    QTest::newRow("draft only: no lease") << f << QStringList();
    // The lease "ended" has an ok month too, but it is not active, so a status facet leaves it
    // out.
    f.statuses = {"ok"};
    QTest::newRow("ok: the inactive lease never passes") << f << QStringList{"past"};
    f = {};
    // "__none__" stands for leases with an empty buildingId. Values within one facet are
    // alternatives, so adding "b2" widens the result.
    f.buildings = {"__none__"};
    QTest::newRow("no building") << f << QStringList{"ended", "ending"};
    f.buildings = {"b2", "__none__"};
    QTest::newRow("building or none") << f << QStringList{"shop", "ended", "ending", "nomonth"};
    f = {};
    f.kinds = {"shop", "office"};
    QTest::newRow("kinds") << f << QStringList{"shop", "ending"};
    f.kinds = {"Shop"};
    QTest::newRow("kinds compare exactly") << f << QStringList();
    f = {};
    f.methods = {"checks"};
    QTest::newRow("method") << f << QStringList{"shop"};
    f = {};
    f.contracts = {"ended"};
    QTest::newRow("ended") << f << QStringList{"ended"};
    f.contracts = {"ending"};
    QTest::newRow("ending: any days value") << f << QStringList{"ending"};
    f.contracts = {"past"};
    QTest::newRow("past") << f << QStringList{"past"};
    // The contract states overlap: "ending" and "past" are active leases as well and show up under
    // both.
    f.contracts = {"active"};
    QTest::newRow("active") << f << QStringList{"late", "shop", "ending", "past", "nomonth"};
    f.contracts = {"past", "ended"};
    QTest::newRow("past or ended") << f << QStringList{"ended", "past"};
    f = {};
    f.everies = {1};
    QTest::newRow("monthly, a period of 0 included") << f << QStringList{"late", "ended", "ending", "past", "nomonth"};
    f.everies = {3};
    QTest::newRow("quarterly") << f << QStringList{"shop"};
    f = {};
    // Different facets must hold together: late or wait gives late, shop and ending, and of these
    // only late is in building b1.
    f.statuses = {"late", "wait"};
    f.buildings = {"b1"};
    QTest::newRow("two facets") << f << QStringList{"late"};
}

void TestRentalFilter::facets()
{
    QFETCH(RentalFilter, filter);
    QFETCH(QStringList, leases);
    QCOMPARE(ids(applyRentalFilter(page(), filter).rentals()), leases);
}

void TestRentalFilter::drafts_data()
{
    QTest::addColumn<RentalFilter>("filter");
    QTest::addColumn<QStringList>("drafts");
    RentalFilter f;
    // Once a facet is set, drafts show only if "draft" is among the statuses. Kind and method then
    // narrow them as they do leases.
    f.statuses = {"draft"};
    QTest::newRow("draft") << f << QStringList{"d1", "d2"};
    f.kinds = {"shop"};
    QTest::newRow("draft of a kind") << f << QStringList{"d2"};
    f.methods = {"transfer"};
    QTest::newRow("draft of a kind and method") << f << QStringList();
    f = {};
    f.statuses = {"late", "draft"};
    f.methods = {"transfer"};
    QTest::newRow("late and draft, method") << f << QStringList{"d1"};
    f = {};
    f.statuses = {"late"};
    QTest::newRow("a facet without draft") << f << QStringList();
    f = {};
    f.kinds = {"apartment"};
    QTest::newRow("kind without draft") << f << QStringList();
    // A draft has no match for a building, a contract state or a period, so any of these facets
    // hides the drafts even when they are asked for.
    f.statuses = {"draft"};
    f.buildings = {"b1"};
    QTest::newRow("draft with a building") << f << QStringList();
    f.buildings.clear();
    f.contracts = {"active"};
    QTest::newRow("draft with a contract state") << f << QStringList();
    f.contracts.clear();
    f.everies = {1};
    QTest::newRow("draft with a period") << f << QStringList();
}

void TestRentalFilter::drafts()
{
    QFETCH(RentalFilter, filter);
    QFETCH(QStringList, drafts);
    QCOMPARE(ids(applyRentalFilter(page(), filter).drafts), drafts);
}

void TestRentalFilter::activeCount()
{
    RentalFilter f;
    f.sort = "ends";
    QCOMPARE(f.activeCount(), 0);
    // Facets are counted, not their values: three statuses add one, and the six facets filled
    // below give six.
    f.statuses = {"late", "ok", "draft"};
    QCOMPARE(f.activeCount(), 1);
    f.everies = {1, 2};
    f.kinds = {"x"};
    f.methods = {"y"};
    f.contracts = {"active"};
    f.buildings = {"b"};
    QCOMPARE(f.activeCount(), 6);
}

void TestRentalFilter::pruned()
{
    const RentalsPage p = page();
    RentalFilter f;
    // "gone" is not among the page's buildings and is dropped. "__none__" stays because the leases
    // "ended" and "ending" have no building.
    f.buildings = {"b1", "gone", "__none__"};
    f.statuses = {"late", "draft"};
    // A kind or a period that fits no lease stays in the filter; pruning looks only at the
    // buildings and the draft status.
    f.kinds = {"castle"};
    f.contracts = {"ending"};
    f.everies = {12};
    f.sort = "ends";
    const RentalFilter kept = f.pruned(p.rentals, p.buildings, p.drafts);
    QCOMPARE(kept.buildings, (QSet<QString>{"b1", "__none__"}));
    QCOMPARE(kept.statuses, f.statuses);
    QCOMPARE(kept.kinds, f.kinds);
    QCOMPARE(kept.contracts, f.contracts);
    QCOMPARE(kept.everies, f.everies);
    QCOMPARE(kept.sort, f.sort);
    QCOMPARE(f.buildings.size(), 3); // the stored filter is left as it was

    // Every lease has a building: "__none__" goes.
    QList<Rental> housed;
    for (const Rental &r : p.rentals)
        if (!r.buildingId.isEmpty())
            housed.append(r);
    QCOMPARE(f.pruned(housed, p.buildings, p.drafts).buildings, QSet<QString>{"b1"});
    // With an empty building list b1 goes too, although leases still name it: the list decides,
    // not the leases.
    QCOMPARE(f.pruned(housed, {}, p.drafts).buildings, QSet<QString>());
}

void TestRentalFilter::prunedDraftLowersCount()
{
    RentalFilter f;
    f.statuses = {"draft"};
    f.kinds = {"shop"};
    QCOMPARE(f.activeCount(), 2);
    // The page has no drafts left, so "draft" can match nothing and is taken out. The count falls
    // from 2 to 1, and the kind remains as the one facet.
    const RentalFilter kept = f.pruned(page().rentals, page().buildings, {});
    QVERIFY(kept.statuses.isEmpty());
    QCOMPARE(kept.activeCount(), 1);
    f.statuses = {"draft", "late"};
    QCOMPARE(f.pruned({}, {}, {}).statuses, QSet<QString>{"late"});
}

void TestRentalFilter::totals()
{
    RentalsPage p;
    p.period = "2025-03";
    // Far from any sum of the leases below, so a total passed through from the page would show at
    // once.
    p.expected = D("99999");
    Lease plain{"a", "א", ""};
    plain.amount = D("1000");
    plain.paid = D("400");
    plain.status = "wait";
    Lease late{"b", "ב", ""};
    late.status = "late";
    late.amount = D("2000");
    late.paid = D("500");
    Lease overpaid{"c", "ג", ""};
    overpaid.status = "late";
    overpaid.amount = D("1000");
    overpaid.paid = D("1500");
    Lease covered{"d", "ד", ""};
    covered.amount = D("5000");
    Lease noMonth{"e", "ה", ""};
    noMonth.status.clear();
    Lease otherMonth{"f", "ו", ""};
    otherMonth.amount = D("7000");
    p.rentals = {lease(plain), lease(late), lease(overpaid), lease(covered), lease(noMonth), lease(otherMonth)};
    // Two leases are kept by the filter but must not count: one month is marked covered, the other
    // belongs to February while the page shows March.
    p.rentals[3].month->covered = true;
    p.rentals[5].month->period = "2025-02";
    p.drafts = {draft("d", "", "")};

    RentalFilter f;
    // None of the leases has a building, so this facet keeps all six yet still makes the filter
    // active, and the totals are added up anew.
    f.buildings = {"__none__"};
    f.sort = "rent_desc";
    RentalFiltered out = applyRentalFilter(p, f);
    QCOMPARE(out.size(), 6);
    // Three months count: 1000 + 2000 + 1000 = 4000 expected and 400 + 500 + 1500 = 2400 received.
    // Open is the difference of these sums, 1600, so the overpaid 500 lowers it.
    QCOMPARE(out.expected, D("4000"));
    QCOMPARE(out.received, D("2400"));
    QCOMPARE(out.open, D("1600"));
    // Late is worked out lease by lease: 2000 - 500 = 1500, and the overpaid late lease adds 0
    // rather than -500.
    QCOMPARE(out.late, D("1500"));

    // More received than expected: nothing open.
    f.buildings.clear();
    f.kinds = {"apartment"};
    p.rentals = {lease(overpaid)};
    out = applyRentalFilter(p, f);
    QCOMPARE(out.expected, D("1000"));
    QCOMPARE(out.received, D("1500"));
    // 1000 - 1500 would be negative, so the open sum stops at zero.
    QCOMPARE(out.open, D("0"));
    QCOMPARE(out.late, D("0"));

    // A page without a period counts every month.
    p.rentals = {lease(otherMonth)};
    p.rentals[0].month->period = "2024-01";
    p.period.clear();
    QCOMPARE(applyRentalFilter(p, f).expected, D("7000"));

    // Only drafts wanted: nothing counts.
    RentalFilter draftsOnly;
    draftsOnly.statuses = {"draft"};
    // page() carries totals of its own, so the zeros show that they are replaced and not passed
    // on.
    out = applyRentalFilter(page(), draftsOnly);
    QVERIFY(out.isEmpty());
    QCOMPARE(out.drafts.size(), 2);
    for (const Decimal &d : {out.expected, out.received, out.open, out.late})
        QCOMPARE(d, D("0"));
}

// Makes a lease with little more than a tenant name, the tie-breaker of most sorts below, so each
// case sets only the fields its sort reads.
static Rental sortable(const QString &id, const QString &tenant)
{
    Rental r;
    r.id = id;
    r.clientName = tenant;
    r.active = true;
    return r;
}

void TestRentalFilter::sorts_data()
{
    QTest::addColumn<QList<Rental>>("leases");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("order");

    // Ends: dated first by date, then open-ended active leases, then ended ones;
    // the same date by tenant name.
    Rental march = sortable("march", "ב");
    march.endsOn = "2025-03-31";
    Rental december = sortable("december", "ת");
    december.endsOn = "2024-12-31";
    Rental december2 = sortable("december2", "א");
    december2.endsOn = "2024-12-31";
    Rental open = sortable("open", "א");
    Rental ended = sortable("ended", "א");
    ended.active = false;
    // This is the earliest date of the five, yet the lease comes last because it is no longer
    // active.
    ended.endsOn = "2020-01-01";
    QTest::newRow("ends") << QList<Rental>{ended, open, march, december, december2} << "ends"
                          << QStringList{"december2", "december", "march", "open", "ended"};

    // Name: letter case ignored (page order kept), numbers by value.
    QTest::newRow("name") << QList<Rental>{sortable("a", "Cohen 10"), sortable("b", "cohen 2"),
                                           sortable("c", "Cohen 2"), sortable("d", "Avi")}
                          << "name" << QStringList{"d", "b", "c", "a"};

    // Open balance: more first, then more late days, then by name.
    Rental o1 = sortable("o1", "ג");
    o1.open = D("500");
    Rental o2 = sortable("o2", "ב");
    // 500.00 must tie with 500 by value, so that the three late days decide. o1 and o3 have no
    // month, which counts as no late days, and their names settle the rest.
    o2.open = D("500.00");
    o2.month = RentalMonth();
    o2.month->lateDays = 3;
    Rental o3 = sortable("o3", "א");
    o3.open = D("500");
    Rental o4 = sortable("o4", "א");
    o4.open = D("1000");
    QTest::newRow("open_desc") << QList<Rental>{o1, o2, o3, o4} << "open_desc" << QStringList{"o4", "o2", "o3", "o1"};

    // Month rent: the month's amount, else the lease's month amount.
    Rental r1 = sortable("r1", "ב");
    r1.monthAmount = D("3000");
    Rental r2 = sortable("r2", "א");
    // The month's 3000 wins over this 9000, so r2 ties with r1. The tie goes by tenant name in
    // both directions: r2 stands before r1 when rising and when falling, so one order is not the
    // other reversed.
    r2.monthAmount = D("9000");
    r2.month = RentalMonth();
    r2.month->amount = D("3000");
    Rental r3 = sortable("r3", "ג");
    r3.monthAmount = D("4000");
    QTest::newRow("rent_desc") << QList<Rental>{r1, r2, r3} << "rent_desc" << QStringList{"r3", "r2", "r1"};
    QTest::newRow("rent_asc") << QList<Rental>{r3, r1, r2} << "rent_asc" << QStringList{"r2", "r1", "r3"};

    Rental p1 = sortable("p1", "ב");
    p1.payDay = 10;
    Rental p2 = sortable("p2", "א");
    p2.payDay = 10;
    Rental p3 = sortable("p3", "ג");
    p3.payDay = 2;
    QTest::newRow("payday") << QList<Rental>{p1, p2, p3} << "payday" << QStringList{"p3", "p2", "p1"};

    Rental a1 = sortable("a1", "ב");
    a1.address = "הרצל 10";
    Rental a2 = sortable("a2", "א");
    // Numbers inside an address compare by value, so 2 comes before 10, which a plain text order
    // would turn round.
    a2.address = "הרצל 2";
    Rental a3 = sortable("a3", "א");
    a3.address = "הרצל 10";
    // The unit weighs more than the tenant: a3 has the earlier tenant name and still follows a1,
    // whose address is the same but has no unit.
    a3.unitName = "דירה 1";
    Rental a4 = sortable("a4", "א");
    a4.address = "הרצל 10";
    QTest::newRow("address") << QList<Rental>{a1, a3, a2, a4} << "address" << QStringList{"a2", "a4", "a1", "a3"};

    QTest::newRow("urgency keeps the page's order") << QList<Rental>{r3, r1, r2} << "urgency"
                                                    << QStringList{"r3", "r1", "r2"};
    // Sort keys compare exactly. "Name" with a capital is not "name", and an unknown key behaves
    // like "urgency".
    QTest::newRow("unknown key keeps the page's order") << QList<Rental>{r3, r1, r2} << "Name"
                                                        << QStringList{"r3", "r1", "r2"};
}

void TestRentalFilter::sorts()
{
    QFETCH(QList<Rental>, leases);
    QFETCH(QString, sort);
    QFETCH(QStringList, order);
    RentalsPage p;
    p.rentals = leases;
    RentalFilter f;
    f.sort = sort;
    QCOMPARE(ids(applyRentalFilter(p, f).rentals()), order);
}

// Twelve leases whose names, labels, means, states, balances, rents, pay days and
// ends tie and differ in every way the sorts look at.
static RentalsPage sortPage()
{
    // The loop below takes one name per lease, so its count of twelve and this list must change
    // together. Leases 0 and 7 share a name, one name is empty, and two differ by case only.
    const char *names[] = {"דנה 10", "דנה 9", "", "אבי", "Avi", "avi", "גיל", "דנה 10", "zoe", "חן 2", "חן 10", "יעל"};
    const char *addresses[] = {"הרצל 10", "הרצל 9", "", "בן יהודה 1", "הרצל 10"};
    const char *methods[] = {"checks", "transfer", "cash"};
    RentalsPage one;
    for (int i = 0; i < 12; ++i) {
        Rental r;
        r.id = QString::number(i);
        r.clientName = QString::fromUtf8(names[i]);
        r.address = QString::fromUtf8(addresses[i % 5]);
        r.unitName = i % 3 ? QString::number(i % 4) : QString();
        r.payMethod = methods[i % 3];
        // The fields repeat in cycles of 2, 3, 4 and 5, so leases that tie in one field mostly
        // differ in another and the tie-breakers get their turn. Here leases 3, 7 and 11 are
        // inactive.
        r.active = i % 4 != 3;
        r.open = D(i % 2 ? "100" : "250");
        r.monthAmount = D(i % 3 ? "3000" : "4500");
        r.payDay = 1 + i % 3;
        r.endsOn = i % 5 ? "2026-0" + QString::number(1 + i % 3) + "-01" : QString();
        r.buildingId = i % 3 ? "b" + QString::number(i % 2) : QString();
        r.kind = i % 4 ? "apartment" : "shop";
        one.rentals.append(r);
    }
    return one;
}

void TestRentalFilter::keptSortKeysSortAsFreshOnes_data()
{
    QTest::addColumn<RentalFilter>("filter");
    const auto sorted = [](const QString &sort, auto facet) {
        RentalFilter f;
        f.sort = sort;
        facet(f);
        return f;
    };
    const auto none = [](RentalFilter &) {};
    const auto checks = [](RentalFilter &f) { f.methods = {"checks", "cash"}; };
    const auto active = [](RentalFilter &f) { f.contracts = {"active"}; };
    // Contains a building no lease has ("gone") beside one that exists and the mark for none, so
    // the kept keys are also used with only part of the page.
    const auto placed = [](RentalFilter &f) {
        f.buildings = {"b1", "__none__", "gone"};
        f.kinds = {"apartment"};
    };
    // Eight sorts with four facet choices give 32 rows, and the indexed page test runs through the
    // same ones.
    for (const QString sort : {"name", "address", "open_desc", "rent_desc", "rent_asc", "payday", "ends", "urgency"}) {
        QTest::addRow("%s", qPrintable(sort)) << sorted(sort, none);
        QTest::addRow("%s, two means", qPrintable(sort)) << sorted(sort, checks);
        QTest::addRow("%s, active", qPrintable(sort)) << sorted(sort, active);
        QTest::addRow("%s, buildings and a kind", qPrintable(sort)) << sorted(sort, placed);
    }
}

// The sort keys a page keeps between filterings give the order fresh ones give:
// over the leases the filter keeps (ranked among the whole page's), after use
// with other filters, for another page (of the same size, its names in another
// order, edited in place), and once the language changed.
void TestRentalFilter::keptSortKeysSortAsFreshOnes()
{
    QFETCH(RentalFilter, filter);
    RentalsPage one = sortPage();
    RentalsPage other = one;
    for (qsizetype i = 0; i < other.rentals.size(); ++i)
        other.rentals[i].clientName = one.rentals.at(other.rentals.size() - 1 - i).clientName;

    RentalSortKeys kept;
    RentalFilter warmUp;
    // Fills the kept keys from the whole page before the filter of the row is used, so the calls
    // below meet keys that are already there.
    for (const QString &sort : {QStringLiteral("name"), QStringLiteral("address")}) {
        warmUp.sort = sort;
        applyRentalFilter(one, warmUp, &kept);
    }
    // The first page comes back at the end, so going from one page to the other and back is
    // covered as well.
    for (const RentalsPage *p : {&one, &other, &one}) {
        const RentalFiltered fresh = applyRentalFilter(*p, filter);
        const RentalFiltered reused = applyRentalFilter(*p, filter, &kept);
        QCOMPARE(ids(reused.rentals()), ids(fresh.rentals()));
        // The order is compared besides the ids, since it is the result the sort itself gives.
        QCOMPARE(reused.order, fresh.order);
    }
    // Edited in place: the page's list is its own again, and the keys see it.
    RentalsPage edited = one;
    // Run once before the edits, so the keys hold this page's old names and addresses when the
    // changed page is sorted.
    applyRentalFilter(edited, filter, &kept);
    edited.rentals[0].clientName = QStringLiteral("תמר");
    edited.rentals[4].address = QStringLiteral("א");
    QCOMPARE(ids(applyRentalFilter(edited, filter, &kept).rentals()), ids(applyRentalFilter(edited, filter).rentals()));
    // Another language collates the Latin names before or after the Hebrew ones.
    I18n::use(QStringLiteral("en"));
    // Both lists are taken while English is on, and Hebrew is set again before the comparison,
    // because a failing QCOMPARE would leave the function in English.
    const QStringList english = ids(applyRentalFilter(one, filter, &kept).rentals());
    const QStringList englishFresh = ids(applyRentalFilter(one, filter).rentals());
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
    QCOMPARE(english, englishFresh);
}

void TestRentalFilter::indexedPageFiltersAsPlainOne_data()
{
    keptSortKeysSortAsFreshOnes_data();
}

// A page decoded with its index (the names' order and the facets' codes worked
// out in the thread pool) shows the leases, in the order and with the totals, the
// page without one does; edited since, or shown in another language, it filters
// and sorts as a fresh page.
// sortPage()'s leases again and again, to `size` leases (each its own id).
static RentalsPage largeSortPage(qsizetype size)
{
    const RentalsPage one = sortPage();
    RentalsPage large = one;
    large.rentals.clear();
    // The twelve leases repeat in turn, so a large page is full of equal names and ties that only
    // the page's order can settle. A size of 0 gives an empty page.
    for (qsizetype i = 0; i < size; ++i) {
        Rental r = one.rentals.at(i % one.rentals.size());
        r.id = QString::number(i);
        large.rentals.append(r);
    }
    return large;
}

void TestRentalFilter::indexedPageFiltersAsPlainOne()
{
    QFETCH(RentalFilter, filter);
    // A small page's index leaves the names to the first sort that asks; a large
    // one's holds their order.
    for (const RentalsPage &plain : {sortPage(), largeSortPage(RENTAL_INDEX_NAMES_FROM)}) {
        indexedAsPlain(plain, filter);
        // A failed QVERIFY inside the helper ends only the helper; without this check the loop
        // would carry on with the next page.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestRentalFilter::indexedAsPlain(const RentalsPage &plain, const RentalFilter &filter)
{
    RentalsPage indexed = plain;
    // The index is made from this page's own list, and rentalsIndexOf must accept it as long as
    // the list is not edited.
    indexed.index = std::make_shared<const RentalsPageIndex>(rentalsPageIndex(indexed.rentals));
    QVERIFY(rentalsIndexOf(indexed));
    // The first page is filtered with new sort keys and the second without any, so the two ways of
    // working meet the same filter. Order, totals and drafts must all agree.
    const auto same = [&](const RentalsPage &with, const RentalsPage &without) {
        RentalSortKeys keys;
        const RentalFiltered a = applyRentalFilter(with, filter, &keys);
        const RentalFiltered b = applyRentalFilter(without, filter);
        return a.order == b.order && a.expected == b.expected && a.received == b.received && a.open == b.open
            && a.late == b.late && ids(a.drafts) == ids(b.drafts);
    };
    QVERIFY(same(indexed, plain));

    // The copy takes the index pointer along. The writes below touch a name, a method, a building
    // and a kind, all of which the index may have worked out, so it no longer fits even though the
    // pointer is still set.
    RentalsPage edited = indexed;
    edited.rentals[0].clientName = QStringLiteral("תמר");
    edited.rentals[3].clientName = QStringLiteral("א");
    edited.rentals[1].payMethod = QStringLiteral("cash");
    edited.rentals[2].buildingId = QStringLiteral("b1");
    edited.rentals[4].kind = QStringLiteral("apartment");
    QVERIFY(!rentalsIndexOf(edited));
    RentalsPage editedPlain = edited;
    // Without the index this copy filters the plain way and serves as the reference for the edited
    // page.
    editedPlain.index.reset();
    QVERIFY(same(edited, editedPlain));

    I18n::use(QStringLiteral("en"));
    // The index was made under Hebrew, so its name order must not be used here. The result is kept
    // in a variable so that Hebrew is back before QVERIFY can return.
    const bool english = same(indexed, plain);
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
    QVERIFY(english);
}

void TestRentalFilter::smallPagesCollateNoNamesAtDecode_data()
{
    QTest::addColumn<qsizetype>("leases");
    QTest::addColumn<bool>("collated");
    QTest::newRow("none") << qsizetype(0) << false;
    QTest::newRow("a landlord's forty") << qsizetype(40) << false;
    // The limit itself belongs to the large pages: one lease fewer leaves the names unranked.
    QTest::newRow("one below the line") << RENTAL_INDEX_NAMES_FROM - 1 << false;
    QTest::newRow("at the line") << RENTAL_INDEX_NAMES_FROM << true;
    QTest::newRow("thousands") << qsizetype(3000) << true;
}

// Collating loads the collation engine and its tables for the rest of the run: a
// page decoded in the pool collates its names there only when it is large enough
// for a sort by name to cost a frame on the main thread.
void TestRentalFilter::smallPagesCollateNoNamesAtDecode()
{
    QFETCH(qsizetype, leases);
    QFETCH(bool, collated);
    const RentalsPage page = largeSortPage(leases);
    const RentalsPageIndex index = rentalsPageIndex(page.rentals);
    // An index with no names means that their order was not worked out, and the first sort by name
    // has to do it.
    QCOMPARE(!index.names.empty(), collated);
    if (collated)
        QCOMPARE(index.names, rentalNameRanks(page.rentals));
}

namespace {

// A long page's tenant names, in no order: Hebrew, Latin, Arabic and Cyrillic,
// some alike but for case or a number's digits, some repeated, a few empty.
QStringList longNames()
{
    const QStringList words = {QStringLiteral("כהן"), QStringLiteral("לוי ובניו"), QStringLiteral("acme"),
                               QStringLiteral("Acme"), QStringLiteral("מוסך הצפון"), QString(),
                               QStringLiteral("אבו חמיד"), QStringLiteral("Zeta"), QStringLiteral("דנה"),
                               QStringLiteral("حداد"), QStringLiteral("Иванов")};
    QStringList out;
    for (int i = 0; i < 1200; ++i) {
        const QString &word = words.at(i % words.size());
        // The largest product, 1199 * 7919, is about 9.5 million and fits an int. The remainder
        // scatters the numbers over 0 to 996. An empty word gets no number, so that the name is
        // really empty and not a lone space.
        out.append(word.isEmpty() ? word : word + u' ' + QString::number((i * 7919) % 997));
    }
    return out;
}

QList<Rental> leasesNamed(const QStringList &names)
{
    QList<Rental> out;
    for (const QString &name : names) {
        Rental r;
        // Lease i carries name i, so a vector of ranks can be compared place by place with the one
        // made from the names alone.
        r.id = QString::number(out.size());
        r.clientName = name;
        out.append(r);
    }
    return out;
}

// The ranks as a plain stable sort by the collator's comparison gives them: an
// empty name first, names that compare equal sharing a rank.
std::vector<int> collatorRanks(const QStringList &names)
{
    // The collator follows the language in use, so this must be called while the language under
    // test is still set.
    const QCollator collator = rentalNameCollator();
    const auto cmp = [&](int a, int b) {
        const bool ea = names.at(a).isEmpty();
        const bool eb = names.at(b).isEmpty();
        // Empty names are settled before the collator is asked: two of them are equal, and one
        // alone goes first.
        if (ea || eb)
            return ea == eb ? 0 : (ea ? -1 : 1);
        return collator.compare(names.at(a), names.at(b));
    };
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cmp(a, b) < 0; });
    std::vector<int> rank(order.size());
    int at = 0;
    // Walks the sorted positions and raises the rank only where the name changes. The names b,
    // empty, a, a sort to positions 1, 2, 3, 0 and give the ranks 2, 0, 1, 1: equal names share a
    // rank and no number is skipped.
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && cmp(order[i - 1], order[i]) != 0)
            ++at;
        rank[size_t(order[i])] = at;
    }
    return rank;
}

} // namespace

void TestRentalFilter::nameRanksAfterOtherRanks_data()
{
    QTest::addColumn<NamesEdit>("first");
    QTest::addColumn<NamesEdit>("second");
    QTest::addColumn<QString>("secondLang");
    const NamesEdit same = [](QStringList &) {};
    const QString he = QStringLiteral("he");
    QTest::newRow("the same names again") << same << same << he;
    QTest::newRow("the same names in another language") << same << same << QStringLiteral("en");
    QTest::newRow("one name changed in its place")
        << same << NamesEdit([](QStringList &n) { n[700] = QStringLiteral("אאא"); }) << he;
    // The same names in other places. A check that ignored their positions would give back ranks
    // that belong to other leases.
    QTest::newRow("two names swapped") << same << NamesEdit([](QStringList &n) { n.swapItemsAt(3, 900); }) << he;
    QTest::newRow("a name emptied") << same << NamesEdit([](QStringList &n) { n[1] = QString(); }) << he;
    // Name 2 is an acme one, so its letters really change to capitals while its number stays.
    QTest::newRow("a name differing by its case only")
        << same << NamesEdit([](QStringList &n) { n[2] = n[2].toUpper(); }) << he;
    QTest::newRow("one more at the end")
        << same << NamesEdit([](QStringList &n) { n.append(QStringLiteral("א")); }) << he;
    QTest::newRow("the first one gone") << same << NamesEdit([](QStringList &n) { n.removeFirst(); }) << he;
    QTest::newRow("reversed") << same << NamesEdit([](QStringList &n) { std::reverse(n.begin(), n.end()); }) << he;
    QTest::newRow("a short page after a long one")
        << same << NamesEdit([](QStringList &n) { n = n.mid(5, 20); }) << he;
    // Here the first page is the short one, so the long page that follows must not find ranks for
    // its first twenty names only.
    QTest::newRow("after a short page") << NamesEdit([](QStringList &n) { n = n.mid(0, 20); }) << same << he;
}

// A long page's name ranks are kept with its names for the next page: the same
// names in the same places and language give them again, any other page ranks
// its own names, as a collation of them alone would.
void TestRentalFilter::nameRanksAfterOtherRanks()
{
    QFETCH(NamesEdit, first);
    QFETCH(NamesEdit, second);
    QFETCH(QString, secondLang);
    QStringList before = longNames();
    first(before);
    // Checks the first page and also leaves its ranks behind, which is the state the second page
    // has to cope with.
    QCOMPARE(rentalNameRanks(leasesNamed(before)), collatorRanks(before));
    QStringList names = longNames();
    second(names);
    // Switched only after the first ranking, so in the English row the kept ranks belong to the
    // same names but to Hebrew.
    I18n::use(secondLang, [](const QString &) { return std::optional<QString>(); });
    const std::vector<int> ranks = rentalNameRanks(leasesNamed(names));
    const std::vector<int> again = rentalNameRanks(leasesNamed(names)); // as a page read again gives them
    // The reference must be worked out before Hebrew returns, since its collator depends on the
    // language. The comparisons wait until after, so a failure does not leave another language
    // set.
    const std::vector<int> expected = collatorRanks(names);
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
    QCOMPARE(ranks, expected);
    QCOMPARE(again, expected);
}

void TestRentalFilter::filterEquality()
{
    RentalFilter a;
    // The statuses are a set, so the order in which they are given makes no difference to
    // equality.
    a.statuses = {"late", "ok"};
    RentalFilter b;
    b.statuses = {"ok", "late"};
    QVERIFY(a == b);
    // The sort counts for equality although activeCount() leaves it out: two filters can have the
    // same count and still differ.
    b.sort = "name";
    QVERIFY(!(a == b));
    const RentalSortOpt o{"name", "לפי שם", "שם", "א-ב"};
    RentalSortOpt p = o;
    QVERIFY(o == p);
    // Emptying one of the four texts is enough to make two sort options differ.
    p.sub.clear();
    QVERIFY(!(o == p));
}

PELVO_TEST_APPLESS_MAIN(TestRentalFilter)
#include "tst_rentalfilter.moc"
