/*
 * Exercises the I18n translator through its static functions, feeding it small tables built in
 * memory and comparing what lookups, language switches, plurals and the compiled tables give back.
 * Tests that translate mostly go through install(), which loads a table and then makes its
 * language current; tests about reading files pass in a Dictionary that records each request. The
 * loaded table, current language and cache are shared by the whole process, so cleanup() returns
 * to Hebrew after each run, yet the last table stays loaded. Tests that count reads therefore call
 * forgetTables() before they begin. The last test checks the bundled tables themselves.
 */
#include "Core/data/I18n.h"
#include "tests/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// QJsonObject keeps its keys sorted and unique, so the order of the pairs is lost and the last of
// two equal keys wins.
QString tableJson(const QList<std::pair<QString, QString>> &entries)
{
    QJsonObject o;
    for (const auto &[k, v] : entries)
        o.insert(k, v);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Installs a table and makes its language current, reading nothing.
void install(const QString &lang, const QList<std::pair<QString, QString>> &entries)
{
    // The load has to come first. It records lang as the loaded table, so use() finds it in place
    // and the empty dictionary is never needed.
    I18n::load(tableJson(entries), lang);
    I18n::use(lang, {});
    // By default a failing QCOMPARE returns from this helper only, and the calling test runs on.
    QCOMPARE(I18n::lang(), lang);
}

// Forgets whichever table is installed, so the next switch reads again.
void forgetTables() { I18n::load(u"{}"_s, u"none"_s); }

// A dictionary that hands out fixed texts and counts what it was asked.
struct Dictionary
{
    // Language code to the JSON text handed out for it. A code that is absent gives nullopt, which
    // stands for a missing file and is not the same as an empty text.
    QHash<QString, QString> files;
    // Held by shared pointer so that the copies captured by fn() append to the list the test later
    // reads.
    std::shared_ptr<QStringList> asked = std::make_shared<QStringList>();

    I18n::Dictionary fn() const
    {
        // The files are copied at this moment, so whatever is inserted after fn() is called does
        // not reach the function already returned. The requests, in contrast, go to the shared
        // list.
        return [files = files, asked = asked](const QString &lang) -> std::optional<QString> {
            asked->append(lang);
            if (files.contains(lang))
                return files.value(lang);
            return std::nullopt;
        };
    }
};

// Hebrew source to English. Some entries are there for one edge case: "until {1}, from {0}" swaps
// its values, "{0} items{2}" has a number its key lacks, and the two keys about selected documents
// begin with the same text. There is on purpose no plain entry for "ימים", which is known only
// through "{0} ימים".
const QList<std::pair<QString, QString>> EN = {
    {u"שמירה"_s, u"Save"_s},
    {u"ביטול"_s, u"Cancel"_s},
    {u"אישור"_s, u"OK"_s},
    {u"סגירה"_s, u"Close"_s},
    {u"מחיקה"_s, u"Delete"_s},
    {u"חברה"_s, u"Company"_s},
    {u"שעתי"_s, u"Hourly"_s},
    {u"לכל המסמכים"_s, u"All documents"_s},
    {u"{0} ימים"_s, u"{0} days"_s},
    {u"חלק {0} מתוך {1}"_s, u"Part {0} of {1}"_s},
    {u"מ{0} עד {1}"_s, u"until {1}, from {0}"_s},
    {u"{0} פריטים"_s, u"{0} items{2}"_s},
    {u"לקוח מסוג {0}"_s, u"Client of type {0}"_s},
    {u"נבחרו {0} מסמכים"_s, u"{0} documents selected"_s},
    {u"נבחרו {0} מסמכים מתוך {1}"_s, u"{0} of {1} documents selected"_s},
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot named after a test with _data
// added fills the rows, and that test then runs once for each row.
class tst_I18n : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void code_data();
    void code();
    void decide_data();
    void decide();
    void deviceWithoutLocale_data();
    void deviceWithoutLocale();
    void switching();
    void tablesThatLeaveHebrew_data();
    void tablesThatLeaveHebrew();
    void compileEdgesAndPatterns();
    void compileOrderAndSeq();
    void locale();
    void names();

    void hebrewAndNonHebrewPassThrough();
    void translate_data();
    void translate();
    void wordByWordIsNoted_data();
    void wordByWordIsNoted();
    void arrowsFollowDirection();
    void contextPicksOneMeaning();
    void pluralRules_data();
    void pluralRules();
    void pluralPicksTheForm_data();
    void pluralPicksTheForm();
    void candidatesPreferFewerHebrewLetters();
    void templatesAreFilledAfterTranslation();
    void cacheResetsPastItsBound();
    void lookupsDuringSwitches();

    void shippedTables();
};

void tst_I18n::cleanup()
{
    // Qt Test calls this after every data row too, also when a check has failed. Hebrew is the
    // source language and needs no table, so an empty dictionary will do; the switch also empties
    // the cache.
    I18n::use(u"he"_s, {});
}

// The tag is cut at its first separator once leading ones are skipped, lower-cased, and the old
// code iw becomes he. "-_ar-EG" thus gives "ar", and a tag with nothing but separators gives an
// empty string.
void tst_I18n::code_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    QTest::newRow("he-IL") << u"he-IL"_s << u"he"_s;
    QTest::newRow("iw") << u"iw"_s << u"he"_s;
    QTest::newRow("iw_IL") << u"iw_IL"_s << u"he"_s;
    QTest::newRow("EN_us") << u"EN_us"_s << u"en"_s;
    QTest::newRow("zh-Hans") << u"zh-Hans"_s << u"zh"_s;
    QTest::newRow("leading separators") << u"-_ar-EG"_s << u"ar"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("separators only") << u"-_-"_s << QString();
}

