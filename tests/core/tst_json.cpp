/*
 * Checks the JSON tree from the outside: text goes in through the parser or values through the
 * builders, and getters, the writer, converters, equality and hashing are asked for what came out.
 * Most tests are tables, where a _data slot fills rows and the slot of the same name reads one row
 * at a time. The getter tables read one constant sample object, and absent optionals are turned
 * into a visible marker so that a plain string compare tells them from empty ones. Objects of many
 * sizes are searched in many orders, and two tests read shared handles or trees from several
 * threads. No slot leaves state for another, so they may run in any order or singly.
 */
#include "Core/Json.h"
#include "tests/TestMain.h"

#include <QMap>
#include <QTest>
#include <QThread>

#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Gives the object by value while the tree it was parsed into is a temporary, so the returned
// handle must keep its members alive on its own.
JObj parsed(const char *text)
{
    const auto o = JsonParser::parse(QByteArrayView(text)).asObj();
    // A table text that does not parse to an object is a mistake in the test, so the run ends
    // here. QVERIFY would not do: it leaves by a plain return, which a function returning a JObj
    // cannot have.
    if (!o)
        qFatal("not an object in the test table: %s", text);
    return *o;
}

// The members the getter tables read, one of each kind and the awkward strings.
const char *const Sample =
    "{\"s\": \"x\", \"empty\": \"\", \"n\": 5, \"neg\": -0.5, \"exp\": 1e3, \"z\": null,"
    " \"t\": true, \"f\": false, \"o\": {\"k\": 1}, \"eo\": {}, \"a\": [1, \"b\"], \"ea\": [],"
    " \"decstr\": \"12.50\", \"comma\": \"1,000\", \"spaced\": \" 12\", \"letters\": \"abc\","
    " \"strtrue\": \"true\", \"one\": 1, \"hebrew\": \"שלום\","
    " \"esc\": \"a\\\"b\\\\c\\u0001\"}";

// Stands for "no value" in the tables. It must differ from every value the sample can give, the
// empty string above all: str("empty") shows as "" while str("nope") shows as this marker.
QString absent()
{
    return u"<absent>"_s;
}

// Folds the optional into one string, so a failed compare prints what was found instead of only
// that the optionals differ.
QString shown(const std::optional<QString> &s)
{
    return s ? *s : absent();
}

// Compares by text and not by number, so the digits count too: "12.50" must come out with its last
// zero, which a numeric compare with 12.5 would not notice.
QString shown(const std::optional<Decimal> &d)
{
    return d ? d->toString() : absent();
}

} // namespace

// QTest finds this overload through the argument's type and prints nodes with it when a QCOMPARE
// fails, so it has to stay outside the unnamed namespace. QTest frees the result with delete[],
// which is why the bytes are copied with qstrdup rather than pointed to.
char *toString(const Json &node)
{
    return qstrdup(node.description().constData());
}

// QTest finds the tests among the private slots, so a new one runs only once it is declared here.
// A slot ending in _data is not run as a test but fills the rows of the slot it is named after;
// the two names must change together.
class tst_Json : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void strAndText_data();
    void strAndText();
    void dec_data();
    void dec();
    void decOfUncheckedLiteral();
    void boolean_data();
    void boolean();
    void objGetter();
    void listGetters_data();
    void listGetters();

    void nodeValues();
    void memberNames();
    void namesOfEveryLength_data();
    void namesOfEveryLength();
    void largeObjects();
    void lookUpsInAnyOrder_data();
    void lookUpsInAnyOrder();
    void oneHandleOnManyThreads();
    void repeatedNames_data();
    void repeatedNames();

    void quoting_data();
    void quoting();
    void writer_data();
    void writer();
    void escapesAtEveryPlace();
    void writeToAppends();
    void roundTripKeepsLiterals();

    void toJsonConversions_data();
    void toJsonConversions();
    void objLeavesOutAbsent();
    void nestedTreesAreShared();
    void equality();
    void concurrentReaders();
};

// ---- getters ---------------------------------------------------------------

void tst_Json::strAndText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("str"); // "<absent>" for nothing
    QTest::addColumn<QString>("text");

    QTest::newRow("string") << "s" << "x" << "x";
    QTest::newRow("empty string") << "empty" << "" << "";
    // A getter does not convert between kinds: the number 5 is not the text "5". str tells "no
    // string here" from an empty string, while text folds both into "".
    QTest::newRow("number is not text") << "n" << absent() << "";
    QTest::newRow("null") << "z" << absent() << "";
    QTest::newRow("flag") << "t" << absent() << "";
    QTest::newRow("object") << "o" << absent() << "";
    QTest::newRow("array") << "a" << absent() << "";
    QTest::newRow("missing") << "nope" << absent() << "";
    QTest::newRow("case matters") << "S" << absent() << "";
    QTest::newRow("hebrew") << "hebrew" << u"שלום"_s << u"שלום"_s;
    // The sample holds JSON escapes, and the getter must give the decoded text: six characters,
    // the last of them U+0001.
    QTest::newRow("escapes decoded") << "esc" << u"a\"b\\c\u0001"_s << u"a\"b\\c\u0001"_s;
}

void tst_Json::strAndText()
{
    QFETCH(QString, name);
    QFETCH(QString, str);
    QFETCH(QString, text);
    const JObj o = parsed(Sample);
    QCOMPARE(shown(o.str(name)), str);
    QCOMPARE(o.text(name), text);
}

