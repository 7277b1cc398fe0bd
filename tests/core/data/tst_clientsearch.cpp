/*
 * Tests the client search from its text helpers up to the list a user sees. A query loses its
 * quote marks, gains a second reading as if typed in the other keyboard layout, and is then looked
 * for in a client's fields, with a separate rule that compares digits alone. The rows pin down how
 * text is compared: by whole characters, so a letter with its points or accents is one unit, and
 * with composed and decomposed forms equal. Matching is checked both directly and through
 * ClientQuery with prepared ClientTexts, and the two must agree.
 */
#include "Core/data/ClientSearch.h"
#include "tests/TestMain.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Edit = std::function<void(Client &)>;

// The edit sets only the fields a case is about. It may be left out, and the check below is needed
// because calling an empty std::function throws.
Client client(const QString &id, const Edit &edit = {})
{
    Client c;
    c.id = id;
    if (edit)
        edit(c);
    return c;
}

// Results are compared by id, so a failure shows both which clients came back and in what order.
QStringList idsOf(const QList<Client> &clients)
{
    QStringList out;
    for (const Client &c : clients)
        out.append(c.id);
    return out;
}

} // namespace

// QTest::addColumn<Edit> needs the type known to Qt's meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Edit)

class tst_ClientSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchBare_data();
    void searchBare();
    void kbAlt_data();
    void kbAlt();
    void searchQs_data();
    void searchQs();
    void freqDigitsOnly_data();
    void freqDigitsOnly();
    void searchContains_data();
    void searchContains();
    void clientMatches_data();
    void clientMatches();
    void everyFieldIsSearched();
    void visibleClients_data();
    void visibleClients();
    void firstLetter_data();
    void firstLetter();
};

// Only four marks are removed: the double quote, the apostrophe, the geresh and the gershayim.
// White space stays as it is here; trimming shows up in searchQs.
void tst_ClientSearch::searchBare_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("gershayim") << u"ע״מ"_s << u"עמ"_s;
    QTest::newRow("double quote for gershayim") << u"ע\"מ"_s << u"עמ"_s;
    QTest::newRow("apostrophe") << u"צ'ק"_s << u"צק"_s;
    QTest::newRow("geresh") << u"צ׳ק"_s << u"צק"_s;
    QTest::newRow("all four") << u"\"'״׳x"_s << u"x"_s;
    QTest::newRow("no marks, spaces kept") << u"  דנה  Co \t"_s << u"  דנה  Co \t"_s;
    // The accent joins the apostrophe into one character, which is no longer equal to the mark, so
    // neither part is removed.
    QTest::newRow("mark with combining accent stays") << u"a'\u0301b"_s << u"a'\u0301b"_s;
    QTest::newRow("typographic quotes stay") << u"“x” ‘y’"_s << u"“x” ‘y’"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_ClientSearch::searchBare()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Test slots here share the names of the functions they test; without the :: the name would
    // mean the slot.
    QCOMPARE(::searchBare(text), expected);
}

// Each key is replaced by what the same key gives in the other layout, with the direction set by
// the script of the letters. An empty result means there is no second reading.
void tst_ClientSearch::kbAlt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English to Hebrew") << u"hello"_s << u"יקךךם"_s;
    // The Hebrew layout has one letter per key, so capitals are lower-cased before the lookup and
    // HeLLo reads like hello.
    QTest::newRow("lower-cased first") << u"HeLLo"_s << u"יקךךם"_s;
    QTest::newRow("Hebrew to English") << u"שלום"_s << u"akuo"_s;
    // Final letters have keys of their own: the five here give l, o, i, the semicolon and the full
    // stop.
    QTest::newRow("final letters") << u"ךםןףץ"_s << u"loi;."_s;
    QTest::newRow("space and digits stay") << u"cv 12"_s << u"בה 12"_s;
    // The comma key carries a Hebrew letter, so one Latin letter and a comma come out as two
    // Hebrew letters.
    QTest::newRow("comma after t") << u"t,"_s << u"את"_s;
    // Punctuation depends on the direction. From English the slash becomes a full stop and the
    // apostrophe a comma; from Hebrew, in the next row, the slash becomes q and the apostrophe w.
    QTest::newRow("punctuation, English side") << u"a';./"_s << u"ש,ףץ."_s;
    QTest::newRow("punctuation, Hebrew side") << u"ש/',."_s << u"aqw'/"_s;
    // With letters of both scripts there is no telling which layout was meant, so no reading is
    // given.
    QTest::newRow("both scripts") << u"abcש"_s << QString();
    QTest::newRow("digits only") << u"123"_s << QString();
    QTest::newRow("one letter") << u"a"_s << QString();
    // Digits are the same in both layouts and do not make up for a missing second letter.
    QTest::newRow("one letter and digits") << u"a12"_s << QString();
    QTest::newRow("Arabic has neither") << u"مرحبا"_s << QString();
    // A pointed letter is a character of its own and is kept as it is.
    QTest::newRow("niqqud") << u"שָׁלוֹם"_s << u"שָׁkוֹo"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_ClientSearch::kbAlt()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::kbAlt(text), expected);
}

