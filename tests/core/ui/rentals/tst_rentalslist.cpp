// The rentals page's rules: the building line, the rent head's two directions,
// the grouped form and its lease rows, the empty line, a draft's rent, and the
// filter bar's pills and menus (one choice per facet, the sort, the reset).

#include "Core/ui/rentals/RentalsListLogic.h"
#include "tests/TestMain.h"

#include <QTest>

namespace {

// Feeds hand-built pages, filters and drafts to the rentals list's free functions and compares the
// texts, rows and states they return. This helper and lease() fill just the fields those functions
// are tested on, leaving the rest at their defaults. A slot ending in _data supplies the rows for
// the slot of the same name, which fetches its columns and makes the comparison. The slots build
// their own data and share no state, so they can run in any order.
RentalBuilding building(const QString &id, int units, int rented)
{
    RentalBuilding b;
    b.id = id;
    b.units.resize(units);
    b.rented = rented;
    return b;
}

// Without a building id the lease stands alone, which decides whether the grouped form lists it as
// a row of its own.
Rental lease(const QString &id, const QString &buildingId = {})
{
    Rental r;
    r.id = id;
    r.buildingId = buildingId;
    return r;
}

// The ids of the leases at these positions of the shown leases.
QStringList leaseIds(const RentalFiltered &shown, const QList<qsizetype> &at)
{
    // The positions index shown.all, not shown.order, and the ids come out in the order the
    // positions were given, so a comparison checks both the choice of leases and their order. A
    // position past the end of the list stops the test.
    QStringList out;
    for (const qsizetype i : at)
        out.append(shown.all.at(i).id);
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
        // The free count is units less rented, here 5 - 3 = 2; one free unit has a wording of its
        // own without a digit, as the next row shows.
        QTest::newRow("two free") << 5 << 3 << "3 מתוך 5 מושכרות · 2 פנויות";
        QTest::newRow("one free") << 5 << 4 << "4 מתוך 5 מושכרות · פנויה אחת";
        QTest::newRow("full") << 5 << 5 << "5 מתוך 5 מושכרות";
        // Here 2 - 3 would give -1 free. The line then stops after the rented count, as it does
        // for a full building, and shows no negative number.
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
        // The start is a sort that is neither of the head's two directions. The first step must go
        // to the descending rent, and the third shows that the steps then alternate between the
        // two and do not return to "name".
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
        // A filter that chooses no building gives no line, even though the page has buildings.
        QVERIFY(!rentalsLineBuilding(page, f));
        f.buildings = {QStringLiteral("b2")};
        f.statuses = {QStringLiteral("late")}; // other facets do not matter
        QCOMPARE(rentalsLineBuilding(page, f)->id, QStringLiteral("b2"));
        // The "no building" entry is a choice in the same facet, but no building on the page
        // stands behind it, so there is nothing to draw a line for.
        f.buildings = {RENTAL_NO_BUILDING.toString()};
        QVERIFY(!rentalsLineBuilding(page, f));
        // The line describes a single building, so two choices give none, though both are on the
        // page.
        f.buildings = {QStringLiteral("b1"), QStringLiteral("b2")};
        QVERIFY(!rentalsLineBuilding(page, f));
        // An id that the page no longer holds must give an empty result and not a blank building.
        f.buildings = {QStringLiteral("gone")};
        QVERIFY(!rentalsLineBuilding(page, f));
    }