void tst_Json::dec_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value"); // plain text of the decimal, or "<absent>"

    QTest::newRow("integer") << "n" << "5";
    QTest::newRow("negative fraction") << "neg" << "-0.5";
    // The exponent is worked out in the text of the decimal: 1e3 shows as 1000, not as it was
    // written.
    QTest::newRow("exponent") << "exp" << "1000";
    // A string is read as a number too when the whole of it is a plain decimal.
    QTest::newRow("decimal string") << "decstr" << "12.50";
    // A string with anything beside the number is refused whole, neither trimmed nor cut at the
    // first odd character: "1,000" gives no value rather than 1 or 1000, and " 12" none rather
    // than 12.
    QTest::newRow("string with comma") << "comma" << absent();
    QTest::newRow("string with space") << "spaced" << absent();
    QTest::newRow("empty string") << "empty" << absent();
    QTest::newRow("letters") << "letters" << absent();
    QTest::newRow("null") << "z" << absent();
    QTest::newRow("flag") << "t" << absent();
    QTest::newRow("object") << "o" << absent();
    QTest::newRow("missing") << "nope" << absent();
}

void tst_Json::dec()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const JObj o = parsed(Sample);
    QCOMPARE(shown(o.dec(name)), value);
    // The table has compared the digits; this compares the amount, by arithmetic that does not
    // pass through the text: 125 / 10 equals 12.50.
    if (value == u"12.50")
        QCOMPARE(*o.dec(name), Decimal(125) / Decimal(10));
}

void tst_Json::decOfUncheckedLiteral()
{
    // Only a hand-made number can hold a literal that does not read; it reads as 0.
    const JObj o({{u"bad"_s, Json::num(u"abc"_s)}, {u"blank"_s, Json::num(QString())},
                  {u"arabic"_s, Json::num(u"١٢"_s)}});
    // An unreadable number node is present with the value 0, whereas an unreadable string, such as
    // "abc" in the table above, is absent. The digits in "arabic" are not ASCII ones and so do not
    // read either.
    for (const char *name : {"bad", "blank", "arabic"}) {
        const auto d = o.dec(name);
        QVERIFY2(d.has_value(), name);
        QVERIFY2(d->isZero(), name);
    }
    // Reading the value as 0 leaves the node as it was: its literal is still the text it was made
    // with.
    QCOMPARE(o.member("arabic")->literal(), u"١٢"_s);
}

void tst_Json::boolean_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("value");

    QTest::newRow("true") << "t" << true;
    QTest::newRow("false") << "f" << false;
    // Only the JSON value true counts. The string "true" and the number 1 are not taken for it,
    // and a missing member cannot be told from a false one through this getter.
    QTest::newRow("string true") << "strtrue" << false;
    QTest::newRow("number one") << "one" << false;
    QTest::newRow("null") << "z" << false;
    QTest::newRow("missing") << "nope" << false;
}

void tst_Json::boolean()
{
    QFETCH(QString, name);
    QFETCH(bool, value);
    QCOMPARE(parsed(Sample).boolean(name), value);
}

void tst_Json::objGetter()
{
    const JObj o = parsed(Sample);
    QVERIFY(o.obj("o"));
    QCOMPARE(o.obj("o")->dec("k"), Decimal(1));
    // An empty object is still an object: the getter returns one of size 0, not the "nothing" it
    // gives for a missing member.
    QVERIFY(o.obj("eo"));
    QCOMPARE(o.obj("eo")->size(), 0);
    // An array, a string, a null and a missing name all give no object.
    for (const char *name : {"a", "s", "z", "nope"})
        QVERIFY2(!o.obj(name), name);
}

void tst_Json::listGetters_data()
{
    QTest::addColumn<QByteArray>("member"); // the JSON value of member "m"
    QTest::addColumn<QString>("arr");       // descriptions joined by " "
    QTest::addColumn<QString>("objs");
    QTest::addColumn<QStringList>("strings");

    // From one list of eight, arr keeps all in order, objs picks the first and the fifth, and
    // strings takes "s" and "t". The "x" stays out, since it lies inside a nested array and only
    // direct elements are looked at.
    QTest::newRow("mixed") << QByteArray(R"([{"i":1},2,"s",null,{"i":2},["x"],"t",true])")
                           << R"({"i":1} 2 "s" null {"i":2} ["x"] "t" true)"
                           << R"({"i":1} {"i":2})" << QStringList{u"s"_s, u"t"_s};
    QTest::newRow("strings and a number") << QByteArray(R"(["a",1,"b"])") << R"("a" 1 "b")" << ""
                                          << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty") << QByteArray("[]") << "" << "" << QStringList();
    // A member that is not an array reads as an empty list in all three getters; a lone object or
    // string is not taken as a list of one.
    QTest::newRow("empty object") << QByteArray("{}") << "" << "" << QStringList();
    QTest::newRow("string") << QByteArray(R"("abc")") << "" << "" << QStringList();
    QTest::newRow("null") << QByteArray("null") << "" << "" << QStringList();
}

void tst_Json::listGetters()
{
    QFETCH(QByteArray, member);
    QFETCH(QString, arr);
    QFETCH(QString, objs);
    QFETCH(QStringList, strings);
    // The row's text is spliced in as raw JSON, so it must be a complete value by itself.
    const JObj o = *JsonParser::parse(QByteArray("{\"m\":" + member + "}")).asObj();
    // Takes the list of either getter, since the elements of both bind to a const Json &. The join
    // with a space is what the "arr" and "objs" columns are written in.
    auto joined = [](const auto &nodes) {
        QStringList out;
        for (const Json &n : nodes)
            out.append(QString::fromUtf8(n.description()));
        return out.join(u' ');
    };
    QCOMPARE(joined(o.arr("m")), arr);
    QCOMPARE(joined(o.objs("m")), objs);
    QCOMPARE(o.strings("m"), strings);
    QVERIFY(o.arr("missing").isEmpty());
    QVERIFY(o.objs("missing").isEmpty());
    QVERIFY(o.strings("missing").isEmpty());
}

// ---- nodes -----------------------------------------------------------------

