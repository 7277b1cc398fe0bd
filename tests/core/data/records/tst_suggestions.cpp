/*
 * Decodes small JSON objects with Suggestions::of and compares the record with one built by hand.
 * Members of the wrong kind read as defaults instead of raising an error, and blank texts are
 * dropped while kept ones stay untrimmed. No state passes between the cases, so they can run in
 * any order.
 */
#include "Core/data/records/Suggestions.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestSuggestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void empty();
    void complete();
    void listsKeepOnlyNonBlankStrings();
    void byType();
    void slogans();
    void pendingOnlyForTrue();
    void byTypeOrderPlaysNoPart();
};

void TestSuggestions::empty()
{
    // The second object gives each of its members a kind that cannot be read, with array and
    // object swapped for byType and slogans.
    for (const char *json : {"{}", R"({"activity":3,"titles":"x","byType":[],"slogans":{},"catalog":null})"}) {
        const Suggestions s = Suggestions::of(jobj(json));
        QCOMPARE(s, Suggestions());
        QCOMPARE(qHash(s), qHash(Suggestions()));
    }
}

void TestSuggestions::complete()
{
    const Suggestions s = Suggestions::of(jobj(R"({"activity":"מאפייה","titles":["עוגות"],"notes":["תודה"],
        "items":["לחם","חלה"],"pending":true,"byType":{"receipt":{"titles":["קבלה על עוגה"],"notes":["שולם"]}},
        "slogans":[{"he":"טרי מהתנור","en":"Fresh from the oven"}],"catalog":["בגט"]})"));
    Suggestions expected;
    expected.activity = "מאפייה";
    expected.titles = {"עוגות"};
    expected.notes = {"תודה"};
    expected.items = {"לחם", "חלה"};
    expected.pending = true;
    // SuggestGroup is filled by position: titles first, then notes.
    expected.byType.insert("receipt", SuggestGroup{{"קבלה על עוגה"}, {"שולם"}});
    expected.slogans = {SloganIdea{"טרי מהתנור", "Fresh from the oven"}};
    expected.catalog = {"בגט"};
    QCOMPARE(s, expected);
}

void TestSuggestions::listsKeepOnlyNonBlankStrings()
{
    const Suggestions s = Suggestions::of(jobj(R"({"titles":["חשבון","","   ",5," חשבון ","\n\t",null,"\u00a0"],
        "notes":["a"],"items":[" b"],"catalog":["", "c "]})"));
    QCOMPARE(s.titles, (QStringList{"חשבון", " חשבון "}));
    QCOMPARE(s.notes, QStringList{"a"});
    QCOMPARE(s.items, QStringList{" b"});
    QCOMPARE(s.catalog, QStringList{"c "});
}

void TestSuggestions::byType()
{
    const Suggestions s = Suggestions::of(jobj(R"({"byType":{"receipt":{"notes":["x"," "]},"quote":"skip",
        "order":{"titles":["t"],"notes":"n"},"invoice":null}})"));
    // Keys come back in sorted order, although receipt stands first in the text; a text or null
    // value makes no entry.
    QCOMPARE(s.byType.keys(), (QList<QString>{"order", "receipt"}));
    QCOMPARE(s.byType.value("receipt"), (SuggestGroup{{}, {"x"}}));
    QCOMPARE(s.byType.value("order"), (SuggestGroup{{"t"}, {}}));
}

void TestSuggestions::slogans()
{
    // The "he" text decides: blank or missing, it drops the slogan even when "en" is filled. A
    // missing or non-text "en" only becomes empty.
    const Suggestions s = Suggestions::of(jobj(R"({"slogans":[{"he":"   ","en":"Filled"},{"he":"מלא"},
        "text",{"en":"no he"},{"he":" עם רווח ","en":5}]})"));
    QCOMPARE(s.slogans, (QList<SloganIdea>{{"מלא", ""}, {" עם רווח ", ""}}));
}

void TestSuggestions::pendingOnlyForTrue()
{
    QVERIFY(!Suggestions::of(jobj(R"({"pending":"true"})")).pending);
    QVERIFY(!Suggestions::of(jobj(R"({"pending":1})")).pending);
    QVERIFY(Suggestions::of(jobj(R"({"pending":true})")).pending);
}

void TestSuggestions::byTypeOrderPlaysNoPart()
{
    const Suggestions a = Suggestions::of(jobj(R"({"byType":{"a":{"titles":["1"]},"b":{"notes":["2"]}}})"));
    const Suggestions b = Suggestions::of(jobj(R"({"byType":{"b":{"notes":["2"]},"a":{"titles":["1"]}}})"));
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    // The text "1" moves from titles to notes under the same key, so equality has to look inside
    // the groups.
    const Suggestions c = Suggestions::of(jobj(R"({"byType":{"a":{"notes":["1"]},"b":{"notes":["2"]}}})"));
    QVERIFY(!(a == c));
}

PELVO_TEST_GUILESS_MAIN(TestSuggestions)
#include "tst_suggestions.moc"