// The result holds the texts to look for: the query as typed, trimmed and without quote marks,
// then its other-layout reading if there is one. An empty list means a blank query.
void tst_ClientSearch::searchQs_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("wrong layout") << u"  akuo "_s << QStringList{u"akuo"_s, u"שלום"_s};
    QTest::newRow("Hebrew") << u"שלום"_s << QStringList{u"שלום"_s, u"akuo"_s};
    // A query of quote marks alone leaves nothing to look for and so counts as blank, just like
    // white space.
    QTest::newRow("lone double quote") << u"\""_s << QStringList{};
    QTest::newRow("lone apostrophe") << u" ' "_s << QStringList{};
    QTest::newRow("digits") << u"12"_s << QStringList{u"12"_s};
    // The mark is gone from both readings: the two letters left are on the g and n keys.
    QTest::newRow("quotes removed from both") << u"ע״מ"_s << QStringList{u"עמ"_s, u"gn"_s};
    QTest::newRow("comma re-typed and trimmed") << u"t,"_s << QStringList{u"t,"_s, u"את"_s};
    QTest::newRow("white space") << u" \t\n"_s << QStringList{};
}

void tst_ClientSearch::searchQs()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    QCOMPARE(::searchQs(query), expected);
}

// Decimal digits of any script are kept, and kept as they are: Arabic-Indic digits are not turned
// into Latin ones.
void tst_ClientSearch::freqDigitsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("phone") << u"(050) 123-45 67"_s << u"0501234567"_s;
    QTest::newRow("Arabic-Indic kept as they are") << u"٠٥٠-١٢٣"_s << u"٠٥٠١٢٣"_s;
    QTest::newRow("Extended Arabic-Indic") << u"۱۲۳"_s << u"۱۲۳"_s;
    QTest::newRow("fullwidth") << u"１２３"_s << u"１２３"_s;
    // U+1D7CF is a decimal digit too, but it takes two UTF-16 code units and is dropped, so 1 and
    // 2 end up side by side.
    QTest::newRow("beyond U+FFFF dropped") << u"1\U0001D7CF2"_s << u"12"_s;
    // These have a numeric value but are not decimal digits, so only the 3 is left.
    QTest::newRow("superscript and Roman numerals dropped") << u"²Ⅻ3"_s << u"3"_s;
    QTest::newRow("none") << u"אבג"_s << QString();
}

void tst_ClientSearch::freqDigitsOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(::freqDigitsOnly(text), expected);
}

