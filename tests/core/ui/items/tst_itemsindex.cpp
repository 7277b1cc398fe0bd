// The catalog's kept search texts and sort ranks give what the direct search
// and the columns' own comparisons give, for every query and column, in Hebrew
// and in English, whether the index made them itself or took them made in the
// thread pool; what was made from a list replaced meanwhile, or names ranked in
// a language no longer shown, is not taken.

#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/ui/items/ItemsIndex.h"
#include "Core/ui/items/ItemsModel.h"
#include "tests/TestMain.h"

#include <QCollator>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

Item catalogItem(const char *id, const QString &name, const QString &sku, const QString &description, int net,
                 std::optional<int> gross = std::nullopt)
{
    Item it;
    it.id = QString::fromLatin1(id);
    it.name = name;
    it.sku = sku;
    it.description = description;
    it.unitPrice = Decimal(net);
    if (gross)
        it.grossUnitPrice = Decimal(*gross);
    return it;
}

// Hebrew and Latin names (one with its points, one composed and one decomposed
// accent, one with gershayim), equal names and prices, empty fields.
QList<Item> indexFixture()
{
    return {
        catalogItem("he", QStringLiteral("ייעוץ שיווקי"), QStringLiteral("CON-1"), QStringLiteral("שעה של ייעוץ"), 600),
        catalogItem("logo", QStringLiteral("Logo design"), QStringLiteral("LG-7"), QString(), 1500, 1770),
        catalogItem("points", QStringLiteral("שָׁלוֹם בית"), QStringLiteral("xlg"), QStringLiteral("חודשית"), 900),
        catalogItem("composed", QStringLiteral("Café"), QStringLiteral("B-2"), QStringLiteral("כולל LG בתיאור"), 50),
        catalogItem("decomposed", QStringLiteral("Cafe\u0301 noir"), QStringLiteral("b-20"), QString(), 50),
        catalogItem("quoted", QStringLiteral("מק״ט מיוחד"), QStringLiteral("Q\"1"), QStringLiteral("ע\"י הספק"), 1770),
        catalogItem("empty", QString(), QString(), QString(), 0),
        catalogItem("same1", QStringLiteral("הדרכה"), QStringLiteral("con-1"), QString(), 900),
        catalogItem("same2", QStringLiteral("הדרכה"), QStringLiteral("CON-1"), QStringLiteral("ÉCOLE"), 900, 900),
        catalogItem("latin", QStringLiteral("apple"), QStringLiteral("Z"), QStringLiteral("école"), 1770),
        catalogItem("upper", QStringLiteral("Apple"), QStringLiteral("a"), QString(), 600, 1770),
    };
}

QStringList idsAt(const QList<Item> &items, const QList<qsizetype> &at)
{
    QStringList out;
    for (const qsizetype i : at)
        out.append(items.at(i).id);
    return out;
}

QStringList idsOf(const QList<Item> &items)
{
    QStringList out;
    for (const Item &i : items)
        out.append(i.id);
    return out;
}

// Every query through the kept texts against the direct search.
void compareSearch(const ItemsIndex &index, const QList<Item> &items)
{
    const QStringList queries = {
        QString(), QStringLiteral("   "), QStringLiteral("י"), QStringLiteral("ייעוץ"), QStringLiteral("ש"),
        QStringLiteral("שָׁ"), QStringLiteral("שלום"), QStringLiteral("לוֹם"), QStringLiteral("logo"),
        QStringLiteral("LOGO DES"), QStringLiteral("lg"), QStringLiteral("LG-"), QStringLiteral("ךע") /* lg on the Hebrew keys */,
        QStringLiteral("kud") /* לוג on the English keys */, QStringLiteral("café"), QStringLiteral("cafe\u0301"),
        QStringLiteral("cafe"), QStringLiteral("école"), QStringLiteral("ECOLE"), QStringLiteral("מקט"),
        QStringLiteral("מק\"ט"), QStringLiteral("q1"), QStringLiteral("q\"1"), QStringLiteral("עי"),
        QStringLiteral("con-1"), QStringLiteral("b-2"), QStringLiteral("הדרכה"), QStringLiteral("apple"),
        QStringLiteral("noir"), QStringLiteral("zzq"), QStringLiteral("\u0301")};
    int found = 0;
    for (const QString &q : queries) {
        const QStringList direct = idsOf(matching(items, q));
        QCOMPARE(idsAt(items, index.matching(q)), direct);
        found += !direct.isEmpty();
    }
    // Equal answers are not all empty ones.
    QVERIFY(found * 4 > queries.size() * 3);
}

// The shown price's order, the codes' text order and the names' collated order
// (an empty name first) in the interface's language, as the columns compared
// them one pair at a time.
using Before = std::function<bool(const Item &, const Item &)>;
QList<std::pair<const char *, Before>> directOrders()
{
    auto collator = std::make_shared<QCollator>(QLocale(I18n::lang()));
    return {
        {"name",
         [collator](const Item &a, const Item &b) {
             if (a.name.isEmpty() || b.name.isEmpty())
                 return a.name.isEmpty() && !b.name.isEmpty();
             return collator->compare(a.name, b.name) < 0;
         }},
        {"sku", [](const Item &a, const Item &b) { return a.sku < b.sku; }},
        {"price", [](const Item &a, const Item &b) { return itemShownPrice(a) < itemShownPrice(b); }},
    };
}