void tst_Json::nodeValues()
{
    const Json null;
    QVERIFY(null.isNull());
    QCOMPARE(null.description(), "null");
    QVERIFY(Json::null().isNull());
    QCOMPARE(Json::boolean(true).description(), "true");
    QVERIFY(Json::boolean(true).boolValue());
    QVERIFY(!Json::boolean(false).boolValue());
    QCOMPARE(Json::str(u"שָׁלוֹם"_s).strValue(), u"שָׁלוֹם"_s);
    // A number node holds its literal as text, so the last zero of 1.50 survives.
    QCOMPARE(Json::num(u"1.50"_s).literal(), u"1.50"_s);

    // Each accessor gives its kind's empty value on a node of another kind.
    const Json s = Json::str(u"x"_s);
    QVERIFY(s.literal().isEmpty());
    QVERIFY(!s.boolValue());
    QVERIFY(!s.asObj());
    QVERIFY(!s.asArr());
    QVERIFY(Json::num(u"1"_s).strValue().isEmpty());

    const JArr arr({Json::num(u"1"_s), Json::str(u"b"_s), JObj()});
    QVERIFY(arr.isArr());
    QCOMPARE(arr.size(), 3);
    QCOMPARE(arr.at(1).strValue(), u"b"_s);
    QVERIFY(arr.at(2).isObj());
    // An index past the end or below zero gives a null node instead of failing. A null from at()
    // therefore does not show that the element exists; size() does.
    QVERIFY(arr.at(3).isNull());
    QVERIFY(arr.at(-1).isNull());
    QCOMPARE(arr.list().size(), 3);
    QCOMPARE(JArr().size(), 0);
    QVERIFY(JObj().isObj());
    QVERIFY(JObj().keys().isEmpty());

    const JObj o = parsed(R"({"b":1,"a":[true],"c":{"d":null}})");
    // Names come in the order of the text, not sorted: b, a, c.
    QCOMPARE(o.keys(), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    const auto entries = o.entries();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[1].first, u"a"_s);
    QCOMPARE(entries[1].second.description(), "[true]");
    QVERIFY(o.contains("c"));
    // Only the object's own members are looked at: "d" belongs to the object inside "c".
    QVERIFY(!o.contains("d"));
    // member tells a null value from a missing name. Inside "c" the member "d" is there and holds
    // null; on the outer object, in the next check, there is no "d" at all.
    QVERIFY(o.member("c")->asObj()->member("d")->isNull());
    QVERIFY(!o.member("d"));
    QVERIFY(!o.asArr());
}

void tst_Json::memberNames()
{
    // A name may come as UTF-16, Latin-1 or UTF-8; all compare as the same text.
    const JObj o = parsed(R"({"שם":"א","café":"b","x\u00e9":"c","a\"b":"d"})");
    QCOMPARE(o.text(u"שם"_s), u"א"_s);
    QCOMPARE(o.text(u8"שם"), u"א"_s);
    QCOMPARE(o.text(QLatin1StringView("caf\xe9")), u"b"_s);
    QCOMPARE(o.text(u"café"), u"b"_s);
    // The source spells this name with a JSON escape; it is found by the decoded text, as the name
    // written out in "café" is.
    QCOMPARE(o.text(u"xé"_s), u"c"_s);
    QCOMPARE(o.text("a\"b"), u"d"_s);
    // A name that is only the beginning of a member's name does not match it.
    QCOMPARE(o.text(u"ש"_s), QString());
    QCOMPARE(o.text(QString()), QString());
}

void tst_Json::namesOfEveryLength_data()
{
    // The count sets the lengths as well: names run from 0 to count - 1 characters, so 40 members
    // reach a name of 39.
    QTest::addColumn<int>("count");
    // Searched member by member, through the small table, through the keyed one.
    QTest::newRow("8 members") << 8;
    QTest::newRow("24 members") << 24;
    QTest::newRow("40 members") << 40;
}

// Names of every length up to a few words are found, and a name that differs
// from one of them in a single byte (its first, a middle one, its last) is not.
void tst_Json::namesOfEveryLength()
{
    QFETCH(int, count);
    // Makes a lower-case name whose letters depend on its length as well as on the place, so that
    // the names are not each other's beginnings: length 1 gives "b", 2 gives "cj", 3 gives "dkr".
    auto nameOf = [](int length) {
        QString name;
        for (int i = 0; i < length; ++i)
            name += QChar(u'a' + (i * 7 + length) % 26);
        return name;
    };
    QByteArray text = "{";
    // Each name is valued by its own length, so a look-up that lands on a wrong member shows in
    // the number. The object begins {"":0,"b":1,"cj":2.
    for (int length = 0; length < count; ++length)
        text += QByteArray(length ? "," : "") + '"' + nameOf(length).toUtf8() + "\":" + QByteArray::number(length);
    text += "}";
    const JObj o = *JsonParser::parse(text).asObj();
    for (int length = 0; length < count; ++length) {
        const QString name = nameOf(length);
        QCOMPARE(o.dec(name), Decimal(length));
        for (const int at : {0, length / 2, length - 1}) {
            // The empty name has no byte to change, and its places 0, 0 and -1 are all passed over
            // here. For a name of one letter the three places are the same one.
            if (at < 0 || at >= length)
                continue;
            QString other = name;
            // The names are all lower case, so an upper-case letter makes a name that cannot be
            // another member's by chance.
            other[at] = QChar(u'A' + at % 26);
            QVERIFY2(!o.contains(other), qPrintable(other));
        }
    }
}