// A hit has to start and end on character boundaries, and canonically equal spellings count as the
// same text. Ignoring case folds nothing else: accents and final letters still tell words apart.
void tst_ClientSearch::searchContains_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("expected");
    QTest::newRow("plain") << u"שלום עולם"_s << u"עול"_s << false << true;
    QTest::newRow("case folded") << u"Cohen"_s << u"COH"_s << true << true;
    QTest::newRow("case kept") << u"Cohen"_s << u"COH"_s << false << false;
    QTest::newRow("composed against decomposed") << u"cafe\u0301"_s << u"café"_s << false << true;
    QTest::newRow("decomposed against composed") << u"café"_s << u"e\u0301"_s << false << true;
    // The first letter of the text carries points, so the bare letter is only a part of that
    // character and is no hit.
    QTest::newRow("bare letter inside a pointed one") << u"שָׁלוֹם"_s << u"ש"_s << false << false;
    QTest::newRow("unpointed word against pointed") << u"שָׁלוֹם"_s << u"שלום"_s << false << false;
    QTest::newRow("pointed word") << u"אמר שָׁלוֹם"_s << u"שָׁלוֹם"_s << false << true;
    QTest::newRow("accent not folded") << u"Café"_s << u"cafe"_s << true << false;
    // The first q carries an accent and is refused. The search has to go on from there to find the
    // plain q at the end.
    QTest::newRow("later occurrence on a boundary") << u"q\u0301 q"_s << u"q"_s << false << true;
    QTest::newRow("final letter is its own letter") << u"שלום"_s << u"שלומ"_s << true << false;
}

void tst_ClientSearch::searchContains()
{
    QFETCH(QString, text);
    QFETCH(QString, part);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, expected);
    QCOMPARE(::searchContains(text, part, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive),
             expected);
}

