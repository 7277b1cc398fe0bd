/*
 * Checks the list that ties titles to extra search words: parsing its JSON, normalising entries,
 * dropping repeats, finding the words for a title and matching a query against them. The list is
 * state shared by the whole program, so a test that reads it first sets its source through
 * SearchWords::Internal::reset(). That source is mostly a Resource, a loader that returns fixed
 * JSON and counts its calls. The rows for of() and hit() run against the same WORDS text, so a
 * change there touches both tables.
 */
#include "Core/data/SearchWords.h"
#include "tests/TestMain.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

using SearchWords::Entry;

namespace SearchWords {
// QCOMPARE finds this overload by argument-dependent lookup, so it must stand in the namespace of
// Entry. An entry a with the words x and y prints as "a → x, y". Qt Test frees the returned array
// itself.
char *toString(const Entry &e)
{
    return QTest::toString(e.term + u" → "_s + e.words.join(u", "_s));
}
} // namespace SearchWords

namespace {

// Stands for the shipped resource and counts how often it is read.
struct Resource
{
    // Left unset, it makes the loader report that there is no resource, which differs from an
    // empty text.
    std::optional<QString> json;
    // Shared because the installed loader works on a copy: with a plain int the test would go on
    // reading its own 0.
    std::shared_ptr<int> reads = std::make_shared<int>(0);

    void install() const
    {
        // Captures copies and not this, since the loader outlives temporaries such as
        // Resource{}.install().
        SearchWords::Internal::reset([json = json, reads = reads]() {
            ++*reads;
            return json;
        });
    }
};

// (No raw string here: moc does not read them.)
const QString WORDS =
    u"{"
    u"    \"_\": {\"note\": [\"ignored\"]},"
    u"    \"addons\": {"
    u"        \"=תוספים\": [\"addons\", \"plugins\", \"Add-ons\"],"
    u"        \"שופיפיי\": [\"shopify\", \"חנות\", \"store\"]"
    u"    },"
    u"    \"stores\": {"
    u"        \"שופיפיי\": [\"Store\", \"online\"],"
    u"        \"ווקומרס\": [\"woocommerce\", \"חנות\"]"
    u"    },"
    u"    \"broken\": {\"משכורות\": [\"payroll\", 3]},"
    u"    \"list\": [\"x\", \"y\"],"
    u"    \"quotes\": {\"  מע\\\"מ\\t\": [\"VAT\", \"מס ערך מוסף\"], \"צ׳קים\": [\"Cheques\"]}"
    u"}"_s;

} // namespace

class tst_SearchWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase();

    void parse_data();
    void parse();
    void setNormalises();
    void unique();
    void missingResource();
    void of_data();
    void of();
    void hit_data();
    void hit();
    void shippedList();
};

void tst_SearchWords::cleanupTestCase()
{
    // An empty function brings back the built-in source, so no loader of a test stays behind.
    SearchWords::Internal::reset({});
}

void tst_SearchWords::parse_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QList<Entry>>("expected");

    // Text that does not parse, or whose root is not an object, gives an empty list and no error.
    QTest::newRow("not JSON") << u"{"_s << QList<Entry>{};
    QTest::newRow("array") << u"[{\"a\": {\"b\": [\"c\"]}}]"_s << QList<Entry>{};
    QTest::newRow("notes only") << u"{\"_\": {\"t\": [\"w\"]}}"_s << QList<Entry>{};
    // One value of the wrong type costs the whole group: b is a string, so a is lost too, while
    // group h still gives c.
    QTest::newRow("group of the wrong shape skipped whole")
        << u"{\"g\": {\"a\": [\"x\"], \"b\": \"y\"}, \"h\": {\"c\": [\"z\"]}}"_s
        << QList<Entry>{{u"c"_s, {u"z"_s}}};
    // A term with an empty word list still makes an entry.
    QTest::newRow("a list instead of a group")
        << u"{\"g\": [\"a\"], \"h\": {\"c\": []}}"_s << QList<Entry>{{u"c"_s, {}}};
    // Words are joined under the term's first place and repeats stay: x, y and then y, z give x,
    // y, y, z. Dropping repeats is a later step.
    QTest::newRow("term in two groups gets both")
        << u"{\"g\": {\"a\": [\"x\", \"y\"]}, \"h\": {\"a\": [\"y\", \"z\"], \"b\": [\"w\"]}}"_s
        << QList<Entry>{{u"a"_s, {u"x"_s, u"y"_s, u"y"_s, u"z"_s}}, {u"b"_s, {u"w"_s}}};
}

void tst_SearchWords::parse()
{
    QFETCH(QString, json);
    QFETCH(QList<Entry>, expected);
    QCOMPARE(SearchWords::parse(json), expected);
}

void tst_SearchWords::setNormalises()
{
    // This source holds nothing, so list() can only show what set() puts in.
    Resource{}.install();
    SearchWords::set({
        {u" Shop'Ify\t"_s, {u"STORE"_s, u"store "_s, u"\"Shop\""_s}},
        {u"shopify"_s, {u"x"_s}},
        {u"=תוספים\n"_s, {}},
    });
    // Terms and words are lower-cased, trimmed of spaces and tabs and freed of quote marks. STORE
    // and "store " become equal, so one store is left, in its first place.
    const QList<Entry> expected = {
        {u"shopify"_s, {u"store"_s, u"shop"_s}},
        {u"shopify"_s, {u"x"_s}}, // equal terms are not merged
        {u"=תוספים\n"_s, {}},     // line breaks are not trimmed
    };
    QCOMPARE(SearchWords::list(), expected);
}