void tst_Json::largeObjects()
{
    // Objects past a few dozen members are looked up through a table; the answer
    // must not depend on the object's size.
    for (int count : {1, 15, 16, 17, 40, 1000}) {
        // The same members are gathered twice, as text for the parser and as pairs for the
        // constructor, so both ways of making an object face the same checks.
        QByteArray text = "{";
        QList<std::pair<QString, Json>> pairs;
        for (int i = 0; i < count; ++i) {
            text += QByteArray(i ? "," : "") + "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
            pairs.append({u"k"_s + QString::number(i), Json::num(QString::number(i))});
        }
        text += "}";
        for (const JObj &o : {*JsonParser::parse(text).asObj(), JObj(pairs)}) {
            QCOMPARE(o.size(), count);
            for (int i = 0; i < count; ++i)
                QCOMPARE(o.dec(u"k"_s + QString::number(i)), Decimal(i));
            // Near misses on both sides: "k" begins every name without being one, and the number
            // one past the last, such as k16 in an object of 16, is not there.
            QVERIFY(!o.contains("k"));
            QVERIFY(!o.contains(u"k"_s + QString::number(count)));
            QCOMPARE(o.description(), text);
        }
    }
}

namespace {

// An object of `count` members "k0".."k<count-1>" valued by their number, with
// an empty name valued -1 at the end.
QByteArray numbered(int count)
{
    // numbered(2) is {"k0":0,"k1":1,"":-1}. The empty name makes the object one larger than the
    // count: 31 gives 32 members.
    QByteArray text = "{";
    for (int i = 0; i < count; ++i)
        text += QByteArray(i ? "," : "") + "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + (count ? "," : "") + "\"\":-1}";
}

// The value a look-up of `name` must find in numbered(count), none when absent.
std::optional<Decimal> numberedValue(const QString &name, int count)
{
    // The empty name is answered first, since the number read below needs at least one digit.
    if (name.isEmpty())
        return Decimal(-1);
    bool ok = false;
    const int i = name.mid(1).toInt(&ok);
    // Works out the answer from the name alone, without the object under test. Writing the number
    // back and comparing it refuses other spellings: "k00" reads as 0, but 0 is written "k0", so
    // "k00" is absent. The letter is checked by itself, as "x3" would also give a good number.
    if (!name.startsWith(u'k') || !ok || i >= count || u"k" + QString::number(i) != name)
        return std::nullopt;
    return Decimal(i);
}

} // namespace

void tst_Json::lookUpsInAnyOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    // Counts lie close together around 8 and 32 so that a change in the way of searching at some
    // size is met from both sides.
    for (int count : {1, 5, 7, 8, 9, 20, 31, 32, 33, 40}) {
        QStringList inOrder, reverse, twice, absentBetween, strided;
        for (int i = 0; i < count; ++i) {
            inOrder.append(u"k"_s + QString::number(i));
            reverse.prepend(u"k"_s + QString::number(i));
            twice << u"k"_s + QString::number(i) << u"k"_s + QString::number(i);
            // For i = 1 this asks k1, x1, k2 and k10. The last is absent from an object of 9 but a
            // real member of one of 20, which is why the expected answer is computed for each name
            // and not fixed as "absent".
            absentBetween << u"k"_s + QString::number(i) << u"x"_s + QString::number(i) << u"k"_s + QString::number(i + 1)
                          << u"k"_s + QString::number(i) + u"0"_s;
        }
        // Jumps in steps of three from the front and from the back at once, with the empty last
        // member between. For a count of 7: k0, "", k6, k3, "", k3, k6, "", k0.
        for (int i = 0; i < count; i += 3)
            strided << u"k"_s + QString::number(i) << u""_s << u"k"_s + QString::number(count - 1 - i);
        const QByteArray tag = "of " + QByteArray::number(count) + ", ";
        // The second pass in order starts after the last member was asked for, so a search that
        // goes on from the last hit has to come round to the beginning.
        QTest::newRow(QByteArray(tag + "in order").constData()) << count << QStringList(inOrder + QStringList{u""_s} + inOrder);
        QTest::newRow(QByteArray(tag + "in reverse").constData()) << count << reverse;
        QTest::newRow(QByteArray(tag + "each twice").constData()) << count << twice;
        QTest::newRow(QByteArray(tag + "absent names between").constData()) << count << absentBetween;
        QTest::newRow(QByteArray(tag + "strided, the empty name between").constData()) << count << strided;
    }
}

// Whatever the order of the names asked, each look-up finds its own member or
// none, in every size of object, through the handle and its copies.
void tst_Json::lookUpsInAnyOrder()
{
    QFETCH(int, count);
    QFETCH(QStringList, names);
    const JObj o = *JsonParser::parse(numbered(count)).asObj();
    JObj copy;
    for (qsizetype k = 0; k < names.size(); ++k) {
        const QString &name = names[k];
        QCOMPARE(o.dec(name), numberedValue(name, count));
        QCOMPARE(o.contains(name), numberedValue(name, count).has_value());
        // A copy made mid-way, and one assigned over another object's handle.
        if (k == names.size() / 2)
            copy = o;
        // From here both handles are asked in turn, so that a look-up through one would show up if
        // it disturbed the other.
        if (k > names.size() / 2)
            QCOMPARE(copy.dec(name), numberedValue(name, count));
    }
    // This handle is used for a look-up before it is assigned over. Anything it kept from its
    // former object, where k0 was "a", must not answer for the new one.
    JObj other = *JsonParser::parse(QByteArray(R"({"k0":"a","k1":"b"})")).asObj();
    QCOMPARE(other.text("k0"), u"a"_s);
    other = o;
    for (const QString &name : names)
        QCOMPARE(other.member(name).has_value(), numberedValue(name, count).has_value());
}