    void leaseRows()
    {
        RentalFiltered shown;
        // Of a page of six, the filter kept four, in this order.
        shown.all = {lease(QStringLiteral("x")), lease(QStringLiteral("c"), QStringLiteral("b2")),
                     lease(QStringLiteral("a"), QStringLiteral("b1")), lease(QStringLiteral("b")),
                     lease(QStringLiteral("y")), lease(QStringLiteral("d"))};
        // The order holds positions in shown.all: 2, 3, 1, 5 read a, b, c, d. The leases x and y,
        // at 0 and 4, are the two filtered out, so a function that walked shown.all instead of the
        // order would bring them back.
        shown.order = {2, 3, 1, 5};
        RentalFilter f;
        QVERIFY(rentalsGrouped(f));
        // In the grouped form a and c belong to buildings b1 and b2, so they are not lease rows; b
        // and d have no building and remain, in the order of the filter.
        QCOMPARE(leaseIds(shown, rentalsLeaseRows(f, shown)), (QStringList{"b", "d"}));
        // Another sort ends the grouping, and the leases of buildings then become rows along with
        // the others.
        f.sort = QStringLiteral("name");
        QVERIFY(!rentalsGrouped(f));
        QCOMPARE(leaseIds(shown, rentalsLeaseRows(f, shown)), (QStringList{"a", "b", "c", "d"}));
        f = RentalFilter();
        // Narrowing by payment period ends the grouping too, even with the default sort, so the
        // four leases kept are four rows.
        f.everies = {2};
        QVERIFY(!rentalsGrouped(f));
        QCOMPARE(rentalsLeaseRows(f, shown).size(), 4);
    }