void tst_SearchWords::unique()
{
    // The first occurrence keeps its place: b, a, b, c, a gives b, a, c. The result is not sorted.
    QCOMPARE(SearchWords::unique({u"b"_s, u"a"_s, u"b"_s, u"c"_s, u"a"_s}),
             (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    QCOMPARE(SearchWords::unique({}), QStringList{});
}

void tst_SearchWords::missingResource()
{
    const Resource missing;
    missing.install();
    QCOMPARE(SearchWords::of(u"תוספים"_s), QStringList{});
    QVERIFY(!SearchWords::hit(u"addons"_s, u"תוספים"_s));
    QCOMPARE(SearchWords::of(u"שופיפיי"_s), QStringList{});
    QCOMPARE(SearchWords::list(), QList<Entry>{});
    // Four look-ups, one read: that the resource is missing is remembered too, and not tried again
    // at each call.
    QCOMPARE(*missing.reads, 1);

    // A blank title asks for nothing at all.
    Resource counted{WORDS};
    counted.install();
    QCOMPARE(SearchWords::of(u" \t"_s), QStringList{});
    // Installing reads nothing, and a blank title is answered before the list is loaded.
    QCOMPARE(*counted.reads, 0);
}

void tst_SearchWords::of_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("expected");

    // The term starts with "=" in WORDS, which limits it to titles equal to it as a whole. A term
    // without that sign may stand inside a longer title.
    QTest::newRow("whole title") << u"תוספים"_s << QStringList{u"addons"_s, u"plugins"_s, u"add-ons"_s};
    QTest::newRow("whole title, case and spaces") << u" \tתוספים "_s
                                                  << QStringList{u"addons"_s, u"plugins"_s, u"add-ons"_s};
    QTest::newRow("longer title is not the whole") << u"תוספים חדשים"_s << QStringList{};
    QTest::newRow("line break is not trimmed") << u"תוספים\n"_s << QStringList{};
    // The second group adds Store and online. Store normalises to the store already there, so only
    // online is new.
    QTest::newRow("term in two groups") << u"חיבור שופיפיי"_s
                                        << QStringList{u"shopify"_s, u"חנות"_s, u"store"_s, u"online"_s};
    QTest::newRow("two terms, each word once")
        << u"שופיפיי או ווקומרס"_s
        << QStringList{u"shopify"_s, u"חנות"_s, u"store"_s, u"online"_s, u"woocommerce"_s};
    // The term in WORDS has an ASCII quote mark and blanks around it, the title a Hebrew
    // gershayim. Both sides lose their marks before they are compared.
    QTest::newRow("quote marks in term and title") << u"דוח מע״מ"_s << QStringList{u"vat"_s, u"מס ערך מוסף"_s};
    QTest::newRow("geresh in the term, apostrophe in the title") << u"צ'קים דחויים"_s << QStringList{u"cheques"_s};
    // The number 3 among its words drops the group "broken", and this term with it.
    QTest::newRow("skipped group") << u"משכורות"_s << QStringList{};
    QTest::newRow("no term") << u"לקוחות"_s << QStringList{};
}

void tst_SearchWords::of()
{
    QFETCH(QString, title);
    QFETCH(QStringList, expected);
    Resource{WORDS}.install();
    QCOMPARE(SearchWords::of(title), expected);
    QCOMPARE(SearchWords::of(title), expected); // remembered
}

void tst_SearchWords::hit_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("expected");

    QTest::newRow("whole word") << u"plugins"_s << u"תוספים"_s << true;
    QTest::newRow("beginning of a word") << u"Plug"_s << u"תוספים"_s << true;
    QTest::newRow("inside a word") << u"-on"_s << u"תוספים"_s << true;
    // The letter p does occur in plugins, so the refusal comes from the length: a query needs at
    // least two characters.
    QTest::newRow("one character") << u"p"_s << u"תוספים"_s << false;
    QTest::newRow("one character after trimming") << u"  p "_s << u"תוספים"_s << false;
    QTest::newRow("one letter with points") << u"שָׁ"_s << u"תוספים"_s << false;
    // On a Hebrew keyboard the keys j, b, u type חנו, the beginning of חנות.
    QTest::newRow("typed in the wrong layout") << u"jbu"_s << u"שופיפיי"_s << true;
    // Without its quote mark the query is ער, which is found inside ערך.
    QTest::newRow("quote marks in the query") << u"ע\"ר"_s << u"מע\"מ"_s << true;
    QTest::newRow("title without words") << u"plugins"_s << u"לקוחות"_s << false;
    QTest::newRow("no word holds it") << u"xyz"_s << u"תוספים"_s << false;
    QTest::newRow("empty query") << QString() << u"תוספים"_s << false;
}

void tst_SearchWords::hit()
{
    QFETCH(QString, query);
    QFETCH(QString, title);
    QFETCH(bool, expected);
    Resource{WORDS}.install();
    QCOMPARE(SearchWords::hit(query, title), expected);
}

void tst_SearchWords::shippedList()
{
    // From here on the real list is read. The checks ask only for a few words, so the list can
    // grow without breaking them.
    SearchWords::Internal::reset({});
    QVERIFY(!SearchWords::list().isEmpty());
    QVERIFY(SearchWords::of(u"תוספים"_s).contains(u"addons"_s));
    QVERIFY(SearchWords::hit(u"plug"_s, u"תוספים"_s));
    QVERIFY(SearchWords::hit(u"shop"_s, u"שופיפיי"_s));
}

PELVO_TEST_GUILESS_MAIN(tst_SearchWords)
#include "tst_searchwords.moc"