// One handle read by several threads at once, each asking in its own order:
// every look-up finds its own member.
void tst_Json::oneHandleOnManyThreads()
{
    // A const int with a constant initialiser can be read in the lambda below without being
    // captured.
    const int count = 20;
    const JObj o = *JsonParser::parse(numbered(count)).asObj();
    std::atomic<int> wrong = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The handle is captured by reference on purpose: all four threads use the very same one,
        // where concurrentReaders gives each its own copy. The threads must end before o and wrong
        // go out of scope.
        threads.emplace_back(QThread::create([&o, &wrong, t] {
            for (int round = 0; round < 500; ++round) {
                for (int i = 0; i < count; ++i) {
                    // Threads 1 and 3 go backwards, thread 0 forwards and thread 2 in steps of
                    // three: 0, 3, ..., 18, 1, and so on. Since 3 and 20 have no common factor,
                    // that order still reaches all twenty names.
                    const int k = t % 2 ? count - 1 - i : (i * (t + 1)) % count;
                    // Each hit is paired with a miss, such as k5 with k25. A mismatch is counted
                    // rather than checked with QCOMPARE, whose early return would leave only the
                    // lambda, not the test.
                    if (o.dec(u"k"_s + QString::number(k)) != Decimal(k) || o.contains(u"k"_s + QString::number(k + count)))
                        ++wrong;
                }
            }
        }));
        threads.back()->start();
    }
    // Waited for without a deadline, as concurrentReaders explains.
    for (auto &t : threads)
        QVERIFY(t->wait());
    // Read after all the threads have ended, so the count is final.
    QCOMPARE(wrong.load(), 0);
}

void tst_Json::repeatedNames_data()
{
    QTest::addColumn<int>("count"); // distinct names before the repeats
    QTest::newRow("small") << 2;
    QTest::newRow("large") << 30;
}

void tst_Json::repeatedNames()
{
    // First position, last value, in the parser and in every builder alike.
    QFETCH(int, count);
    QByteArray text = "{";
    QByteArray expected = "{";
    QList<std::pair<QString, Json>> pairs;
    for (int i = 0; i < count; ++i) {
        // With a count of 2 the text is {"a":0,"b":1,"b":101,"a":2,"a":3} and must come out as
        // {"a":3,"b":101}. Names after the first are repeated at once, while "a" comes back only
        // at the end, so both near and far repeats are met.
        const QByteArray key = i == 0 ? QByteArray("a") : i == 1 ? QByteArray("b") : QByteArray("m" + QByteArray::number(i));
        const QByteArray value = i == 0 ? QByteArray("3") : QByteArray::number(i + 100);
        text += QByteArray(i ? "," : "") + "\"" + key + "\":" + QByteArray::number(i);
        expected += QByteArray(i ? "," : "") + "\"" + key + "\":" + value;
        pairs.append({QString::fromUtf8(key), Json::num(QString::number(i))});
        if (i > 0) {
            text += ",\"" + key + "\":" + value;
            pairs.append({QString::fromUtf8(key), Json::num(QString::fromUtf8(value))});
        }
    }
    text += ",\"a\":2,\"a\":3}";
    expected += "}";
    pairs.append({u"a"_s, Json::num(u"2"_s)});
    pairs.append({u"a"_s, Json::num(u"3"_s)});

    const JObj fromText = *JsonParser::parse(text).asObj();
    const JObj fromPairs(pairs);
    // obj takes its own value type, so the same pairs are converted and passed through that
    // builder as well.
    QList<std::pair<QString, JValue>> values;
    for (const auto &[name, node] : pairs)
        values.append({name, node});
    const JObj fromObj = obj(values);
    for (const JObj &o : {fromText, fromPairs, fromObj}) {
        // The text shows both halves of the rule together: where a member stands and which value
        // it has.
        QCOMPARE(o.description(), expected);
        QCOMPARE(o.size(), count);
        QCOMPARE(o.keys().first(), u"a"_s);
        QCOMPARE(o.entries().first().second.literal(), u"3"_s);
        QCOMPARE(o.dec("a"), Decimal(3));
        QCOMPARE(o.dec("b"), Decimal(101));
    }
    // The braced list is another way into obj, and a repeated name must follow the same rule
    // there.
    const JObj small = obj({{u"a", 1}, {u"b", 2}, {u"a", 3}});
    QCOMPARE(small.description(), R"({"a":3,"b":2})");
    QCOMPARE(small.keys(), (QStringList{u"a"_s, u"b"_s}));
}

// ---- writer ----------------------------------------------------------------

void tst_Json::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("plain") << u"abc"_s << QByteArray(R"("abc")");
    QTest::newRow("empty") << QString() << QByteArray(R"("")");
    QTest::newRow("mixed bag") << u"\t\f/\u007fא"_s << QByteArray("\"\\t\\u000c/\x7f\xd7\x90\"");
    QTest::newRow("named escapes") << u"\n\r\"\\"_s << QByteArray(R"("\n\r\"\\")");
    // Built from single characters because a literal would end at the NUL, which must be written
    // like any other control character and not cut the text short.
    QTest::newRow("other controls") << QString(QString(QChar(0x08)) + QChar(0x1f) + QChar(0))
                                    << QByteArray(R"("\u0008\u001f\u0000")");
    QTest::newRow("shekel and emoji") << u"₪😀"_s << QByteArray("\"\xe2\x82\xaa\xf0\x9f\x98\x80\"");
    // Half a surrogate pair has no UTF-8 form. It becomes U+FFFD, the bytes ef bf bd, and the "x"
    // behind it is kept.
    QTest::newRow("unpaired surrogate") << QString(QString(QChar(0xd83d)) + u"x"_s)
                                        << QByteArray("\"\xef\xbf\xbdx\"");
}

void tst_Json::quoting()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, quoted);
    // Starts with some text to show that the quoted form is added after what the buffer holds.
    QByteArray out = "pre";
    appendQuoted(out, text);
    QCOMPARE(out, "pre" + quoted);
    // A string node and a member name are written the same way.
    QCOMPARE(Json::str(text).description(), quoted);
    // A null node is the value, so what is compared beside the name is only fixed punctuation.
    QCOMPARE(JObj({{text, Json()}}).description(), "{" + quoted + ":null}");
    // And a parsed string writes back the same.
    QCOMPARE(JsonParser::parse(quoted).description(), quoted);
}