// Each row gives one client, built by its edit, and a query. The rows go from blank queries
// through plain text and digits to the joins between fields.
void tst_ClientSearch::clientMatches_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("expected");

    const Edit someone = [](Client &c) { c.name = u"דנה כהן"_s; };
    // A query that is blank once trimmed and stripped of quote marks matches any client, as these
    // three rows show.
    QTest::newRow("empty query") << someone << QString() << true;
    QTest::newRow("white space query") << someone << u" \t"_s << true;
    QTest::newRow("lone apostrophe") << someone << u"'"_s << true;
    QTest::newRow("name") << someone << u"כהן"_s << true;
    QTest::newRow("no such text") << someone << u"לוי"_s << false;

    QTest::newRow("notes, other case") << Edit([](Client &c) { c.notes = u"xxABxx"_s; }) << u"ab"_s << true;
    // The keys a and b carry the two middle letters of the name, so the second reading finds what
    // the typed text does not.
    QTest::newRow("typed in the English layout") << Edit([](Client &c) { c.name = u"משנה"_s; }) << u"ab"_s << true;
    // The same in the other direction: these five Hebrew keys spell gmail.
    QTest::newRow("typed in the Hebrew layout") << Edit([](Client &c) { c.email = u"dana@gmail.com"_s; }) << u"עצשןך"_s << true;
    QTest::newRow("quote marks ignored in query") << Edit([](Client &c) { c.name = u"אלפא בעמ"_s; }) << u"בע\"מ"_s << true;
    QTest::newRow("quote marks ignored in field") << Edit([](Client &c) { c.name = u"אלפא בע״מ"_s; }) << u"בעמ"_s << true;
    QTest::newRow("geresh against apostrophe") << Edit([](Client &c) { c.name = u"צ׳רלי"_s; }) << u"צ'רלי"_s << true;

    QTest::newRow("two digits as text") << Edit([](Client &c) { c.name = u"a12"_s; }) << u"12"_s << true;
    // Two digits are only looked for as text, and "1-2" does not contain "12". Comparing digits
    // alone starts at three, as in the next row.
    QTest::newRow("two digits, no digit rule") << Edit([](Client &c) { c.phone = u"1-2"_s; }) << u"12"_s << false;
    // The query comes down to 123 and the phone to 01234, which contains it, though the separators
    // stand in different places.
    QTest::newRow("digit rule") << Edit([](Client &c) { c.phone = u"01 23 4"_s; }) << u"1-2-3"_s << true;
    QTest::newRow("digit rule, bank account") << Edit([](Client &c) { c.bank.account = u"123456"_s; }) << u"12-34-56"_s << true;
    QTest::newRow("digit rule, tax id") << Edit([](Client &c) { c.taxId = u"51-234567-8"_s; }) << u"512345678"_s << true;
    // Letters in the query do not turn the digit rule off: 050777 is left of it and equals the
    // phone's digits.
    QTest::newRow("digit rule, letters in the query") << Edit([](Client &c) { c.phone = u"050-777"_s; }) << u"0507 77x"_s << true;
    // A number of 0 stands for no number, so the query "0" must not find the client by it.
    QTest::newRow("number zero not searched") << Edit([](Client &c) { c.number = 0; }) << u"0"_s << false;
    QTest::newRow("number") << Edit([](Client &c) { c.number = 1042; }) << u"104"_s << true;

    QTest::newRow("Arabic name") << Edit([](Client &c) { c.name = u"محمد خليل"_s; }) << u"خلي"_s << true;
    QTest::newRow("Arabic-Indic digits") << Edit([](Client &c) { c.phone = u"٠٥٠-١٢٣٤"_s; }) << u"١٢٣"_s << true;
    // Digits are compared as written, so a phone in Arabic-Indic digits is not found by Latin
    // ones.
    QTest::newRow("Arabic-Indic against Latin digits") << Edit([](Client &c) { c.phone = u"٠٥٠١٢٣٤"_s; }) << u"0501"_s << false;
    QTest::newRow("niqqud not folded") << Edit([](Client &c) { c.name = u"שָׁלוֹם"_s; }) << u"שלום"_s << false;
    QTest::newRow("niqqud, whole letters") << Edit([](Client &c) { c.name = u"שָׁלוֹם"_s; }) << u"שָׁ"_s << true;
    QTest::newRow("final letter differs") << Edit([](Client &c) { c.name = u"שלום"_s; }) << u"שלומ"_s << false;
    // The o key gives the final letter, so the second reading is the name itself, while the row
    // above, with the medial letter, finds nothing.
    QTest::newRow("final letter through re-typing") << Edit([](Client &c) { c.name = u"שלום"_s; }) << u"akuo"_s << true;
    QTest::newRow("decomposed name") << Edit([](Client &c) { c.name = u"Cafe\u0301 Noir"_s; }) << u"CAFÉ"_s << true;
    // Matching ignores the status; it is visibleClients that tells open and archived clients
    // apart.
    QTest::newRow("archived clients match too")
        << Edit([](Client &c) { c.name = u"x"_s; c.status = u"archived"_s; }) << u"x"_s << true;

    // The texts folded once join the fields: no hit may run across two of them.
    QTest::newRow("two fields' texts do not join")
        << Edit([](Client &c) { c.name = u"דנה"_s; c.contactName = u"כהן"_s; }) << u"דנהכהן"_s << false;
    // The digits kept for the digit rule need the same gap between fields: 050 and 123 must not
    // read as 050123.
    QTest::newRow("two fields' digits do not join")
        << Edit([](Client &c) { c.phone = u"050"_s; c.taxId = u"123"_s; }) << u"050123"_s << false;
    // The query contains U+0001 itself, so it would hit across name and email if the joined text
    // were simply searched.
    QTest::newRow("a query holding the fields' separator")
        << Edit([](Client &c) { c.name = u"dana"_s; c.email = u"cohen"_s; }) << u"dana\u0001cohen"_s << false;
    // Refusing each query that contains U+0001 would be wrong, since a field may hold that
    // character and must then be found by it.
    QTest::newRow("the separator within a field")
        << Edit([](Client &c) { c.notes = u"dana\u0001cohen"_s; }) << u"a\u0001c"_s << true;
    // A combining mark attaches to the character before it. At the start of a field it has to stay
    // on its own, not join the end of the field before, or this query would miss it.
    QTest::newRow("a field starting with a mark")
        << Edit([](Client &c) { c.name = u"x"_s; c.notes = u"\u05B8ab"_s; }) << u"\u05B8"_s << true;
}

void tst_ClientSearch::clientMatches()
{
    QFETCH(Edit, edit);
    QFETCH(QString, query);
    QFETCH(bool, expected);
    const Client c = client(u"c1"_s, edit);
    QCOMPARE(::clientMatches(c, query), expected);
    // The prepared form folds the query and the client's texts ahead of the comparison. It has to
    // give the same answer as the direct call for each row.
    QCOMPARE(ClientQuery(query).matches(c, ClientTexts::of(c)), expected);
}