void tst_I18n::code()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(I18n::code(tag), expected);
}

void tst_I18n::decide_data()
{
    // The optional keeps "nothing stored" apart from a stored string that is not a usable choice,
    // such as "auto" or "de".
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QStringList>("device");
    QTest::addColumn<QString>("autoLang");
    QTest::addColumn<QString>("lang");

    const std::optional<QString> none;
    // fr is not among the offered languages, so it is passed over, and ar-EG is reduced to ar.
    QTest::newRow("first known device language") << none << QStringList{u"fr-FR"_s, u"ar-EG"_s} << u"ar"_s << u"ar"_s;
    QTest::newRow("old Hebrew tag") << none << QStringList{u"iw-IL"_s} << u"he"_s << u"he"_s;
    QTest::newRow("no device languages") << none << QStringList{} << u"en"_s << u"en"_s;
    QTest::newRow("no known device language") << none << QStringList{u"zh-Hans"_s} << u"en"_s << u"en"_s;
    QTest::newRow("stored choice wins") << std::optional(u"ru"_s) << QStringList{u"he-IL"_s} << u"he"_s << u"ru"_s;
    QTest::newRow("stored auto is no choice") << std::optional(u"auto"_s) << QStringList{u"ar"_s} << u"ar"_s << u"ar"_s;
    QTest::newRow("stored German is no choice") << std::optional(u"de"_s) << QStringList{u"en-GB"_s} << u"en"_s << u"en"_s;
    // The device's answer is still worked out when a stored choice overrules it: autoLang is en
    // while the language is he.
    QTest::newRow("stored Hebrew") << std::optional(u"he"_s) << QStringList{u"en-US"_s} << u"en"_s << u"he"_s;
}

void tst_I18n::decide()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QStringList, device);
    QFETCH(QString, autoLang);
    QFETCH(QString, lang);

    // Two rows in a row end in English. Without this the second would find the English table
    // already loaded, read nothing, and the check of d.asked would fail.
    forgetTables();
    Dictionary d;
    // The entry has no placeholder. A table with placeholder keys only would leave the language at
    // Hebrew, as tablesThatLeaveHebrew shows.
    for (const auto &l : {u"en"_s, u"ar"_s, u"ru"_s})
        d.files.insert(l, tableJson({{u"שמירה"_s, l + u" save"_s}}));
    I18n::decide(stored, device, d.fn());
    QCOMPARE(I18n::autoLang(), autoLang);
    QCOMPARE(I18n::lang(), lang);
    // At most the one file of the language chosen is read.
    QCOMPARE(*d.asked, lang == u"he" ? QStringList() : QStringList{lang});
}

void tst_I18n::deviceWithoutLocale_data()
{
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("hebrew");
    QTest::newRow("nothing set") << QString() << QString() << QString() << true;
    QTest::newRow("the C locale") << QString() << QString() << u"C.UTF-8"_s << true;
    QTest::newRow("POSIX everywhere") << u"POSIX"_s << QString() << QString() << true;
    QTest::newRow("LANG names a language") << QString() << QString() << u"ru_RU.UTF-8"_s << false;
    QTest::newRow("LC_MESSAGES names one") << QString() << u"en_US.UTF-8"_s << QString() << false;
    // LC_ALL outranks LANG even when it holds just "C", so the English in LANG is not seen and the
    // result is Hebrew.
    QTest::newRow("LC_ALL over LANG") << u"C"_s << QString() << u"en_US.UTF-8"_s << true;
}

