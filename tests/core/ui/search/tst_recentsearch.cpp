// The recent searches of a business kept in the user defaults: what a recorded
// search leaves in each list (trimming, the quote-mark form, the limit of six),
// what reading leaves out, forgetting entries, and one business's record apart
// from another's.

#include "Core/UserDefaults.h"
#include "Core/data/SecretStore.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/search/RecentSearch.h"
#include "tests/TestMain.h"

#include <QTest>

#include <memory>

namespace {

// Drives RecentSearch against user defaults held in memory and reads the result back through its
// load. A table row is a short script of steps that `run` applies to business b1; the slot then
// compares the queries and the opened entries left, newest first. Other slots write a raw record
// under the storage key to see what load accepts, or look for the key itself. Each slot run makes
// its own Store, so nothing carries over between rows.
struct Store
{
    // Must stay declared above `store`, whose initializer takes this pointer; members are
    // initialized in order of declaration. Keeping it here also lets a test look at the raw keys.
    std::shared_ptr<MemoryUserDefaults> prefs = std::make_shared<MemoryUserDefaults>();
    SessionStore store{QStringLiteral("https://prod.example"), std::make_shared<MemorySecretStore>(), prefs};
};

// The last text is the same for each client, so entries made here differ just by id and name.
RecentOpen client(const QString &id, const QString &name = QStringLiteral("לקוח"))
{
    return {QStringLiteral("c"), id, name, QStringLiteral("515151515")};
}

// Applies "q:<text>" (a search), "o:<id>" (a client opened with no query),
// "x:<id>" (removeOpened) and "r:<text>" (removeQuery) in order.
void run(UserDefaults &store, const QStringList &steps)
{
    // The two characters of the prefix are cut off and the rest is passed on untouched, spaces
    // included, so trimming is left to RecentSearch. A step with another prefix is skipped without
    // a failure, so a typing slip in a table shows just through its result.
    for (const QString &step : steps) {
        const QString arg = step.mid(2);
        if (step.startsWith(u"q:"))
            RecentSearch::keep(store, QStringLiteral("b1"), std::nullopt, arg);
        else if (step.startsWith(u"o:"))
            RecentSearch::keep(store, QStringLiteral("b1"), client(arg), QString());
        else if (step.startsWith(u"x:"))
            RecentSearch::removeOpened(store, QStringLiteral("b1"), client(arg, QStringLiteral("other title")));
        else if (step.startsWith(u"r:"))
            RecentSearch::removeQuery(store, QStringLiteral("b1"), arg);
    }
}

// Gives ids alone; entries of different kinds with the same id look alike here, so the test on
// kinds compares the fields instead.
QStringList openedIds(const RecentSearchData &d)
{
    QStringList ids;
    for (const RecentOpen &o : d.opened)
        ids.append(o.id);
    return ids;
}

} // namespace

class TstRecentSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("qs");
        QTest::addColumn<QStringList>("opened");

        QTest::newRow("trimmed, newest first") << QStringList{"q:ab", "q: כהן \n"} << QStringList{"כהן", "ab"}
                                               << QStringList{};
        QTest::newRow("one character or blank is no query")
            << QStringList{"q:a", "q:   ", "q:א"} << QStringList{} << QStringList{};
        // A letter with a combining point is one character.
        QTest::newRow("one letter with a point") << QStringList{"q:ש\u05C1"} << QStringList{} << QStringList{};
        // The first spelling uses the Hebrew mark U+05F4 and the last the plain double quote. They
        // count as one query, which moves ahead of "xy" in the spelling typed last.
        QTest::newRow("same without quote marks moves once, new spelling")
            << QStringList{"q:מע\u05F4מ", "q:xy", "q:מע\"מ"} << QStringList{"מע\"מ", "xy"} << QStringList{};
        // Unlike quote marks, letter case is not evened out when queries are compared.
        QTest::newRow("letter case keeps both") << QStringList{"q:Ab", "q:ab"} << QStringList{"ab", "Ab"}
                                                << QStringList{};
        QTest::newRow("six kept")
            << QStringList{"q:q1", "q:q2", "q:q3", "q:q4", "q:q5", "q:q6", "q:q7"}
            << QStringList{"q7", "q6", "q5", "q4", "q3", "q2"} << QStringList{};
        // After six opens the list is 6 5 4 3 2 1. Opening 2 again gives 2 6 5 4 3 1 without
        // growing it, and opening 7 then pushes out 1.
        QTest::newRow("opened again moves first, six kept")
            << QStringList{"o:1", "o:2", "o:3", "o:4", "o:5", "o:6", "o:2", "o:7"} << QStringList{}
            << QStringList{"7", "2", "6", "5", "4", "3"};
        // `run` removes with a different name from the one stored, and the entry still goes.
        QTest::newRow("forget by kind and id, title aside")
            << QStringList{"o:1", "o:2", "x:1"} << QStringList{} << QStringList{"2"};
        // Recording trims, but removing does not: " ab" matches nothing and "ab" stays, while "cd"
        // goes.
        QTest::newRow("forget a query exactly, spaces count")
            << QStringList{"q:ab", "q:cd", "r: ab", "r:cd"} << QStringList{"ab"} << QStringList{};
    }
    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, qs);
        QFETCH(QStringList, opened);
        Store s;
        run(s.store.prefs(), steps);
        const RecentSearchData d = RecentSearch::load(s.store.prefs(), QStringLiteral("b1"));
        QCOMPARE(d.qs, qs);
        QCOMPARE(openedIds(d), opened);
        // The steps wrote to b1, so another business must still read as an empty record.
        QCOMPARE(RecentSearch::load(s.store.prefs(), QStringLiteral("b2")), RecentSearchData{});
    }

    void newTitleReplacesOldAndKindsDiffer()
    {
        Store s;
        RecentSearch::keep(s.store.prefs(), {}, client(QStringLiteral("1"), QStringLiteral("ישן")), QString());
        RecentSearch::keep(s.store.prefs(), {}, RecentOpen{QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("חשבונית"), QString()}, QString());
        // Matches the first entry by kind and id, so it replaces that entry and moves to the
        // front. The "d" entry shares the id 1 but not the kind, and stays second. The same call
        // records the query too.
        RecentSearch::keep(s.store.prefs(), {}, client(QStringLiteral("1"), QStringLiteral("חדש")), QStringLiteral("ab"));
        const RecentSearchData d = RecentSearch::load(s.store.prefs(), QString());
        QCOMPARE(d.opened.size(), 2);
        QCOMPARE(d.opened[0].t, QStringLiteral("חדש"));
        QCOMPARE(d.opened[1].k, QStringLiteral("d"));
        QCOMPARE(d.qs, QStringList{QStringLiteral("ab")});
        // No business: the key is the bare prefix.
        QVERIFY(s.prefs->contains(QStringLiteral("recent_search:")));
    }

    // Two degrees of damage: a record of the wrong shape is dropped whole, while a well-formed one
    // loses just its blank entries.
    void unreadableRecords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("qs");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("not JSON") << "{oops" << QStringList{} << QStringList{};
        QTest::newRow("no qs") << R"({"opened":[]})" << QStringList{} << QStringList{};
        // One opened entry without a field spoils the whole record, so the good query "ab" is lost
        // with it.
        QTest::newRow("entry lacks d") << R"({"opened":[{"k":"c","id":"1","t":"x"}],"qs":["ab"]})" << QStringList{}
                                       << QStringList{};
        QTest::newRow("number for a query") << R"({"opened":[],"qs":[5]})" << QStringList{} << QStringList{};
        QTest::newRow("empty kind or id and blank queries left out")
            << R"({"opened":[{"k":"","id":"1","t":"","d":""},{"k":"c","id":"","t":"","d":""},{"k":"c","id":"2","t":"","d":""}],"qs":["  ","ab"]})"
            << QStringList{"ab"} << QStringList{"2"};
    }
    void unreadableRecords()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, qs);
        QFETCH(QStringList, opened);
        Store s;
        // Writes past RecentSearch, under the key it uses for b1: the prefix followed by the
        // business id.
        s.store.setText(QStringLiteral("recent_search:b1"), stored);
        const RecentSearchData d = RecentSearch::load(s.store.prefs(), QStringLiteral("b1"));
        QCOMPARE(d.qs, qs);
        QCOMPARE(openedIds(d), opened);
        // The next recorded search writes a valid record over it.
        RecentSearch::keep(s.store.prefs(), QStringLiteral("b1"), std::nullopt, QStringLiteral("zz"));
        // What load could read is kept behind the new query: the last row gives "zz", "ab", and
        // the rows read as empty give "zz" alone.
        QCOMPARE(RecentSearch::load(s.store.prefs(), QStringLiteral("b1")).qs, QStringList{QStringLiteral("zz")} + qs);
    }
};

PELVO_TEST_APPLESS_MAIN(TstRecentSearch)
#include "tst_recentsearch.moc"