void tst_ClientSearch::everyFieldIsSearched()
{
    // Each entry fills one text field and leaves the others at their defaults, so a hit can only
    // come from that field. The number is the remaining searched value; it holds no text and has
    // its rows in clientMatches_data.
    const QList<std::pair<const char *, Edit>> fields = {
        {"name", [](Client &c) { c.name = u"יעד-חיפוש"_s; }},
        {"taxId", [](Client &c) { c.taxId = u"יעד-חיפוש"_s; }},
        {"phone", [](Client &c) { c.phone = u"יעד-חיפוש"_s; }},
        {"email", [](Client &c) { c.email = u"יעד-חיפוש"_s; }},
        {"contactName", [](Client &c) { c.contactName = u"יעד-חיפוש"_s; }},
        {"street", [](Client &c) { c.address.street = u"יעד-חיפוש"_s; }},
        {"city", [](Client &c) { c.address.city = u"יעד-חיפוש"_s; }},
        {"zip", [](Client &c) { c.address.zip = u"יעד-חיפוש"_s; }},
        {"country", [](Client &c) { c.address.country = u"יעד-חיפוש"_s; }},
        {"notes", [](Client &c) { c.notes = u"יעד-חיפוש"_s; }},
        {"bank", [](Client &c) { c.bank.bank = u"יעד-חיפוש"_s; }},
        {"branch", [](Client &c) { c.bank.branch = u"יעד-חיפוש"_s; }},
        {"account", [](Client &c) { c.bank.account = u"יעד-חיפוש"_s; }},
    };
    for (const auto &[name, edit] : fields) {
        // The query is cut from the middle of the value, so a match on whole words or on
        // beginnings would not be enough. The field's name is the failure message.
        QVERIFY2(::clientMatches(client(u"c"_s, edit), u"עד-חי"_s), name);
        // A hyphen is not one of the ignored marks, so a space in its place finds nothing.
        QVERIFY2(!::clientMatches(client(u"c"_s, edit), u"עד חי"_s), name);
        const Client c = client(u"c"_s, edit);
        QVERIFY2(ClientQuery(u"עד-חי"_s).matches(c, ClientTexts::of(c)), name);
    }
    // Fields outside the fourteen are not searched.
    const Client other = client(u"יעד"_s, [](Client &c) {
        c.kind = u"יעד"_s;
        c.currency = u"יעד"_s;
        c.logoSite = u"יעד"_s;
    });
    // The id was given the same text, so this one check covers the id, kind, currency and logoSite
    // together.
    QVERIFY(!::clientMatches(other, u"יעד"_s));
}

// Without a query the list is the open clients in their given order; with one it is the matches,
// archived ones included but placed last. The keep column names a client to show in the blank list
// even if archived.
void tst_ClientSearch::visibleClients_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<QString>>("keep");
    QTest::addColumn<QStringList>("expected");

    const std::optional<QString> none;
    QTest::newRow("blank") << QString() << none << QStringList{u"a"_s, u"c"_s, u"d"_s};
    QTest::newRow("blank after quote marks") << u" \" "_s << none << QStringList{u"a"_s, u"c"_s, u"d"_s};
    // The kept client b comes after the open ones, not at its place in the list.
    QTest::newRow("keep an archived client") << QString() << std::optional(u"b"_s)
                                             << QStringList{u"a"_s, u"c"_s, u"d"_s, u"b"_s};
    QTest::newRow("keep empty") << QString() << std::optional(QString()) << QStringList{u"a"_s, u"c"_s, u"d"_s};
    // The client to keep is open and listed already, so it must not appear twice.
    QTest::newRow("keep an open client") << u"  "_s << std::optional(u"c"_s) << QStringList{u"a"_s, u"c"_s, u"d"_s};
    // "רון" ends in a final nun: it is not found inside "רונית".
    QTest::newRow("keep does not apply to a search") << u"רון"_s << std::optional(u"e"_s)
                                                     << QStringList{u"a"_s, u"b"_s};
    // With the medial letter only c is found: the names of a and b have the final form, which is
    // another letter.
    QTest::newRow("medial letters") << u"רונ"_s << none << QStringList{u"c"_s};
    // In the list b stands before c, but it is archived and so moves behind it; b and e keep their
    // own order.
    QTest::newRow("archived after open") << u"כהן"_s << none << QStringList{u"c"_s, u"b"_s, u"e"_s};
    QTest::newRow("nothing matches") << u"zzz"_s << none << QStringList{};
}