// A first run on a machine whose environment names no language opens in Hebrew.
void tst_I18n::deviceWithoutLocale()
{
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(bool, hebrew);
    const QList<std::pair<const char *, QString>> vars{{"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
    // The environment belongs to the whole process, so the former values are kept here and put
    // back below.
    QList<std::pair<const char *, QByteArray>> kept;
    for (const auto &[name, value] : vars) {
        kept.append({name, qgetenv(name)});
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    // The result is stored and not yet checked. A check that failed at this point would return
    // before the variables are restored and leave the changed environment to later tests.
    const QStringList device = I18n::deviceLanguages();
    for (const auto &[name, value] : kept) {
        // qgetenv gives an empty array for an unset variable, and such a variable is removed again
        // instead of being set to an empty value.
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Hebrew is expected as the one and only entry. For the other rows this asks only that the
    // list be something else, not which languages it holds.
    QCOMPARE(device == QStringList{u"he"_s}, hebrew);
    if (hebrew) {
        forgetTables();
        I18n::decide(std::nullopt, device, {});
        QCOMPARE(I18n::lang(), u"he"_s);
    }
}

void tst_I18n::switching()
{
    // d.asked is compared over the whole test, so it must start with none of the languages loaded.
    forgetTables();
    Dictionary d;
    d.files.insert(u"en"_s, tableJson({{u"שמירה"_s, u"Save"_s}}));
    d.files.insert(u"ru"_s, tableJson({{u"שמירה"_s, u"Сохранить"_s}}));

    // Missing file: stays Hebrew.
    I18n::use(u"ar"_s, d.fn());
    QCOMPARE(I18n::lang(), u"he"_s);

    I18n::use(u"en"_s, d.fn());
    QCOMPARE(I18n::lang(), u"en"_s);
    QCOMPARE(I18n::t(u"שמירה"_s), u"Save"_s);
    // Asking for the language that is already current reads nothing.
    I18n::use(u"en"_s, d.fn());
    // Hebrew keeps the English tables; going back reads nothing.
    I18n::use(u"he"_s, d.fn());
    QCOMPARE(I18n::t(u"שמירה"_s), u"שמירה"_s);
    I18n::use(u"en"_s, d.fn());
    QCOMPARE(I18n::t(u"שמירה"_s), u"Save"_s);
    // Five calls of use() led to two reads: the one for the missing ar and the first one for en.
    QCOMPARE(*d.asked, (QStringList{u"ar"_s, u"en"_s}));

    // Another language replaces the tables; English is then read again.
    I18n::use(u"ru"_s, d.fn());
    QCOMPARE(I18n::t(u"שמירה"_s), u"Сохранить"_s);
    I18n::use(u"en"_s, d.fn());
    QCOMPARE(*d.asked, (QStringList{u"ar"_s, u"en"_s, u"ru"_s, u"en"_s}));

    // A failed switch does not disturb what is installed.
    I18n::use(u"ar"_s, d.fn());
    QCOMPARE(I18n::lang(), u"he"_s);
    // The current language and the loaded table are separate things: lang() is now he while the
    // English table is still the one loaded.
    QCOMPARE(I18n::installed().loaded, std::optional(u"en"_s));
}

void tst_I18n::tablesThatLeaveHebrew_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("installs"); // the tables change, though the language stays Hebrew

    QTest::newRow("not JSON") << u"{\"שמירה\": "_s << false;
    QTest::newRow("array") << u"[\"שמירה\"]"_s << false;
    // One value that is not a string rejects the whole table, so the good "Save" entry beside it
    // is not taken over either.
    QTest::newRow("a number value") << u"{\"שמירה\": \"Save\", \"ביטול\": 3}"_s << false;
    QTest::newRow("a null value") << u"{\"שמירה\": null}"_s << false;
    QTest::newRow("empty object") << u"{}"_s << true;
    // The table is accepted and replaces the old one, but it has no exact entry, and without one
    // the language does not change.
    QTest::newRow("placeholders only") << u"{\"{0} ימים\": \"{0} days\"}"_s << true;
}

void tst_I18n::tablesThatLeaveHebrew()
{
    QFETCH(QString, json);
    QFETCH(bool, installs);

    // Russian is installed first so that a rejected file can be told from an accepted one: after a
    // rejection ru is still loaded, after an acceptance it is en.
    install(u"ru"_s, {{u"שמירה"_s, u"Сохранить"_s}});
    Dictionary d;
    d.files.insert(u"en"_s, json);
    I18n::use(u"en"_s, d.fn());
    QCOMPARE(I18n::lang(), u"he"_s);
    QCOMPARE(I18n::t(u"שמירה"_s), u"שמירה"_s);
    const I18n::Tables tables = I18n::installed();
    QCOMPARE(tables.loaded, std::optional(installs ? u"en"_s : u"ru"_s));
    // One flag serves both outcomes. An accepted table here has no exact entries, while after a
    // rejection the Russian entry is still there.
    QCOMPARE(tables.exact.isEmpty(), installs);
}

void tst_I18n::compileEdgesAndPatterns()
{
    // Six keys, all with placeholders, so none becomes an exact entry. Three of them give an edge
    // entry and three a pattern, but not the same three.
    I18n::load(tableJson({
                   {u"{0} ימים"_s, u"{0} days"_s},
                   {u"ב{0}"_s, u"in {0}"_s},
                   {u"חלק {0} מתוך {1}"_s, u"Part {0} of {1}"_s},
                   {u"{0} {1}"_s, u"{1} {0}"_s},
                   {u"א {0} ב"_s, u"nothing"_s},
                   {u"{0}  ,  חדשים"_s, u" {0}  new  "_s},
               }),
               u"en"_s);
    const I18n::Tables tables = I18n::installed();
    QVERIFY(tables.exact.isEmpty());

    // A key with a single placeholder at one end also gives its remaining text as an entry of its
    // own: "{0} ימים" to "{0} days" yields "ימים" to "days".
    QCOMPARE(tables.edge.value(u"ימים"_s), u"days"_s);
    QCOMPARE(tables.edge.value(u"ב"_s), u"in"_s);
    // Value spaces around "{0}" collapse to one, then the ends are trimmed.
    QCOMPARE(tables.edge.value(u",  חדשים"_s), u"new"_s);
    // The other keys give no edge: two have two placeholders, and "א {0} ב" has text on both
    // sides.
    QCOMPARE(tables.edge.size(), 3);

    // Patterns are filed under one word of their key, the anchor, which here is the only word
    // there is.
    const QList<I18n::Pattern> days = tables.byWord.value(u"ימים"_s);
    QCOMPARE(days.size(), 1);
    // lit counts the characters of the key outside its placeholders, spaces included: one space
    // and four letters make 5.
    QCOMPARE(days[0].lit, 5);
    QCOMPARE(days[0].order, QList<qint64>{0});
    QVERIFY(!days[0].reG);
    QCOMPARE(days[0].out, u"{0} days"_s);
    QVERIFY(days[0].re.match(u"12 ימים"_s).hasMatch());
    // The expression has to cover the text to its end, so a further word prevents the match.
    QVERIFY(!days[0].re.match(u"12 ימים נוספים"_s).hasMatch());

    // The longer word is the anchor: "מתוך" has four letters and "חלק" three.
    const QList<I18n::Pattern> part = tables.byWord.value(u"מתוך"_s);
    QCOMPARE(part.size(), 1);
    // "חלק " is 4 characters and " מתוך " is 6, which makes 10.
    QCOMPARE(part[0].lit, 10);
    // order lists the placeholder numbers as they appear in the key from its start, so that
    // captured parts can be matched to their numbers.
    QCOMPARE(part[0].order, (QList<qint64>{0, 1}));
    QVERIFY(part[0].reG);
    QVERIFY(part[0].reG->isValid());
    // The only other word with two Hebrew letters is the anchor of its own key.
    QVERIFY(!tables.byWord.contains(u"חלק"_s));
    QVERIFY(tables.byWord.contains(u"חדשים"_s));
    // "ב{0}", "{0} {1}" and "א {0} ב" give no pattern.
    QCOMPARE(tables.byWord.size(), 3);
}

void tst_I18n::compileOrderAndSeq()
{
    // Keys sort by code point; metacharacters in keys are literal text.
    I18n::load(tableJson({
                   {u"שלב {1} (מתוך {0}) [רשות]"_s, u"step {1} of {0}"_s},
                   {u"אחד"_s, u"one"_s},
                   {u"שלב {0}.*"_s, u"step {0} any"_s},
                   {u"שלב {99999999999999999999}"_s, u"huge"_s},
               }),
               u"en"_s);
    const I18n::Tables tables = I18n::installed();
    // Three keys begin with this word, but the one with brackets has a longer word and is filed
    // under that.
    const QList<I18n::Pattern> steps = tables.byWord.value(u"שלב"_s);
    QCOMPARE(steps.size(), 2);
    // seq is the key's place in sorted order, counted from 0 over all keys, plain ones too. "אחד"
    // takes 0, "שלב {0}.*" 1, the bracketed key 2 and the one with the huge number 3.
    QCOMPARE(steps[0].seq, 1);
    QCOMPARE(steps[0].out, u"step {0} any"_s);
    QCOMPARE(steps[1].seq, 3);
    QCOMPARE(steps[1].order, QList<qint64>{0}); // too large a number counts as 0

    // The longest word with Hebrew letters is the anchor, brackets and all.
    const QList<I18n::Pattern> optional = tables.byWord.value(u"[רשות]"_s);
    QCOMPARE(optional.size(), 1);
    QCOMPARE(optional[0].seq, 2);
    // {1} stands before {0} in this key, so the first captured part belongs to number 1.
    QCOMPARE(optional[0].order, (QList<qint64>{1, 0}));

    QVERIFY(steps[0].re.match(u"שלב 3.*"_s).hasMatch());
    // Were ".*" taken as an expression and not as text, "3xx" would match here.
    QVERIFY(!steps[0].re.match(u"שלב 3xx"_s).hasMatch());
    QVERIFY(optional[0].re.match(u"שלב 2 (מתוך 5) [רשות]"_s).hasMatch());
    QVERIFY(!optional[0].re.match(u"שלב 2 מתוך 5 רשות"_s).hasMatch());
}

void tst_I18n::locale()
{
    QCOMPARE(I18n::localeName(u"he"_s), u"he_IL"_s);
    // The region is IL for every language. The suffix, in the form ICU uses for locale keywords,
    // asks for the digits 0-9, where Arabic could otherwise bring its own.
    QCOMPARE(I18n::localeName(u"ar"_s), u"ar_IL@numbers=latn"_s);
    QCOMPARE(I18n::localeName(u"ru"_s), u"ru_IL"_s);
    QCOMPARE(I18n::localeName(u"en"_s), u"en_IL"_s);
    QCOMPARE(I18n::locale(u"he"_s).language(), QLocale::Hebrew);
    QCOMPARE(I18n::locale(u"ar"_s).language(), QLocale::Arabic);
    QCOMPARE(I18n::locale(u"ru"_s).language(), QLocale::Russian);
}

void tst_I18n::names()
{
    QCOMPARE(I18n::LANGS.size(), size_t(4));
    QCOMPARE(I18n::LANGS[0].toString(), u"he"_s);
    QCOMPARE(I18n::nameOf(u"he"), std::optional(u"עברית"_s));
    QCOMPARE(I18n::nameOf(u"ar"), std::optional(u"العربية"_s));
    QCOMPARE(I18n::nameOf(u"ru"), std::optional(u"Русский"_s));
    QCOMPARE(I18n::nameOf(u"de"), std::nullopt);
    QVERIFY(I18n::isLang(u"en"));
    // The test is case-sensitive, unlike code(), which lower-cases. A raw tag has to go through
    // code() before it is checked here.
    QVERIFY(!I18n::isLang(u"EN"));
}

void tst_I18n::hebrewAndNonHebrewPassThrough()
{
    install(u"en"_s, EN);
    QCOMPARE(I18n::t(u"123 abc, !"_s), u"123 abc, !"_s);
    QCOMPARE(I18n::t(QString()), QString());
    I18n::use(u"he"_s, {});
    QCOMPARE(I18n::t(u"שמירה"_s), u"שמירה"_s);
}

void tst_I18n::translate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact") << u"שמירה"_s << u"Save"_s;
    QTest::newRow("surrounding white space kept") << u"  שמירה\n"_s << u"  Save\n"_s;
    QTest::newRow("direction marks dropped") << u"\u200Fשמירה\u2069"_s << u"Save"_s;
    // When nothing is translated the text comes back as it was given, marks included, and not in
    // its cleaned form.
    QTest::newRow("direction marks kept when untranslated") << u"\u200Fלא ידוע"_s << u"\u200Fלא ידוע"_s;
    QTest::newRow("inner white space collapsed") << u"לכל \t\n  המסמכים"_s << u"All documents"_s;
    QTest::newRow("no-break space read as a space") << u"לכל\u00A0המסמכים"_s << u"All documents"_s;
    QTest::newRow("space before a direction mark") << u"לכל \u200Fהמסמכים"_s << u"All documents"_s;
    QTest::newRow("two lines") << u"שמירה\nביטול"_s << u"Save\nCancel"_s;
    QTest::newRow("a line untranslated") << u"שמירה\nלא ידוע"_s << u"Save\nלא ידוע"_s;

    QTest::newRow("number filled in") << u"5 ימים"_s << u"5 days"_s;
    QTest::newRow("the template itself") << u"{0} ימים"_s << u"{0} days"_s;
    // Found through the edge entry made from "{0} ימים", since the table has no plain entry for
    // this word.
    QTest::newRow("edge entry alone") << u"ימים"_s << u"days"_s;
    QTest::newRow("two numbers") << u"חלק 2 מתוך 7"_s << u"Part 2 of 7"_s;
    // "מ" is joined to the word after it, so {0} captures "ינואר" and {1} "מרץ". Neither has an
    // entry, so both stay Hebrew in their new places.
    QTest::newRow("parts in another order") << u"מינואר עד מרץ"_s << u"until מרץ, from ינואר"_s;
    // The key has no {2}, so that number in the translation is replaced by nothing.
    QTest::newRow("placeholder the key lacks") << u"3 פריטים"_s << u"3 items"_s;
    QTest::newRow("Hebrew part translated") << u"לקוח מסוג חברה"_s << u"Client of type Company"_s;
    QTest::newRow("Hebrew part left") << u"לקוח מסוג עמותה"_s << u"Client of type עמותה"_s;
    QTest::newRow("longer fixed text first") << u"נבחרו 3 מסמכים מתוך 9"_s << u"3 of 9 documents selected"_s;

    QTest::newRow("piece before a separator") << u"שעתי · 120"_s << u"Hourly · 120"_s;
    QTest::newRow("unknown piece stays") << u"שעתי | לא ידוע"_s << u"Hourly | לא ידוע"_s;
    QTest::newRow("colon separator") << u"שעתי: חברה"_s << u"Hourly: Company"_s;

    QTest::newRow("four words") << u"שמירה ביטול אישור סגירה"_s << u"Save Cancel OK Close"_s;
    // Every word here has an entry, so the count alone decides: up to four words are translated
    // one by one, and five are left as they are.
    QTest::newRow("five words") << u"שמירה ביטול אישור סגירה מחיקה"_s << u"שמירה ביטול אישור סגירה מחיקה"_s;
    QTest::newRow("words with Latin") << u"שמירה PDF"_s << u"Save PDF"_s;

    // Characters at the ends that are not Hebrew are set aside, the middle is looked up, and the
    // ends are put back around it.
    QTest::newRow("non-Hebrew ends") << u"(שמירה)"_s << u"(Save)"_s;
    QTest::newRow("Latin start kept") << u"3. שמירה"_s << u"3. Save"_s;
    QTest::newRow("nothing known") << u"טקסט שאין לו תרגום"_s << u"טקסט שאין לו תרגום"_s;
}

void tst_I18n::translate()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The switch in cleanup() and the one made here leave the cache empty, so the first lookup
    // below is really worked out.
    install(u"en"_s, EN);
    QCOMPARE(I18n::t(text), expected);
    // A second time from the cache, unchanged.
    QCOMPARE(I18n::t(text), expected);
}

void tst_I18n::wordByWordIsNoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byWords");
    QTest::newRow("whole entry") << u"לכל המסמכים"_s << false;
    QTest::newRow("template") << u"חלק 2 מתוך 7"_s << false;
    QTest::newRow("pieces with entries") << u"שעתי · חברה"_s << false;
    QTest::newRow("untranslated") << u"טקסט שאין לו תרגום"_s << false;
    QTest::newRow("words") << u"שמירה ביטול"_s << true;
    // Hebrew translated whole between ends of other letters is no phrase made of words.
    QTest::newRow("a word and Latin at its end") << u"שמירה PDF"_s << false;
    QTest::newRow("words around Latin") << u"שמירה PDF ביטול"_s << true;
    // The part captured by {0}, "חברה שעתי", has no entry as a whole and is built from words,
    // which marks the entire result.
    QTest::newRow("words in a template") << u"לקוח מסוג חברה שעתי"_s << true;
    QTest::newRow("words in a piece") << u"שעתי · שמירה ביטול"_s << true;
    QTest::newRow("words on a line") << u"שמירה\nביטול אישור"_s << true;
}