void tst_Json::writer_data()
{
    QTest::addColumn<Json>("node");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty object") << Json(JObj()) << QByteArray("{}");
    QTest::newRow("empty array") << Json(JArr()) << QByteArray("[]");
    QTest::newRow("empty pairs") << Json(JObj(QList<std::pair<QString, Json>>())) << QByteArray("{}");
    QTest::newRow("empty list") << Json(JArr(QList<Json>())) << QByteArray("[]");
    // A literal that is a valid JSON number goes out letter for letter; it is not turned into
    // 1000.
    QTest::newRow("literal as given") << Json::num(u"1e3"_s) << QByteArray("1e3");
    // A hand-made literal that is no RFC 8259 number never goes out as written.
    QTest::newRow("literal with a leading zero") << Json(JArr(QList<Json>{Json::num(u"012"_s)})) << QByteArray("[12]");
    // Valid digits are supplied around a bare point: "-.5" gains a zero in front and "1." loses
    // its point.
    QTest::newRow("literal with a bare point") << Json(JArr({Json::num(u"-.5"_s), Json::num(u"1."_s)}))
                                               << QByteArray("[-0.5,1]");
    // Text that is no number at all becomes null, so the array keeps its two places and the output
    // still parses.
    QTest::newRow("literal that is no number") << Json(JArr({Json::num(u"abc"_s), Json::num(QString())}))
                                               << QByteArray("[null,null]");
    // The amount is present though it cannot be written as a number, so its member stays and holds
    // null. An absent value would have taken the member out.
    QTest::newRow("amount out of range") << Json(obj({{"a", Decimal::fromParts(false, 1, 300)}}))
                                         << QByteArray(R"({"a":null})");
    QTest::newRow("flags and null") << Json(JArr({Json::boolean(true), Json::boolean(false), Json()}))
                                    << QByteArray("[true,false,null]");
    QTest::newRow("nested") << Json(obj({{"a", JArr({JObj(), JArr()})}, {"b", obj({{"c", u"ד"_s}})}}))
                            << QByteArray(R"({"a":[{},[]],"b":{"c":"ד"}})");
    // Texts, names and numbers of every length up to past the short copies',
    // built and parsed; a parsed number, known to be one, held by a built array.
    QByteArray texts;
    QByteArray numbers;
    for (int n = 0; n <= 20; ++n) {
        const QByteArray ascii = QByteArray("abcdefghijklmnopqrstuvwxyz").left(n);
        // Also n bytes long, but mostly of two-byte letters: for n = 3 it is one Hebrew letter and
        // an x. The object is then {"abc":"אx","hאx":"abc"}, and the h keeps the two names apart
        // even at n = 0, where both texts are empty.
        const QByteArray hebrew = QByteArray("\xd7\x90").repeated(n / 2) + QByteArray(n % 2, 'x');
        texts += QByteArray(n ? "," : "") + R"({")" + ascii + R"(":")" + hebrew + R"(","h)" + hebrew + R"(":")"
                 + ascii + "\"}";
        // An empty number would break the array, so length 0 uses one digit as length 1 does. The
        // longest, of 20 digits, is beyond a 64-bit integer and must still come back digit for
        // digit.
        numbers += QByteArray(n ? "," : "") + QByteArray("98765432109876543210").left(std::max(n, 1));
    }
    QTest::newRow("texts of every length, built")
        << Json(JsonParser::parse("[" + texts + "]").asArr().value()) << "[" + texts + "]";
    QTest::newRow("texts of every length, parsed") << JsonParser::parse("[" + texts + "]") << "[" + texts + "]";
    QTest::newRow("numbers of every length") << JsonParser::parse("[" + numbers + "]") << "[" + numbers + "]";
    // The parsed number keeps its last zero, while the hand-made one beside it is brought into
    // valid form.
    QTest::newRow("a parsed number in a built array")
        << Json(JArr({JsonParser::parse(QByteArray("-1.50")), Json::num(u"007"_s)})) << QByteArray("[-1.50,7]");
}

void tst_Json::writer()
{
    QFETCH(Json, node);
    QFETCH(QByteArray, text);
    QCOMPARE(node.description(), text);
}

// The writer copies runs of plain bytes whole and stops at each byte to escape:
// a byte to escape at every place of texts shorter and longer than a run, in a
// built string, a parsed one (written whole, and as a part of a larger text),
// against the plain rule written out here.
void tst_Json::escapesAtEveryPlace()
{
    // A second, byte-by-byte statement of the escaping rule, kept plain so that it shares nothing
    // with the writer it is compared to.
    const auto expected = [](const QByteArray &utf8) -> QByteArray {
        QByteArray out = "\"";
        for (const char c : utf8) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (uchar(c) < 0x20)
                    out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
                else
                    out += c;
            }
        }
        out += '"';
        return out;
    };
    const QList<QChar> specials{u'"', u'\\', u'\n', QChar(0x01), QChar(0x1f)};
    // Every place in every length from 1 to 40, for five characters: 820 places, 4100 texts.
    for (int length = 1; length <= 40; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const QChar special : specials) {
                QString text;
                // Every third character is a Hebrew letter of two bytes, so the place of the
                // special one in bytes moves apart from its place in characters.
                for (int k = 0; k < length; ++k)
                    text += k == at ? special : (k % 3 ? QChar(u'a' + k % 26) : QChar(0x05D0 + k % 27));
                // Replaces an ordinary character, leaving the length as it was; the two escapes
                // have one plain character between them.
                if (at + 2 < length)
                    text[at + 2] = u'\\'; // a second one close behind
                const QByteArray want = expected(text.toUtf8());
                const QByteArray built = Json::str(text).description();
                QCOMPARE(built, want);
                QCOMPARE(JsonParser::parse(want).description(), want);
                // The outer text has spaces that the writer does not put out, so a correct result
                // cannot be the source copied whole.
                const Json outer = JsonParser::parse("{\"k\": [1, " + want + "]}");
                QCOMPARE(outer.description(), "{\"k\":[1," + want + "]}");
                // The same string taken out of the larger tree must also write itself alone,
                // without its neighbours.
                QCOMPARE(outer.asObj()->arr("k").at(1).description(), want);
            }
        }
    }
    // A parsed text that writes back longer than it was read: each broken byte
    // becomes U+FFFD, three bytes.
    const QByteArray broken = '"' + QByteArray(3000, '\xff') + '"';
    // 3002 bytes are read and 9002 written, so the size of the source is no bound for the output.
    QCOMPARE(JsonParser::parse(broken).description(), '"' + QByteArray("\xef\xbf\xbd").repeated(3000) + '"');
}