    void emptyLine()
    {
        RentalsPage page;
        RentalFiltered shown;
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::NoRentals);
        // A draft on the page counts as content: once there is one, an empty result means that the
        // filter matched nothing, not that there are no rentals. Showing the draft is then enough
        // for no empty line at all.
        RentalDraft d;
        d.id = QStringLiteral("d1");
        page.drafts = {d};
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::NoMatch);
        shown.drafts = {d};
        QCOMPARE(rentalsEmpty(page, shown), RentalsEmpty::None);
        // The same holds for a page with a lease and no drafts: shown is empty again, so the
        // answer is NoMatch.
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
        // Zero and negative amounts read as no rent, just as text that is no number does.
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
        // A missing rent is turned into an empty string here so that it can be compared with the
        // column; a rent that was read keeps its digits, so 4200.5 is not padded to two places.
        QCOMPARE(got ? got->toString() : QString(), rent);
    }

    // A facet holds one choice at most: choosing another entry replaces it,
    // choosing the chosen one (or "all") clears it; a choice no longer offered
    // shows the "all" text while it still narrows.
    void dropDown_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QStringList>("texts");
        // For each entry, the set the facet would hold after that entry is chosen.
        QTest::addColumn<QList<QStringList>>("stores");
        QTest::addColumn<int>("checked"); // the entry checked (-1: none)
        // The entries' texts are their words alone: the chosen one is checked,
        // not marked in its words.
        const QStringList texts{"כל החוזים", "פעילים", "הסתיימו"};
        QTest::newRow("nothing chosen")
            << QStringList() << "כל החוזים" << texts << QList<QStringList>{{}, {"active"}, {"ended"}} << 0;
        // With "ended" chosen, its own entry stores the empty set, which clears the facet, while
        // "active" stores itself alone and so replaces the choice.
        QTest::newRow("one chosen")
            << QStringList{"ended"} << "הסתיימו" << texts << QList<QStringList>{{}, {"active"}, {}} << 2;
        QTest::newRow("chosen but no longer offered")
            << QStringList{"ending"} << "כל החוזים" << texts << QList<QStringList>{{}, {"active"}, {"ended"}} << -1;
    }
    void dropDown()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, pill);
        QFETCH(QStringList, texts);
        QFETCH(QList<QStringList>, stores);
        QFETCH(int, checked);
        const QList<std::pair<QString, QString>> items{{"active", "פעילים"}, {"ended", "הסתיימו"}};
        const QSet<QString> sel(chosen.cbegin(), chosen.cend());
        QCOMPARE(rentalDropText(QStringLiteral("כל החוזים"), items, sel), pill);
        const auto entries = rentalDropEntries(QStringLiteral("כל החוזים"), items, sel);
        QStringList gotTexts;
        QList<QStringList> gotStores;
        for (const auto &e : entries) {
            // gotTexts has one text for each entry already passed, so its size is this entry's
            // index. The comparison must stay above the append, or the index would be one too
            // high. With -1 no entry may be checked.
            QCOMPARE(e.chosen, gotTexts.size() == checked);
            gotTexts.append(e.text);
            QStringList set(e.stores.cbegin(), e.stores.cend());
            gotStores.append(set);
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotStores, stores);
    }

    // The payment periods' integer keys take the same rules.
    void dropDownOfPeriods()
    {
        const QList<std::pair<qint64, QString>> items{{1, "חודשי"}, {3, "רבעוני"}};
        QCOMPARE(rentalDropText(QStringLiteral("כל התדירויות"), items, QSet<qint64>{3}), QStringLiteral("רבעוני"));
        const auto entries = rentalDropEntries(QStringLiteral("כל התדירויות"), items, QSet<qint64>{3});
        // With 3 chosen, the entry for 1 stores {1} and not {1, 3}, and the entry for 3 stores
        // nothing.
        QCOMPARE(entries.at(1).stores, QSet<qint64>{1});
        QVERIFY(entries.at(2).stores.isEmpty());
    }

    void sortMenu_data()
    {
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<int>("checked");
        QTest::newRow("default") << "urgency" << "מיון: דחיפות (ברירת מחדל)" << 0;
        QTest::newRow("by name") << "name" << "מיון: שם שוכר (א-ת)" << 4;
        QTest::newRow("contract end") << "ends" << "מיון: סוף חוזה (הקרוב קודם)" << 7;
        // An unknown sort borrows the default's text for the pill, but no menu entry is checked,
        // since none has that id.
        QTest::newRow("unknown reads as the default") << "zzz" << "מיון: דחיפות (ברירת מחדל)" << -1;
    }
    void sortMenu()
    {
        QFETCH(QString, sort);
        QFETCH(QString, pill);
        QFETCH(int, checked);
        QCOMPARE(rentalSortText(sort), pill);
        const auto entries = rentalSortEntries(sort);
        QCOMPARE(entries.size(), 8);
        QStringList ids;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            ids.append(entries.at(i).id);
            QCOMPARE(entries.at(i).chosen, i == checked);
            QVERIFY(!entries.at(i).text.contains(u'✓'));
        }
        // The order is part of the rule: the checked positions in the rows above, 0, 4 and 7, are
        // places in this list.
        QCOMPARE(ids, (QStringList{"urgency", "open_desc", "rent_desc", "rent_asc", "name", "address", "payday", "ends"}));
    }

    void resetShows()
    {
        RentalFilter f;
        QVERIFY(!rentalShowsReset(f));
        f.sort = QStringLiteral("payday");
        QVERIFY(rentalShowsReset(f)); // a sort alone
        f = RentalFilter();
        // A facet alone is enough to show the reset, with the sort left at its default.
        f.everies = {1};
        QVERIFY(rentalShowsReset(f));
    }

    // Each figure names what it counts: the month's rent, not its income; what is
    // not in yet, not the open charges.
    void figureLabels_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("received");
        QTest::newRow("a month") << "2025-03" << "צפוי במרץ" << "התקבל עבור מרץ";
        QTest::newRow("no month") << "" << "צפוי ב" << "התקבל";
        // Month 13 has no name, so the period is treated like an empty one and the received label
        // leaves its month part out.
        QTest::newRow("a month that does not read") << "2025-13" << "צפוי ב" << "התקבל";
    }
    void figureLabels()
    {
        QFETCH(QString, period);
        QFETCH(QString, expected);
        QFETCH(QString, received);
        const RentalsFigureLabels labels = rentalsFigureLabels(period);
        QCOMPARE(labels.expected, expected);
        QCOMPARE(labels.received, received);
        // These two labels name no month and stay the same whatever the period.
        QCOMPARE(labels.open, QStringLiteral("עוד לא התקבל"));
        QCOMPARE(labels.late, QStringLiteral("באיחור"));
    }
};

PELVO_TEST_GUILESS_MAIN(TestRentalsList)
#include "tst_rentalslist.moc"