void tst_I18n::wordByWordIsNoted()
{
    QFETCH(QString, text);
    QFETCH(bool, byWords);
    install(u"en"_s, EN);
    // The switch inside install() has cleared the notes of the previous row.
    QVERIFY(I18n::wordByWord().isEmpty());
    const QString shown = I18n::t(text);
    // The notes run from the text shown back to the Hebrew source, so they are looked up by the
    // translation.
    QCOMPARE(I18n::wordByWord().contains(shown), byWords);
    if (byWords)
        QCOMPARE(I18n::wordByWord().value(shown), text);
    // Still known when the text comes from the cache; forgotten with the language.
    QCOMPARE(I18n::t(text), shown);
    // Only the complete text is noted. A piece, line or captured part built from words adds no
    // entry of its own.
    QCOMPARE(I18n::wordByWord().size(), byWords ? 1 : 0);
    // Choosing the language that is already current clears the notes as well.
    I18n::use(u"en"_s, {});
    QVERIFY(I18n::wordByWord().isEmpty());
}

void tst_I18n::arrowsFollowDirection()
{
    install(u"en"_s, EN);
    // In a language written from left to right the arrow has to turn round to keep pointing
    // forward. Arabic runs the same way as Hebrew, so below its arrow stays.
    QCOMPARE(I18n::t(u"לכל המסמכים ←"_s), u"All documents →"_s);
    QCOMPARE(I18n::t(u"→ לכל המסמכים"_s), u"← All documents"_s);
    install(u"ru"_s, {{u"לכל המסמכים"_s, u"Все документы"_s}});
    QCOMPARE(I18n::t(u"לכל המסמכים ←"_s), u"Все документы →"_s);
    install(u"ar"_s, {{u"לכל המסמכים"_s, u"كل المستندات"_s}});
    QCOMPARE(I18n::t(u"לכל המסמכים ←"_s), u"كل المستندات ←"_s);
}