void tst_Json::writeToAppends()
{
    QByteArray out = "[";
    obj({{"a", 1}}).writeTo(out);
    out += ',';
    Json::str(u"b"_s).writeTo(out);
    // The closing bracket is missing because nothing here adds it: writeTo appends the node and
    // nothing more.
    QCOMPARE(out, R"([{"a":1},"b")");
}

void tst_Json::roundTripKeepsLiterals()
{
    const Json tree = JsonParser::parse(QByteArray(" { \"a\" : [ 1.50 , true , null , -0 , 2E+3 ] } "));
    // Spaces between the parts are dropped, but each number keeps its spelling, including the
    // minus of -0 and the capital E with its plus.
    QCOMPARE(tree.description(), R"({"a":[1.50,true,null,-0,2E+3]})");
    QCOMPARE(tree.asObj()->arr("a").first().literal(), u"1.50"_s);
}

// ---- converters ------------------------------------------------------------

void tst_Json::toJsonConversions_data()
{
    QTest::addColumn<Json>("node");
    QTest::addColumn<QByteArray>("text");

    // strict gives an optional, and it is dereferenced unchecked, so a row may only use text that
    // reads as a decimal.
    const auto d = [](const char *s) { return *Decimal::strict(QLatin1StringView(s)); };
    // A Decimal is written in its shortest plain form, unlike a literal or a parsed number, which
    // keep their zeros: 1.230 gives 1.23.
    QTest::newRow("decimal normalised") << toJson(d("1.230")) << QByteArray("1.23");
    QTest::newRow("decimal 12.50") << toJson(d("12.50")) << QByteArray("12.5");
    QTest::newRow("decimal 100.0") << toJson(d("100.0")) << QByteArray("100");
    // Zero loses both its sign and its decimals, while a parsed -0 is written back as -0.
    QTest::newRow("decimal zero") << toJson(d("-0.00")) << QByteArray("0");
    QTest::newRow("decimal from exponent") << toJson(d("1e3")) << QByteArray("1000");
    QTest::newRow("decimal small") << toJson(d("-0.5")) << QByteArray("-0.5");
    QTest::newRow("int") << toJson(-7) << QByteArray("-7");
    QTest::newRow("int zero") << toJson(0) << QByteArray("0");
    // The smallest value has no positive counterpart in 64 bits, so a conversion that dropped the
    // sign first would overflow on it.
    QTest::newRow("int64 min") << toJson(std::numeric_limits<qint64>::min())
                               << QByteArray("-9223372036854775808");
    QTest::newRow("int64 max") << toJson(std::numeric_limits<qint64>::max())
                               << QByteArray("9223372036854775807");
    QTest::newRow("flag") << toJson(false) << QByteArray("false");
    QTest::newRow("text") << toJson(u"ש\"x"_s) << QByteArray("\"\xd7\xa9\\\"x\"");
    QTest::newRow("text view") << toJson(QStringView(u"ab")) << QByteArray(R"("ab")");
    QTest::newRow("utf16 literal") << toJson(u"אב") << QByteArray("\"\xd7\x90\xd7\x91\"");
    // The Latin-1 byte e9 has to be converted, giving the two bytes c3 a9, and not copied into the
    // output.
    QTest::newRow("latin1") << toJson(QLatin1StringView("caf\xe9")) << QByteArray("\"caf\xc3\xa9\"");
    QTest::newRow("utf8") << toJson("שלום") << QByteArray("\"שלום\"");
    QTest::newRow("absent") << toJson(std::nullopt) << QByteArray("null");
    QTest::newRow("optional") << toJson(std::optional<int>(4)) << QByteArray("4");
    QTest::newRow("empty optional") << toJson(std::optional<int>()) << QByteArray("null");
    // The outer optional holds a value, which is itself an empty optional; one null comes out for
    // both levels.
    QTest::newRow("optional of absent optional")
        << toJson(std::optional<std::optional<int>>(std::optional<int>())) << QByteArray("null");
    QTest::newRow("list") << toJson(QList<std::optional<QString>>{u"a"_s, std::nullopt})
                          << QByteArray(R"(["a",null])");
    QTest::newRow("list of lists") << toJson(QList<QList<int>>{{1, 2}, {}}) << QByteArray("[[1,2],[]]");
    // The order is that of QMap's keys, by character code, so "B" comes before "a". A map keeps an
    // absent value as null, where obj leaves the member out.
    QTest::newRow("map sorted, absent kept as null")
        << toJson(QMap<QString, std::optional<int>>{{u"b"_s, std::nullopt}, {u"a"_s, 1}, {u"B"_s, 2}})
        << QByteArray(R"({"B":2,"a":1,"b":null})");
    // A node passes through as it is: 1.0 is not shortened as a Decimal would be.
    QTest::newRow("node unchanged") << toJson(JsonParser::parse(QByteArray(R"({"x":[1.0]})")))
                                    << QByteArray(R"({"x":[1.0]})");
}

void tst_Json::toJsonConversions()
{
    QFETCH(Json, node);
    QFETCH(QByteArray, text);
    QCOMPARE(node.description(), text);
}