// Each column both ways by the kept ranks against its direct order: the same
// items in the same order, ties in the list's order.
void compareSorts(const ItemsIndex &index, const QList<Item> &items)
{
    const std::function<int(qsizetype)> ranks[] = {[&](qsizetype at) { return index.nameRank(at); },
                                                   [&](qsizetype at) { return index.skuRank(at); },
                                                   [&](qsizetype at) { return index.priceRank(at); }};
    const auto orders = directOrders();
    for (int c = 0; c < 3; ++c) {
        for (const bool ascending : {true, false}) {
            QList<qsizetype> kept(items.size());
            std::iota(kept.begin(), kept.end(), qsizetype(0));
            QList<qsizetype> direct = kept;
            const auto &rank = ranks[c];
            const Before &before = orders.at(c).second;
            std::stable_sort(kept.begin(), kept.end(), [&](qsizetype a, qsizetype b) {
                return ascending ? rank(a) < rank(b) : rank(b) < rank(a);
            });
            std::stable_sort(direct.begin(), direct.end(), [&](qsizetype a, qsizetype b) {
                return ascending ? before(items.at(a), items.at(b)) : before(items.at(b), items.at(a));
            });
            QVERIFY2(idsAt(items, kept) == idsAt(items, direct),
                     qPrintable(I18n::lang() + u' ' + QLatin1String(orders.at(c).first) + (ascending ? u'+' : u'-')
                                + u' ' + idsAt(items, kept).join(u',')));
        }
    }
}

ItemsIndex madeInPool(const QList<Item> &items, const QString &lang)
{
    auto making = Async::runInPool([items, lang] {
        ItemsIndex made(items);
        made.prepare(lang);
        return made;
    });
    return Async::waitFor(std::move(making));
}

} // namespace

class TestItemsIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { I18n::use(QStringLiteral("he")); }
    void keptSearchAndSortsAreTheDirectOnes();
    void madeInThePoolIsTakenOnlyForItsList();
};

void TestItemsIndex::keptSearchAndSortsAreTheDirectOnes()
{
    const QList<Item> items = indexFixture();
    // One index through both languages: its names are ranked again when the
    // language moves on.
    ItemsIndex index(items);
    for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en"), QStringLiteral("he")}) {
        I18n::use(lang);
        index.languageMoved();
        compareSearch(index, items);
        compareSorts(index, items);
        if (QTest::currentTestFailed())
            return;
    }
    // The languages do order the names apart: Hebrew letters first in Hebrew.
    const auto first = [&] {
        qsizetype best = 0;
        for (qsizetype i = 1; i < items.size(); ++i)
            if (index.nameRank(i) == 1)
                best = i;
        return items.at(best).id;
    };
    QVERIFY(first() != QStringLiteral("latin") && first() != QStringLiteral("upper"));
    I18n::use(QStringLiteral("en"));
    index.languageMoved();
    QVERIFY(first() == QStringLiteral("latin") || first() == QStringLiteral("upper"));
}

void TestItemsIndex::madeInThePoolIsTakenOnlyForItsList()
{
    I18n::use(QStringLiteral("he"));
    const QList<Item> items = indexFixture();

    // Taken by the list it was made from, before any search or sort.
    ItemsIndex shown(items);
    QVERIFY(!shown.textsMade());
    QVERIFY(shown.adopt(madeInPool(items, QStringLiteral("he"))));
    QVERIFY(shown.textsMade());
    compareSearch(shown, items);
    compareSorts(shown, items);
    if (QTest::currentTestFailed())
        return;

    // Names ranked in English while Hebrew is shown: the texts are taken, the
    // names ranked again in Hebrew.
    ItemsIndex other(items);
    QVERIFY(other.adopt(madeInPool(items, QStringLiteral("en"))));
    compareSorts(other, items);
    if (QTest::currentTestFailed())
        return;

    // The list replaced while its texts were made: a list of other items, and one
    // of equal items that are not the same, take nothing and give their own
    // rows and orders. The first item renamed and repriced: texts and ranks of
    // the old list would still find it and place it first.
    QList<Item> renamed = items;
    renamed[0].name = QStringLiteral("zeta");
    renamed[0].unitPrice = Decimal(99999);
    QList<Item> equal = items;
    equal.detach();
    for (const QList<Item> &now : {renamed, equal}) {
        ItemsIndex replaced(now);
        QVERIFY(!replaced.adopt(madeInPool(items, QStringLiteral("he"))));
        QVERIFY(!replaced.textsMade());
        compareSearch(replaced, now);
        compareSorts(replaced, now);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(ItemsIndex(renamed).matching(QStringLiteral("ייעוץ שיווקי")).isEmpty());
}

PELVO_TEST_GUILESS_MAIN(TestItemsIndex)
#include "tst_itemsindex.moc"