void tst_I18n::candidatesPreferFewerHebrewLetters()
{
    install(u"en"_s, EN);
    // Equal counts: the lines, translated one by one, are kept.
    QCOMPARE(I18n::t(u"חברה\nשמירה ביטול"_s), u"Company\nSave Cancel"_s);
    // The lookup of the whole text wins only when it leaves strictly fewer.
    install(u"en"_s, {{u"שמירה"_s, u"Save"_s}, {u"שמירה ביטול"_s, u"Save and cancel"_s}});
    // Line by line the result would be "Save" and an untranslated "ביטול", leaving 5 Hebrew
    // letters. With the line break read as a space the whole text has an entry and leaves none.
    QCOMPARE(I18n::t(u"שמירה\nביטול"_s), u"Save and cancel"_s);
    // A partly translated candidate beats none at all.
    QCOMPARE(I18n::t(u"שמירה · לא ידוע"_s), u"Save · לא ידוע"_s);
}

void tst_I18n::templatesAreFilledAfterTranslation()
{
    install(u"en"_s, EN);
    // The template is looked up with {0} still in it, and the value is put in afterwards.
    QCOMPARE(I18n::t(u"נבחרו {0} מסמכים"_s, {u"4"_s}), u"4 documents selected"_s);
    QCOMPARE(I18n::fill(u"{1} מתוך {0}, שוב {1}"_s, {u"a"_s, u"b"_s}), u"b מתוך a, שוב b"_s);
    // A filled-in value is not searched again; a number without a value stays.
    QCOMPARE(I18n::fill(u"{0} / {1} / {2}"_s, {u"{1}"_s, u"x"_s}), u"{1} / x / {2}"_s);
    I18n::use(u"he"_s, {});
    // Hebrew skips the translation but not the filling.
    QCOMPARE(I18n::t(u"נבחרו {0} מסמכים"_s, {u"4"_s}), u"נבחרו 4 מסמכים"_s);
}