void tst_Json::objLeavesOutAbsent()
{
    const std::optional<QString> none;
    // Present on the outside and empty within. obj has to look through both levels to see that
    // there is nothing to write.
    const std::optional<std::optional<int>> wrappedNone = std::optional<int>();
    const JObj body = obj({{"a", std::nullopt}, {"b", 1}, {"c", none}, {"d", wrappedNone},
                           {"e", std::optional<Decimal>(Decimal(2))}});
    // Only b and e remain. An absent member goes out with its name and not as null, and an
    // optional that holds a value counts as that value.
    QCOMPARE(body.description(), R"({"b":1,"e":2})");
    QCOMPARE(obj({{"a", std::nullopt}}).description(), "{}");
    QCOMPARE(obj(QList<std::pair<QString, JValue>>{{u"x"_s, 1}, {u"y"_s, std::nullopt}}).description(),
             R"({"x":1})");
    // A JSON null given as a node is a value, not an absence.
    QCOMPARE(obj({{"n", Json::null()}}).description(), R"({"n":null})");
}

void tst_Json::nestedTreesAreShared()
{
    // Parts of a parsed answer placed in a new body keep working as before.
    const Json answer = JsonParser::parse(QByteArray(R"({"client":{"name":"דנה","tags":["a"]},"n":1})"));
    // A handle into the middle of the answer, taken through temporaries, which must stay valid by
    // itself.
    const JObj client = *answer.asObj()->obj("client");
    // The same subtree is used twice, "tags" inside the client and again beside it, and neither
    // use may disturb the other or the answer.
    const JObj body = obj({{"client", client}, {"tags", answer.asObj()->member("client")->asObj()->member("tags")},
                           {"n", *answer.asObj()->member("n")}});
    QCOMPARE(body.description(), R"({"client":{"name":"דנה","tags":["a"]},"tags":["a"],"n":1})");
    QCOMPARE(body.obj("client")->text("name"), u"דנה"_s);
    QCOMPARE(body.strings("tags"), QStringList{u"a"_s});
    QCOMPARE(body.objs("missing").size(), 0);
    const JArr list({body, client});
    QCOMPARE(list.at(0).asObj()->obj("client")->strings("tags"), QStringList{u"a"_s});
    // obj does not reach into an array for an object; objs does, and finds both.
    QVERIFY(!JObj({{u"x"_s, list}}).obj("x"));
    QCOMPARE(JObj({{u"x"_s, list}}).objs("x").size(), 2);
    QCOMPARE(JObj({{u"x"_s, list}}).objs("x")[1].text("name"), u"דנה"_s);
}

void tst_Json::equality()
{
    // One side is parsed and the other built, so equality has to rest on content and not on how a
    // node came to be or where it is stored.
    const Json a = JsonParser::parse(QByteArray(R"({"a":[1.50,"x",{"b":null}]})"));
    const Json b = obj({{"a", JArr({Json::num(u"1.50"_s), Json::str(u"x"_s), obj({{"b", Json()}})})}});
    QCOMPARE(a, b);
    // Equal nodes must hash alike, or a QHash or QSet keyed by nodes would miss one that it holds.
    QCOMPARE(qHash(a), qHash(b));
    // Numbers are compared by literal: 1.50 and 1.5 are different nodes though the amounts are the
    // same.
    QVERIFY(a != JsonParser::parse(QByteArray(R"({"a":[1.5,"x",{"b":null}]})")));
    QVERIFY(a != JsonParser::parse(QByteArray(R"({"a":[1.50,"x",{"c":null}]})")));
    // The order of members is part of the value, as it is of the written text.
    QVERIFY(JsonParser::parse(QByteArray(R"({"a":1,"b":2})")) != JsonParser::parse(QByteArray(R"({"b":2,"a":1})")));
    QVERIFY(Json() == Json::null());
    QVERIFY(Json::boolean(true) != Json::boolean(false));
    // The kind counts as well as the text, so the string "1" is not the number 1.
    QVERIFY(Json::str(u"1"_s) != Json::num(u"1"_s));
    QCOMPARE(Json(JObj()), JsonParser::parse(QByteArray("{}")));
}

void tst_Json::concurrentReaders()
{
    // One tree read from several threads at once: nodes are immutable, so every
    // thread sees the same values.
    QByteArray text = "[";
    // Each element carries its index twice, as text and as number, for example {"id":"7","n":7},
    // so a thread can check an element against its place alone.
    for (int i = 0; i < 200; ++i)
        text += QByteArray(i ? "," : "") + R"({"id":")" + QByteArray::number(i) + R"(","n":)" + QByteArray::number(i) + "}";
    text += "]";
    const Json tree = JsonParser::parse(text);
    std::atomic<int> wrong = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The tree is captured by value: each thread has a handle of its own, and what they share
        // is the nodes behind it. Only the counter is shared by reference, and it is atomic.
        threads.emplace_back(QThread::create([tree, &wrong] {
            for (int round = 0; round < 20; ++round) {
                // Taken anew in each round, so handles to the shared nodes are made and dropped in
                // all four threads at the same time, not only read.
                const QList<Json> list = tree.asArr()->list();
                for (int i = 0; i < list.size(); ++i) {
                    const JObj o = *list[i].asObj();
                    if (o.text("id") != QString::number(i) || o.dec("n") != Decimal(i))
                        ++wrong;
                }
            }
        }));
        threads.back()->start();
    }
    // Waited for without a deadline: CTest's own time limit ends a run that hangs, and
    // under the calendar check (libfaketime) a timed condition wait ends at once.
    for (auto &t : threads)
        QVERIFY(t->wait());
    // One sum for all threads: a single wrong read among the 16,000 elements looked at fails the
    // test.
    QCOMPARE(wrong.load(), 0);
}

PELVO_TEST_GUILESS_MAIN(tst_Json)
#include "tst_json.moc"