void tst_ClientSearch::visibleClients()
{
    QFETCH(QString, query);
    QFETCH(std::optional<QString>, keep);
    QFETCH(QStringList, expected);

    // Of the five, b and e are archived. An empty status (a) or "active" (c) both count as open.
    const QList<Client> clients = {
        client(u"a"_s, [](Client &c) { c.name = u"רון לוי"_s; }),
        client(u"b"_s, [](Client &c) { c.name = u"רון כהן"_s; c.status = u"archived"_s; }),
        client(u"c"_s, [](Client &c) { c.name = u"רונית כהן"_s; c.status = u"active"_s; }),
        // Only the exact lower-case value marks a client archived.
        client(u"d"_s, [](Client &c) { c.name = u"דנה"_s; c.status = u"Archived"_s; }),
        client(u"e"_s, [](Client &c) { c.name = u"משה כהן"_s; c.status = u"archived"_s; }),
    };
    QCOMPARE(idsOf(::visibleClients(clients, query, keep)), expected);
}

// Expected is the first letter or digit of the name as one whole character, with its marks, in
// upper case. It is empty when the name has neither.
void tst_ClientSearch::firstLetter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("after spaces and a bracket") << u"  (דנה"_s << u"ד"_s;
    QTest::newRow("digit") << u"3M"_s << u"3"_s;
    // Upper-casing can lengthen the text: the sharp s becomes two letters, so the result may not
    // be assumed to be one code unit.
    QTest::newRow("sharp s") << u"ßen"_s << u"SS"_s;
    QTest::newRow("lower case") << u"-dana"_s << u"D"_s;
    QTest::newRow("dashes only") << u"---"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("pointed letter kept whole") << u"שָׁלוֹם"_s << u"שָׁ"_s;
    QTest::newRow("Arabic") << u" محمد"_s << u"م"_s;
    QTest::newRow("Arabic-Indic digit") << u"٣ أخوة"_s << u"٣"_s;
    QTest::newRow("decomposed accent") << u"e\u0301tienne"_s << u"E\u0301"_s;
    // The emoji is skipped as neither letter nor digit. The bold a after it takes two code units,
    // which must stay together, and has no upper-case form.
    QTest::newRow("beyond U+FFFF") << u"😀 \U0001D41Aa"_s << u"\U0001D41A"_s;
    // A Roman numeral is accepted here, although freqDigitsOnly drops it.
    QTest::newRow("Roman numeral") << u"Ⅻ"_s << u"Ⅻ"_s;
    QTest::newRow("one Hebrew letter") << u"ד"_s << u"ד"_s;
    QTest::newRow("Latin letter then a space") << u"acme ltd"_s << u"A"_s;
    // The joiner belongs to the character before it, so it stays with the A while the b is left
    // out.
    QTest::newRow("joined by a zero-width joiner") << u"a\u200Db"_s << u"A\u200D"_s;
    QTest::newRow("letter then an enclosing mark") << u"a\u20DD"_s << u"A\u20DD"_s;
    QTest::newRow("spacing mark") << u"\u0915\u093Eम"_s << u"\u0915\u093E"_s;
    QTest::newRow("Hangul syllable") << u"한국"_s << u"한"_s;
    // Two jamo that form one syllable are one character and come back together, without the x.
    QTest::newRow("Hangul jamo joined") << u"\u1100\u1161x"_s << u"\u1100\u1161"_s;
}

void tst_ClientSearch::firstLetter()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(::firstLetter(name), expected);
}

// The moc output is included below for the Q_OBJECT class declared in this source file; without it
// the class's meta-object code would be missing at link time.
PELVO_TEST_GUILESS_MAIN(tst_ClientSearch)
#include "tst_clientsearch.moc"