void tst_I18n::cacheResetsPastItsBound()
{
    install(u"en"_s, EN);
    QCOMPARE(I18n::cacheSize(), 0);
    I18n::t(u"abc"_s); // no Hebrew: not kept
    QCOMPARE(I18n::cacheSize(), 0);
    // 0 to 4000 makes 4001 different texts. None has a full translation, and they are cached all
    // the same.
    for (int i = 0; i <= 4000; ++i)
        I18n::t(u"טקסט "_s + QString::number(i));
    QCOMPARE(I18n::cacheSize(), 4001);
    // The bound is checked when a new text comes in: more than 4000 are held, so the cache is
    // emptied and then keeps this one alone.
    I18n::t(u"שמירה"_s);
    QCOMPARE(I18n::cacheSize(), 1);
    I18n::use(u"he"_s, {});
    QCOMPARE(I18n::cacheSize(), 0);
}

void tst_I18n::lookupsDuringSwitches()
{
    const QString en = tableJson(EN);
    const QString ru = tableJson({{u"שמירה"_s, u"Сохранить"_s}, {u"{0} ימים"_s, u"{0} дн."_s}});
    install(u"en"_s, EN);

    std::atomic<bool> stop = false;
    // The readers only count. A QCOMPARE inside the lambda would return from the lambda alone, so
    // the verdict is left to the main thread.
    std::atomic<int> wrong = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            // A lookup may fall in an English, Russian or Hebrew moment, so any of the three
            // answers is right. What must not appear is a mixture or an empty text. The second set
            // does the same for a pattern lookup.
            const QSet<QString> allowed{u"Save"_s, u"Сохранить"_s, u"שמירה"_s};
            const QSet<QString> days{u"7 days"_s, u"7 дн."_s, u"7 ימים"_s};
            while (!stop) {
                // The two lookups may see different languages, so each is compared with its own
                // set and they are not expected to agree.
                if (!allowed.contains(I18n::t(u"שמירה"_s)) || !days.contains(I18n::t(u"7 ימים"_s)))
                    ++wrong;
                if (!I18n::isLang(I18n::lang()))
                    ++wrong;
            }
        });
    // No check may return between here and the joins: destroying a thread that has not been joined
    // ends the process.
    for (int round = 0; round < 200; ++round) {
        I18n::load(round % 2 ? ru : en, round % 2 ? u"ru"_s : u"en"_s);
        // The language is Hebrew or the one just loaded, so no dictionary is needed. Round 3, for
        // example, loads and uses ru, while round 4 loads en and goes to he.
        I18n::use(round % 3 ? u"he"_s : (round % 2 ? u"ru"_s : u"en"_s), {});
    }
    stop = true;
    for (auto &t : readers)
        t.join();
    QCOMPARE(wrong.load(), 0);
}

void tst_I18n::contextPicksOneMeaning()
{
    const QString debit = I18n::inContext(u"debit", u"חובה"_s);
    // The context is joined to the text with U+0004, the separator gettext also uses, so the two
    // meanings are separate keys of one table.
    QCOMPARE(debit, u"debit"_s + QChar(0x0004) + u"חובה"_s);
    install(u"en"_s, {{u"חובה"_s, u"Required"_s}, {debit, u"Debit"_s}, {u"זכות"_s, u"Credit"_s}});
    QCOMPARE(I18n::t(debit), u"Debit"_s);
    QCOMPARE(I18n::t(u"חובה"_s), u"Required"_s); // the plain text keeps its own meaning
    // A context without an entry of its own: the text's own translation.
    QCOMPARE(I18n::t(I18n::inContext(u"credit", u"זכות"_s)), u"Credit"_s);
    I18n::use(u"he"_s, {});
    // In Hebrew the context and its separator are taken off, so they do not reach the screen.
    QCOMPARE(I18n::t(debit), u"חובה"_s);
}

// Each count is paired with the form at the same place in the second list, so the two lists of a
// row must be equally long.
void tst_I18n::pluralRules_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<QList<int>>("forms");
    QTest::newRow("he") << u"he"_s << QList<qint64>{0, 1, 2, 11} << QList<int>{1, 0, 1, 1};
    // The sign is ignored: -1 takes the form for one.
    QTest::newRow("en") << u"en"_s << QList<qint64>{0, 1, 2, 21, -1} << QList<int>{1, 0, 1, 1, 0};
    // one: 1, 21, 101; few: 2-4, 22-24; many: 0, 5-20, 111-114.
    QTest::newRow("ru") << u"ru"_s << QList<qint64>{1, 21, 101, 2, 4, 22, 0, 5, 11, 12, 14, 20, 111, 112, 25}
                        << QList<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // zero, one, two, few (3-10 in the hundreds), many (11-99), other (100-102).
    QTest::newRow("ar") << u"ar"_s << QList<qint64>{0, 1, 2, 3, 10, 103, 11, 99, 111, 100, 101, 102, 200}
                        << QList<int>{0, 1, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 5};
}

void tst_I18n::pluralRules()
{
    QFETCH(QString, lang);
    QFETCH(QList<qint64>, counts);
    QFETCH(QList<int>, forms);
    // The count is given as the message, since the loop would otherwise not tell which one failed.
    for (qsizetype i = 0; i < counts.size(); ++i)
        QVERIFY2(I18n::pluralForm(lang, counts[i]) == forms[i], qPrintable(QString::number(counts[i])));
}

void tst_I18n::pluralPicksTheForm_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("forms"); // the table's entry; none in Hebrew
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("shown");
    // One table entry holds all forms of a language in the order pluralForm() numbers them, with
    // this mark between them.
    const QString mark(I18n::PLURAL_MARK);
    QTest::newRow("he one") << u"he"_s << QString() << qint64(1) << u"1 קובץ"_s;
    QTest::newRow("he many") << u"he"_s << QString() << qint64(2) << u"2 קבצים"_s;
    QTest::newRow("en one") << u"en"_s << u"{0} file"_s + mark + u"{0} files"_s << qint64(1) << u"1 file"_s;
    QTest::newRow("en many") << u"en"_s << u"{0} file"_s + mark + u"{0} files"_s << qint64(0) << u"0 files"_s;
    const QString ru = u"{0} файл"_s + mark + u"{0} файла"_s + mark + u"{0} файлов"_s;
    QTest::newRow("ru one") << u"ru"_s << ru << qint64(21) << u"21 файл"_s;
    QTest::newRow("ru few") << u"ru"_s << ru << qint64(3) << u"3 файла"_s;
    QTest::newRow("ru many") << u"ru"_s << ru << qint64(12) << u"12 файлов"_s;
    // The forms for zero, one and two contain no {0}, so the count does not show in them.
    const QString ar = QStringList{u"لا ملفات"_s, u"ملف واحد"_s, u"ملفان"_s, u"{0} ملفات"_s, u"{0} ملفًا"_s, u"{0} ملف"_s}.join(mark);
    QTest::newRow("ar zero") << u"ar"_s << ar << qint64(0) << u"لا ملفات"_s;
    QTest::newRow("ar two") << u"ar"_s << ar << qint64(2) << u"ملفان"_s;
    QTest::newRow("ar few") << u"ar"_s << ar << qint64(7) << u"7 ملفات"_s;
    QTest::newRow("ar many") << u"ar"_s << ar << qint64(15) << u"15 ملفًا"_s;
    QTest::newRow("ar other") << u"ar"_s << ar << qint64(100) << u"100 ملف"_s;
    // Fewer forms than the language has: the last one stands for the rest.
    QTest::newRow("ru short entry") << u"ru"_s << u"{0} файл"_s + mark + u"{0} файлов"_s << qint64(5) << u"5 файлов"_s;
    // The count is grouped in threes, as every other number shows.
    QTest::newRow("he thousands") << u"he"_s << QString() << qint64(1244) << u"1,244 קבצים"_s;
    QTest::newRow("en thousands") << u"en"_s << u"{0} file"_s + mark + u"{0} files"_s << qint64(-1234567)
                                  << u"-1,234,567 files"_s;
    // No counted entry: the plural's own translation.
    QTest::newRow("en plain entry") << u"en"_s << QString() << qint64(1) << u"1 files"_s;
}

void tst_I18n::pluralPicksTheForm()
{
    QFETCH(QString, lang);
    QFETCH(QString, forms);
    QFETCH(qint64, n);
    QFETCH(QString, shown);
    const QString one = u"{0} קובץ"_s, many = u"{0} קבצים"_s;
    // A table needs one entry without placeholders to count as one.
    QList<std::pair<QString, QString>> entries{{many, u"{0} files"_s}, {u"קובץ"_s, u"File"_s}};
    // The counted forms are filed under the plural text in the context "count", apart from the
    // plain entry for the same text, so the two do not collide.
    if (!forms.isEmpty())
        entries.append({I18n::inContext(u"count", many), forms});
    // Hebrew needs no table: the two source texts are themselves its two forms.
    if (lang != u"he")
        install(lang, entries);
    QCOMPARE(I18n::plural(n, one, many), shown);
    // The plain text keeps its plain translation.
    if (lang == u"en")
        QCOMPARE(I18n::t(many, {u"4"_s}), u"4 files"_s);
}

void tst_I18n::shippedTables()
{
    QCOMPARE(I18n::bundled(u"he"_s), std::nullopt);
    QCOMPARE(I18n::bundled(u"missing"_s), std::nullopt);
    // A name that would climb out of the table folder gives nothing, although it points at a table
    // that exists.
    QCOMPARE(I18n::bundled(u"../i18n/en"_s), std::nullopt);
    // Names are not limited to languages: this table is bundled too.
    QVERIFY(I18n::bundled(u"search-words"_s));

    const QRegularExpression ph(uR"(\{(\d+)\})"_s);
    QStringList keys;
    for (const QString &lang : {u"en"_s, u"ar"_s, u"ru"_s}) {
        const auto json = I18n::bundled(lang);
        QVERIFY2(json, qPrintable(lang));
        const QJsonDocument doc = QJsonDocument::fromJson(json->toUtf8());
        QVERIFY2(doc.isObject(), qPrintable(lang));
        const QJsonObject table = doc.object();
        // Every language covers the same texts.
        if (keys.isEmpty())
            keys = table.keys();
        QCOMPARE(table.keys(), keys);
        for (auto it = table.begin(); it != table.end(); ++it) {
            QVERIFY2(it.value().isString(), qPrintable(it.key()));
            // A translation places only numbers its key has.
            auto m = ph.globalMatch(it.value().toString());
            while (m.hasNext()) {
                // The braces are part of the captured text, so {1} in a translation is not
                // satisfied by a {10} in the key.
                const QString number = m.next().captured(0);
                QVERIFY2(it.key().contains(number), qPrintable(lang + u": "_s + it.key()));
            }
        }

        // Makes the switch below read the bundled text, whatever an earlier test left loaded.
        forgetTables();
        I18n::use(lang, I18n::bundled);
        QCOMPARE(I18n::lang(), lang);
        QVERIFY(I18n::t(u"שמירה"_s) != u"שמירה"_s);
    }
    QVERIFY(keys.contains(u"שמירה"_s));
}

// The .moc include that follows is needed because the class with Q_OBJECT is defined in this
// source and not in a header.
PELVO_TEST_GUILESS_MAIN(tst_I18n)
#include "tst_i18n.moc"
