#include "Core/Json.h"
#include "tests/TestMain.h"
#include "tests/core/JsonTexts.h"

#include "Core/JsonInternal.h"
#include "Core/Spread.h"
#include "core/CollidingNames.h"

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using JsonTexts::failure;
using JsonTexts::joined;
using JsonTexts::nested;

// Everything the quick pass over a text answers, to compare two readings.
QByteArray described(const std::optional<JsonInternal::TopArray> &top)
{
    if (!top)
        return "none";
    auto marks = [](const JsonInternal::Marks &m) -> QByteArray {
        return QByteArray::number(m.opens) + "/" + QByteArray::number(m.commas) + "/" + QByteArray::number(m.colons);
    };
    QByteArray out = QByteArray::number(top->open) + ".." + QByteArray::number(top->close) + " depth "
                     + QByteArray::number(top->depth) + " from " + marks(top->atOpen) + " to " + marks(top->atClose)
                     + "; commas";
    for (size_t k = 0; k < top->commas.size(); ++k)
        out += " " + QByteArray::number(top->commas[k]) + "@" + marks(top->marks[k]);
    return out;
}

} // namespace

class tst_JsonParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errors_data();
    void errors();
    void exceptionText();
    void values_data();
    void values();
    void strings_data();
    void strings();
    void stringsAtEveryAlignment();
    void numbersKeepTheirText_data();
    void numbersKeepTheirText();
    void numbersAtEveryAlignment();
    void repeatedNamesKeepFirstPositionLastValue();
    void recordsReadAsAlone_data();
    void recordsReadAsAlone();
    void membersFoundAtEverySize_data();
    void membersFoundAtEverySize();
    void depthLimit_data();
    void depthLimit();
    void inputForms();
    void brokenUtf8InNames();
    void collidingNamesKeepShortProbes();
    void largeArraysKeepTheirEntries_data();
    void largeArraysKeepTheirEntries();
    void roomLetGoIsHandedOutAgain_data();
    void roomLetGoIsHandedOutAgain();
    void roomFilledInStretchesIsInSmallPages();
    void largeTreeReadsBack();
    void quickPassReadsAsByteByByte_data();
    void quickPassReadsAsByteByByte();

private:
    static void keepsEntries(JsonInternal::PodArray<quint32> &array, const QList<int> &steps);
};

void tst_JsonParser::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    // A value was expected.
    QTest::newRow("empty") << QByteArray() << "unexpected end";
    QTest::newRow("white space only") << QByteArray("  ") << "unexpected end";
    QTest::newRow("lone bracket") << QByteArray("[") << "unexpected end";
    QTest::newRow("after colon") << QByteArray(R"({"a":)") << "unexpected end";
    QTest::newRow("capital True") << QByteArray("True") << "unexpected 'T' at 0";
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf{}") << u"unexpected '\u00ef' at 0"_s;
    QTest::newRow("comma before bracket") << QByteArray("[1,]") << "unexpected ']' at 3";
    QTest::newRow("plus sign") << QByteArray("+1") << "unexpected '+' at 0";
    QTest::newRow("leading point") << QByteArray("[.5]") << "unexpected '.' at 1";
    QTest::newRow("single quotes") << QByteArray("['a']") << "unexpected ''' at 1";
    QTest::newRow("comment") << QByteArray("// x\n1") << "unexpected '/' at 0";
    QTest::newRow("no-break space") << QByteArray("\xc2\xa0" "1") << u"unexpected '\u00c2' at 0"_s;
    QTest::newRow("offsets count bytes") << QByteArray("[\"שם\",x]") << "unexpected 'x' at 8";
    // Literals.
    QTest::newRow("nul") << QByteArray("nul") << "bad literal at 0";
    QTest::newRow("truth") << QByteArray("[truth]") << "bad literal at 1";
    QTest::newRow("true then h in array") << QByteArray("[trueh]") << "expected ',' or ']' at 5";
    QTest::newRow("fals") << QByteArray(" fals") << "bad literal at 1";
    QTest::newRow("nULL") << QByteArray("[1,nULL]") << "bad literal at 3";
    // Objects.
    QTest::newRow("lone brace") << QByteArray("{") << "expected key at 1";
    QTest::newRow("comma before brace") << QByteArray(R"({"a":1,})") << "expected key at 7";
    QTest::newRow("bare key") << QByteArray("{a:1}") << "expected key at 1";
    QTest::newRow("key without colon") << QByteArray(R"({"a" 1})") << "expected ':' at 5";
    QTest::newRow("key at end") << QByteArray(R"({"a")") << "expected ':' at 4";
    QTest::newRow("no closing brace") << QByteArray(R"({"a":1)") << "unexpected end in object";
    QTest::newRow("no closing brace, spaces") << QByteArray("{\"a\":1 \n") << "unexpected end in object";
    QTest::newRow("semicolon") << QByteArray(R"({"a":1;"b":2})") << "expected ',' or '}' at 6";
    QTest::newRow("bracket closes object") << QByteArray(R"({"a":1])") << "expected ',' or '}' at 6";
    // Arrays.
    QTest::newRow("no closing bracket") << QByteArray("[1") << "unexpected end in array";
    QTest::newRow("brace closes array") << QByteArray("[1}") << "expected ',' or ']' at 2";
    QTest::newRow("missing comma") << QByteArray("[1 2]") << "expected ',' or ']' at 3";
    // Strings.
    QTest::newRow("unterminated") << QByteArray(R"("abc)") << "unterminated string";
    QTest::newRow("only a quote") << QByteArray(R"(")") << "unterminated string";
    QTest::newRow("unterminated after escape") << QByteArray(R"("a\n)") << "unterminated string";
    QTest::newRow("unterminated hebrew") << QByteArray("\"שלום") << "unterminated string";
    QTest::newRow("backslash last") << QByteArray(R"("\)") << "bad escape";
    QTest::newRow("escape x") << QByteArray(R"("\x")") << "bad escape '\\x'";
    QTest::newRow("escape of a high byte") << QByteArray("\"\\\xd7\x90\"") << u"bad escape '\\\u00d7'"_s;
    QTest::newRow("short \\u before quote") << QByteArray(R"("\u12")") << "bad \\u escape";
    QTest::newRow("short \\u at end") << QByteArray(R"("\u12)") << "bad \\u escape";
    QTest::newRow("\\u not hex") << QByteArray(R"("\u12g4")") << "bad \\u escape";
    QTest::newRow("bad key escape") << QByteArray(R"({"\q":1})") << "bad escape '\\q'";
    // RFC 8259: a control character inside a string is written as an escape.
    QTest::newRow("raw tab") << QByteArray("\"a\tb\"") << "control character in string";
    QTest::newRow("raw line feed") << QByteArray("[\"a\nb\"]") << "control character in string";
    QTest::newRow("raw nul") << QByteArray("\"a\0b\"", 5) << "control character in string";
    QTest::newRow("raw control after an escape") << QByteArray("\"\\n\x01\"") << "control character in string";
    QTest::newRow("raw control after hebrew") << QByteArray("\"שלום\x1f\"") << "control character in string";
    QTest::newRow("raw control in a key") << QByteArray("{\"a\rb\":1}") << "control character in string";
    // Numbers.
    QTest::newRow("two points") << QByteArray("1.2.3") << "bad number '1.2.3'";
    QTest::newRow("lone minus") << QByteArray("-") << "bad number '-'";
    QTest::newRow("minus then letter") << QByteArray("[-a]") << "bad number '-'";
    QTest::newRow("bare exponent") << QByteArray("1e") << "bad number '1e'";
    QTest::newRow("exponent sign only") << QByteArray("[1e+]") << "bad number '1e+'";
    QTest::newRow("two signs") << QByteArray("--1") << "bad number '--1'";
    QTest::newRow("minus plus") << QByteArray("-+1") << "bad number '-+1'";
    QTest::newRow("inner minus") << QByteArray("1-2") << "bad number '1-2'";
    QTest::newRow("minus point") << QByteArray("-.") << "bad number '-.'";
    QTest::newRow("exponent twice") << QByteArray("1e5e5") << "bad number '1e5e5'";
    QTest::newRow("leading zero") << QByteArray("[012]") << "bad number '012'";
    QTest::newRow("negative leading zero") << QByteArray("[-01]") << "bad number '-01'";
    QTest::newRow("two zeros") << QByteArray("00") << "bad number '00'";
    QTest::newRow("leading zero before a point") << QByteArray("[00.5]") << "bad number '00.5'";
    QTest::newRow("point without fraction") << QByteArray("[1.]") << "bad number '1.'";
    QTest::newRow("minus point fraction") << QByteArray("[-.123]") << "bad number '-.123'";
    QTest::newRow("point before exponent") << QByteArray("[2.e3]") << "bad number '2.e3'";
    // A number the decimal cannot hold exactly is refused, never rounded or zeroed.
    QTest::newRow("below the smallest step") << QByteArray("[1E-999]") << "bad number '1E-999'";
    QTest::newRow("beyond the range") << QByteArray("[1e999]") << "bad number '1e999'";
    QTest::newRow("48 digits") << QByteArray("[123456789012345678901234567890123456789012345678]")
                               << "bad number '123456789012345678901234567890123456789012345678'";
    // After the root.
    QTest::newRow("true then x") << QByteArray("truex") << "trailing data at 4";
    QTest::newRow("number then letter") << QByteArray("12a") << "trailing data at 2";
    QTest::newRow("two roots") << QByteArray("{} {}") << "trailing data at 3";
    QTest::newRow("nul byte after") << QByteArray("1 \0", 3) << "trailing data at 2";
}

void tst_JsonParser::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QCOMPARE(failure(text), message);
}

void tst_JsonParser::exceptionText()
{
    try {
        JsonParser::parse(QByteArray("[\"א\",x]"));
        QFAIL("parsed");
    } catch (const JsonParseException &e) {
        QCOMPARE(e.description(), u"unexpected 'x' at 6"_s);
        QCOMPARE(QByteArray(e.what()), "unexpected 'x' at 6");
    }
    try {
        JsonParser::parse(QByteArray("\xff"));
        QFAIL("parsed");
    } catch (const std::exception &e) {
        QCOMPARE(QString::fromUtf8(e.what()), u"unexpected '\u00ff' at 0"_s);
    }
}

void tst_JsonParser::values_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("bare number") << QByteArray("42") << QByteArray("42");
    QTest::newRow("bare string") << QByteArray(R"("x")") << QByteArray(R"("x")");
    QTest::newRow("bare true") << QByteArray(" true ") << QByteArray("true");
    QTest::newRow("bare null") << QByteArray("\tnull\r\n") << QByteArray("null");
    QTest::newRow("white space everywhere")
        << QByteArray(" { \"a\" : [ 1.50 , true , null ] ,\n\t\"b\"\r:\n{ } , \"c\" : [ ] } ")
        << QByteArray(R"({"a":[1.50,true,null],"b":{},"c":[]})");
    QTest::newRow("nested") << QByteArray(R"([[[]],{"a":{"b":[{}]}}])") << QByteArray(R"([[[]],{"a":{"b":[{}]}}])");
    QTest::newRow("order kept") << QByteArray(R"({"z":1,"a":2,"m":3})") << QByteArray(R"({"z":1,"a":2,"m":3})");
    QTest::newRow("escapes rewritten") << QByteArray(R"(["\/\b\u0041\u00e9\t"])")
                                       << QByteArray("[\"/\\u0008A\xc3\xa9\\t\"]");
    QTest::newRow("escaped controls escaped on output") << QByteArray(R"(["a\tb\nc\u0001\u001f"])")
                                                        << QByteArray(R"(["a\tb\nc\u0001\u001f"])");
    QTest::newRow("empty key") << QByteArray(R"({"":1})") << QByteArray(R"({"":1})");
}

void tst_JsonParser::values()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);
    QCOMPARE(JsonParser::parse(text).description(), written);
}

void tst_JsonParser::strings_data()
{
    QTest::addColumn<QByteArray>("text"); // a JSON string
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QByteArray(R"("abc")") << u"abc"_s;
    QTest::newRow("empty") << QByteArray(R"("")") << QString();
    QTest::newRow("hebrew raw") << QByteArray("\"שלום עולם\"") << u"שלום עולם"_s;
    QTest::newRow("named escapes") << QByteArray(R"("\"\\\/\b\f\n\r\t")") << u"\"\\/\b\f\n\r\t"_s;
    QTest::newRow("\\u upper and lower hex") << QByteArray(R"("\u05D0\u05d1")") << u"אב"_s;
    QTest::newRow("\\u zero") << QByteArray(R"("a\u0000b")") << QStringView(u"a\0b", 3).toString();
    QTest::newRow("surrogate pair") << QByteArray(R"("\uD83D\uDE00")") << u"😀"_s;
    QTest::newRow("raw emoji") << QByteArray("\"\xf0\x9f\x98\x80\"") << u"😀"_s;
    QTest::newRow("lone high surrogate") << QByteArray(R"("\uD83D")") << u"\ufffd"_s;
    QTest::newRow("high surrogate then letter") << QByteArray(R"("\uD83Dx")") << u"\ufffdx"_s;
    QTest::newRow("high surrogate then escape") << QByteArray(R"("\uD83D\n")") << u"\ufffd\n"_s;
    QTest::newRow("lone low surrogate") << QByteArray(R"("\uDE00a")") << u"\ufffda"_s;
    QTest::newRow("pair reversed") << QByteArray(R"("\uDE00\uD83D")") << u"\ufffd\ufffd"_s;
    QTest::newRow("two pairs") << QByteArray(R"("\uD83D\uDE00\uD83D\uDE01")") << u"😀😁"_s;
    QTest::newRow("lone 0xFF") << QByteArray("\"\xff\"") << u"\ufffd"_s;
    QTest::newRow("0xFF among letters") << QByteArray("\"a\xff" "b\"") << u"a\ufffdb"_s;
    QTest::newRow("cut sequence before escape") << QByteArray("\"\xe2\x82\\n\"") << u"\ufffd\n"_s;
    QTest::newRow("cut sequence before quote") << QByteArray("\"\xd7\"") << u"\ufffd"_s;
    QTest::newRow("overlong slash") << QByteArray("\"\xc0\xaf\"") << u"\ufffd\ufffd"_s;
    QTest::newRow("encoded surrogate") << QByteArray("\"\xed\xa0\x80x\"") << u"\ufffd\ufffd\ufffdx"_s;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\"\xf4\x90\x80\x80\"") << u"\ufffd\ufffd\ufffd\ufffd"_s;
    QTest::newRow("stray continuation") << QByteArray("\"\x80\xd7\x90\"") << u"\ufffdא"_s;
    QTest::newRow("long plain run")
        << QByteArray("\"" + QByteArray("abcdefghij").repeated(10) + "\"") << QString(u"abcdefghij"_s.repeated(10));
    QTest::newRow("long run, late escape")
        << QByteArray("\"" + QByteArray("abcdefghij").repeated(5) + "\\t\"") << QString(u"abcdefghij"_s.repeated(5) + u"\t");
    QTest::newRow("long run, late bad byte")
        << QByteArray("\"" + QByteArray("שלום ").repeated(8) + "\xff\"") << QString(u"שלום "_s.repeated(8) + u"\ufffd");
}

void tst_JsonParser::strings()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    const Json node = JsonParser::parse(text);
    QVERIFY(node.isStr());
    QCOMPARE(node.strValue(), value);
    // The same text as a member name reads the same, and is found by its value.
    const JObj o = *JsonParser::parse("{" + text + ":1}").asObj();
    QCOMPARE(o.keys(), QStringList{value});
    QVERIFY(o.contains(value));
    // Written out and read again, the value survives.
    QCOMPARE(JsonParser::parse(node.description()).strValue(), value);
}

// Plain text and two-byte sequences are scanned sixteen bytes at a time: every
// fragment, well-formed or broken, reads the same wherever a block boundary falls
// in or around it, and before a following lead, escape or end of text.
void tst_JsonParser::stringsAtEveryAlignment()
{
    const struct
    {
        QByteArray raw;
        QString value;
    } fragments[] = {
        {"\xd7\x90", u"א"_s},
        {"\xc2\x80", u"\u0080"_s},
        {"\xdf\xbf", u"\u07ff"_s},
        {"\xe2\x82\xaa", u"₪"_s},
        {"\xf0\x9f\x98\x80", u"😀"_s},
        {"\xd7", u"\ufffd"_s},
        {"\x80", u"\ufffd"_s},
        {"\xd7\x90\xd7", u"א\ufffd"_s},
        {"\xc0\xaf", u"\ufffd\ufffd"_s},
        {"\xc1\xbf", u"\ufffd\ufffd"_s},
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"_s},
        {"\xd7\\n", u"\ufffd\n"_s},
        {"\xd7\x90\\t", u"א\t"_s},
        {"\xd7\x90 \xd7\x91", u"א ב"_s},
    };
    const QByteArray tails[] = {"", "\xd7\x91", "\\\"", QByteArray("abcdefghijklmnopqrstuvwxyz")};
    const QString tailValues[] = {QString(), u"ב"_s, u"\""_s, u"abcdefghijklmnopqrstuvwxyz"_s};
    for (const auto &f : fragments) {
        for (int pad = 0; pad <= 17; ++pad) {
            for (int t = 0; t < 4; ++t) {
                // Hebrew before the fragment too, so that the blocks around it
                // hold two-byte sequences.
                const QByteArray lead = QByteArray(pad, 'a') + QByteArray("\xd7\x92").repeated(pad % 3);
                const QString leadValue = QString(pad, u'a') + QString(u"ג"_s).repeated(pad % 3);
                const QByteArray text = "[\"" + lead + f.raw + tails[t] + "\",1]";
                const Json node = JsonParser::parse(text);
                QCOMPARE(node.asArr()->at(0).strValue(), leadValue + f.value + tailValues[t]);
            }
        }
    }
    // A long Hebrew text, whole, at every start.
    const QByteArray hebrew = QByteArray("שלום עולם, ").repeated(12);
    for (int pad = 0; pad < 16; ++pad) {
        const QByteArray text = "{\"" + QByteArray(pad, 'k') + "\":\"" + hebrew + "\"}";
        QCOMPARE(JsonParser::parse(text).asObj()->text(QString(pad, u'k')), QString::fromUtf8(hebrew));
    }
}

void tst_JsonParser::numbersKeepTheirText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value"); // the decimal, plain

    QTest::newRow("trailing zero") << QByteArray("-12.50") << "-12.50";
    QTest::newRow("zero") << QByteArray("0") << "0";
    QTest::newRow("minus zero") << QByteArray("-0") << "0";
    QTest::newRow("zero point five") << QByteArray("-0.5") << "-0.5";
    QTest::newRow("zero with an exponent") << QByteArray("0e5") << "0";
    QTest::newRow("exponent") << QByteArray("1e3") << "1000";
    QTest::newRow("capital exponent") << QByteArray("2.5E-2") << "0.025";
    QTest::newRow("signed exponent") << QByteArray("1E+05") << "100000";
    QTest::newRow("38 digits") << QByteArray("12345678901234567890123456789012345678")
                               << "12345678901234567890123456789012345678";
    QTest::newRow("zeros beyond 38 digits") << QByteArray("1.0000000000000000000000000000000000000000000")
                                            << "1.0000000000000000000000000000000000000";
}

void tst_JsonParser::numbersKeepTheirText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    const Json n = JsonParser::parse(text);
    QVERIFY(n.isNum());
    QCOMPARE(n.literal(), QString::fromLatin1(text));
    QCOMPARE(n.description(), text);
    const JObj o = *JsonParser::parse("{\"n\":" + text + "}").asObj();
    QCOMPARE(o.dec("n")->toString(), value);
}

// Digits are read in blocks where the text holds a block: a number reads the
// same wherever it starts and ends, at the text's end too, and its runs of
// digits shorter and longer than a block.
void tst_JsonParser::numbersAtEveryAlignment()
{
    const QByteArray good[] = {"7", "-0.18", "20000", "123456789012345678", "1234567.1234567890123",
                               "0.12345678901234567", "-1234567890123456.5e-3", "31999999999999999999"};
    const QByteArray bad[] = {"012", "1.", "1.2.3", "-", "1234567890123456.", "12345678901234567-8", "1e",
                              "00000000000000000000"};
    for (int pad = 0; pad <= 17; ++pad) {
        const QByteArray space(pad, ' ');
        for (const QByteArray &n : good) {
            const QList<QByteArray> texts{space + n, "[" + space + n + "," + n + "]", space + "[" + n + "]"};
            for (const QByteArray &text : texts) {
                const Json read = JsonParser::parse(text);
                const Json first = read.isArr() ? read.asArr()->at(0) : read;
                QVERIFY2(first.isNum(), text.constData());
                QCOMPARE(first.literal(), QString::fromLatin1(n));
            }
        }
        for (const QByteArray &n : bad) {
            for (const QByteArray &text : QList<QByteArray>{space + n, "[" + space + n + "]"})
                QCOMPARE(failure(text), u"bad number '%1'"_s.arg(QString::fromLatin1(n)));
        }
    }
}

void tst_JsonParser::repeatedNamesKeepFirstPositionLastValue()
{
    const JObj o = *JsonParser::parse(QByteArray(R"({"a":1,"b":2,"a":3})")).asObj();
    QCOMPARE(o.keys(), (QStringList{u"a"_s, u"b"_s}));
    QCOMPARE(o.dec("a"), Decimal(3));
    QCOMPARE(o.description(), R"({"a":3,"b":2})");
    // Escaped and plain spellings of one name are the same name.
    const JObj e = *JsonParser::parse(QByteArray(R"({"ab":1,"a\u0062":2})")).asObj();
    QCOMPARE(e.description(), R"({"ab":2})");
}

void tst_JsonParser::recordsReadAsAlone_data()
{
    QTest::addColumn<QList<QByteArray>>("records");

    // An object of `count` members named from `name`, the i-th valued i.
    const auto record = [](int count, const std::function<QByteArray(int)> &name) -> QByteArray {
        return "{" + joined(count, [&](int i) -> QByteArray { return "\"" + name(i) + "\":" + QByteArray::number(i); }) + "}";
    };
    const auto plain = [](int i) -> QByteArray { return "field" + QByteArray::number(i); };
    // Around each way an object closes: a few members, a small table, a keyed table.
    for (const int count : {1, 3, 12, 40}) {
        const QByteArray same = record(count, plain);
        const auto with = [&](int at, const QByteArray &name) {
            return record(count, [&](int i) -> QByteArray { return i == at ? name : plain(i); });
        };
        const int last = count - 1;
        const auto add = [&](const char *what, const QList<QByteArray> &records) {
            QTest::addRow("%d members, %s", count, what) << records;
        };
        add("repeated", {same, same, same});
        add("one more member", {same, record(count + 1, plain)});
        add("one member less", {same, record(count - 1, plain)});
        add("last name longer", {same, with(last, plain(last) + "x")});
        add("last name shorter", {same, with(last, plain(last).chopped(1))});
        add("last name a byte off", {same, with(last, plain(last).replace(0, 1, "F"))});
        add("last name escaped", {same, with(last, "\\u0066" + plain(last).mid(1))});
        add("last name holds an escaped quote", {same, with(last, plain(last) + "\\\"")});
        add("last name repeats the first", {same, with(last, plain(0))});
        const QByteArray repeating = same.chopped(1) + ",\"" + plain(0) + "\":\"again\"}";
        add("a repeated name after them all", {same, repeating});
        add("first name other", {same, with(0, "other")});
        add("after one with a repeated name", {repeating, same, same, repeating});
        add("after one with escaped names", {with(last, "\\u0066" + plain(last).mid(1)), same, same});
        add("white space between", {same, QByteArray(same).replace(":", " : ").replace(",", " ,\n ")});
    }
    const QByteArray a = R"({"id":1,"name":"a","kind":"x"})";
    const QByteArray b = R"({"id":2,"he":"b"})";
    const QByteArray c = R"({"id":3,"name":"c","city":"y"})";
    QTest::newRow("three shapes taking turns at one depth") << QList<QByteArray>{a, b, c, a, b, c, a};
    QTest::newRow("one shape inside another")
        << QList<QByteArray>{R"({"id":1,"client":{"id":2,"name":"n"}})", R"({"id":3,"client":{"id":4,"name":"m"}})"};
    // Names around one and two blocks of sixteen bytes with their quotes, and beyond.
    QList<QByteArray> longNames;
    for (const int length : {13, 14, 15, 29, 30, 31, 45}) {
        const QByteArray name = QByteArray(length - 1, 'n') + "e";
        const QByteArray other = QByteArray(length - 1, 'n') + "E";
        longNames << "{\"" + name + "\":1}" << "{\"" + name + "\":2}" << "{\"" + other + "\":3}";
    }
    QTest::newRow("names of one and two blocks") << longNames;
    QTest::newRow("Hebrew names")
        << QList<QByteArray>{R"({"שם":1,"עיר":2})", R"({"שם":3,"עיר":4})", R"({"שם":5,"עירייה":6})"};
    QTest::newRow("an empty name") << QList<QByteArray>{R"({"":1,"a":2})", R"({"":3,"a":4})", R"({"":5,"":6})"};
    QTest::newRow("empty objects between") << QList<QByteArray>{a, "{}", a, "{ }", a};
    // Sixteen levels apart, two objects keep their names in one place.
    const QByteArray deep = nested(16, "[", "]", R"({"id":1,"deep":true})");
    QTest::newRow("sixteen levels apart") << QList<QByteArray>{R"({"id":1,"name":2,"inner":)" + deep + "}", a};
}

// An object after others, of its names or of others, reads as it does alone:
// the same members in the same order, each found by its name, names absent not.
void tst_JsonParser::recordsReadAsAlone()
{
    QFETCH(QList<QByteArray>, records);
    const Json list = JsonParser::parse("[" + records.join(',') + "]");
    QCOMPARE(list.asArr()->size(), records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const Json alone = JsonParser::parse(records[i]);
        const Json read = list.asArr()->at(i);
        QCOMPARE(read.description(), alone.description());
        const JObj o = *read.asObj();
        QCOMPARE(o.keys(), alone.asObj()->keys());
        for (const QString &name : o.keys()) {
            QCOMPARE(o.member(name)->description(), alone.asObj()->member(name)->description());
            QVERIFY2(!o.contains(name + u'x'), qPrintable(name));
        }
        QVERIFY(!o.contains(u"no such field"_s));
    }
}

void tst_JsonParser::membersFoundAtEverySize_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("repeated");
    // Around each change of the look-up's method: a scan, small tables, keyed tables.
    for (const int count : {1, 2, 8, 9, 16, 17, 31, 32, 33, 64, 200}) {
        QTest::addRow("%d members", count) << count << false;
        QTest::addRow("%d members, some repeated", count) << count << true;
    }
}

// Every member is found by its name whatever the object's size, a name absent
// is not (those differing only in length, in a middle byte or at either end
// included), and a repeated name keeps its first place and its last value, in
// a parsed object as in one built by hand.
void tst_JsonParser::membersFoundAtEverySize()
{
    QFETCH(int, count);
    QFETCH(bool, repeated);
    // Names that share their first and last bytes, an empty one, Hebrew ones.
    const auto nameOf = [](int i) -> QString {
        switch (i % 5) {
        case 0:
            return u"guarantee%1Kind"_s.arg(i);
        case 1:
            return i == 1 ? QString() : u"n%1"_s.arg(i);
        case 2:
            return u"שם%1"_s.arg(i);
        case 3:
            return u"clientNameLongerThanSixteenBytes%1x"_s.arg(i);
        default:
            return u"a%1b"_s.arg(i);
        }
    };
    QList<std::pair<QString, Json>> pairs;
    QByteArray text = "{";
    QStringList order;
    QMap<QString, qint64> last;
    const auto add = [&](const QString &name, qint64 value) {
        if (text.size() > 1)
            text += ',';
        appendQuoted(text, name);
        text += ':' + QByteArray::number(value);
        pairs.append({name, toJson(value)});
        if (!last.contains(name))
            order.append(name);
        last[name] = value;
    };
    for (int i = 0; i < count; ++i)
        add(nameOf(i), i);
    if (repeated) {
        for (int i = 0; i < count; i += 3)
            add(nameOf(i), 1000 + i);
    }
    text += '}';
    const JObj parsed = *JsonParser::parse(text).asObj();
    const JObj built(pairs);
    for (const JObj &o : {parsed, built}) {
        QCOMPARE(o.size(), qsizetype(order.size()));
        QCOMPARE(o.keys(), order);
        for (const QString &name : std::as_const(order)) {
            QVERIFY2(o.contains(name), qPrintable(name));
            QCOMPARE(o.dec(name), Decimal(last.value(name)));
            // The same name given as UTF-8 finds the same member.
            const QByteArray utf8 = name.toUtf8();
            QCOMPARE(o.member(QUtf8StringView(utf8)), o.member(name));
        }
        for (int i = 0; i < count; ++i) {
            const QString name = nameOf(i);
            const QStringList absents{name + u'x', u'x' + name, name.chopped(name.isEmpty() ? 0 : 1) + u'#',
                                      name.size() > 2 ? QString(name.left(1) + u'#' + name.mid(2)) : u"#"_s};
            for (const QString &absent : absents) {
                if (!last.contains(absent))
                    QVERIFY2(!o.member(absent), qPrintable(absent));
            }
        }
        QVERIFY(!o.contains(u"nothing such"_s));
    }
    QCOMPARE(parsed, built);
}

void tst_JsonParser::depthLimit_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    const int max = JsonParser::MaxDepth;
    QTest::newRow("arrays at the limit") << nested(max, "[", "]", "1") << "ok";
    QTest::newRow("objects at the limit") << nested(max - 1, "{\"a\":", "}", "{}") << "ok";
    QTest::newRow("arrays past the limit") << nested(max + 1, "[", "]", "") << u"too deep at %1"_s.arg(max);
    QTest::newRow("objects past the limit") << nested(max + 1, "{\"a\":", "}", "1")
                                            << u"too deep at %1"_s.arg(max * 5);
    QTest::newRow("mixed past the limit") << nested(max / 2 + 1, "[{\"k\":", "}]", "1")
                                          << u"too deep at %1"_s.arg(max / 2 * 6);
    QTest::newRow("very deep, unclosed") << QByteArray(1000000, '[') << u"too deep at %1"_s.arg(max);
    QTest::newRow("very deep, closed") << nested(200000, "[", "]", "") << u"too deep at %1"_s.arg(max);
}

void tst_JsonParser::depthLimit()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QCOMPARE(failure(text), message);
}

void tst_JsonParser::inputForms()
{
    // UTF-16 text, a view and borrowed bytes give the same tree; borrowed bytes
    // may be gone as soon as the call returns.
    const QString text = u"{\"שם\":\"דנה\",\"n\":1.50}"_s;
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(JsonParser::parse(text).description(), utf8);
    QCOMPARE(JsonParser::parse(QByteArrayView(utf8)).description(), utf8);
    Json tree;
    {
        QByteArray scratch = utf8;
        tree = JsonParser::parse(QByteArray::fromRawData(scratch.constData(), scratch.size()));
        scratch.fill('x');
    }
    QCOMPARE(tree.asObj()->text(u"שם"_s), u"דנה"_s);
    QCOMPARE(tree.description(), utf8);
    // A parse of shared bytes is untouched by a later change of the caller's copy.
    QByteArray mine = utf8;
    const Json shared = JsonParser::parse(mine);
    mine[2] = 'x';
    QCOMPARE(shared.description(), utf8);
}

void tst_JsonParser::brokenUtf8InNames()
{
    // A name is repaired like any string, and is then found by its repaired text.
    const JObj o = *JsonParser::parse(QByteArray("{\"a\xff\":1,\"b\":{\"\xc3\":2}}")).asObj();
    QCOMPARE(o.keys(), (QStringList{u"a\ufffd"_s, u"b"_s}));
    QCOMPARE(o.dec(u"a\ufffd"_s), Decimal(1));
    QCOMPARE(o.obj("b")->dec(u"\ufffd"_s), Decimal(2));
    QCOMPARE(o.description(), "{\"a\xef\xbf\xbd\":1,\"b\":{\"\xef\xbf\xbd\":2}}");
}

// A tree's arrays past a megabyte live in room mapped on their own, smaller ones
// on the heap: every way an array grows, shrinks or is filled keeps its entries
// across a move between the two and within the mapped room.
void tst_JsonParser::largeArraysKeepTheirEntries_data()
{
    QTest::addColumn<QList<int>>("steps"); // > 0: push_back up to that count; 0: squeeze; < 0: resize to -n
    constexpr int mapped = int(JsonInternal::MappedRoomMin / sizeof(quint32));
    QTest::newRow("pushed from the heap into mapped room") << QList<int>{mapped + 1000};
    QTest::newRow("pushed on through several moves of mapped room") << QList<int>{4 * mapped + 17};
    QTest::newRow("cut short and squeezed, then pushed on")
        << QList<int>{mapped + 5, -100, 0, 2 * mapped};
    QTest::newRow("resized past the mapped size, squeezed, pushed on") << QList<int>{10, -(3 * mapped), 0, 3 * mapped + 9};
    QTest::newRow("shrunk within mapped room and squeezed") << QList<int>{3 * mapped, -(mapped + 1), 0, mapped + 50};
}

void tst_JsonParser::largeArraysKeepTheirEntries()
{
    QFETCH(QList<int>, steps);
    for (const JsonInternal::RoomPages pages : {JsonInternal::RoomPages::Small, JsonInternal::RoomPages::Huge}) {
        JsonInternal::PodArray<quint32> array(pages);
        keepsEntries(array, steps);
        if (QTest::currentTestFailed())
            return;
    }
}

// The room of a large tree let go of goes to the next one with its pages in place,
// whichever pages it was asked for in.
void tst_JsonParser::roomLetGoIsHandedOutAgain_data()
{
    QTest::addColumn<JsonInternal::RoomPages>("pages");
    QTest::newRow("huge pages") << JsonInternal::RoomPages::Huge;
    QTest::newRow("small pages, for room filled in stretches") << JsonInternal::RoomPages::Sparse;
}

void tst_JsonParser::roomLetGoIsHandedOutAgain()
{
#if !defined(Q_OS_LINUX)
    QSKIP("large arrays are mapped on Linux only");
#else
    using namespace JsonInternal;
    QFETCH(RoomPages, pages);
    const size_t bytes = mappedRoomBytes(MappedRoomMin);
    // The room itself is compared, not its bytes: the system may take a kept room's
    // pages back under memory pressure (the next parse writes before it reads).
    const quint32 *room = nullptr;
    {
        PodArray<quint32> first(pages);
        first.resize(bytes / sizeof(quint32), 0x5eed5eedu);
        room = first.data();
    }
    // A room unmapped would be the first place the next mapping takes: this one takes
    // it, so that only a kept room can be handed out at the same place.
    void *other = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    QVERIFY(other != MAP_FAILED);
    PodArray<quint32> next(pages);
    next.resizeForOverwrite(bytes / sizeof(quint32));
    const void *handed = next.data();
    munmap(other, bytes);
    QCOMPARE(handed, static_cast<const void *>(room));
#endif
}

// The flags the system holds for the mapping `at` lies in (its VmFlags line in
// /proc/self/smaps: "hg" asked for huge pages, "nh" for none); empty when none
// is found.
static QByteArrayList mappingFlagsAt(const void *at)
{
    QFile smaps(u"/proc/self/smaps"_s);
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto address = quintptr(at);
    bool inside = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's line starts with its range, "from-to"; its fields' with "Name:".
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash) {
            bool ok = false;
            const quintptr from = line.left(dash).toULongLong(&ok, 16);
            const quintptr to = line.mid(dash + 1, space - dash - 1).toULongLong(&ok, 16);
            inside = ok && from <= address && address < to;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).simplified().split(' ');
        }
    }
    return {};
}

// A long list read in parts with values left unread fills each part's room only
// up to what it reads, short of the room its text's brackets and commas bound:
// its nodes' and members' room is asked for in small pages, so that the system
// writes no more than those stretches. Read whole, the same list fills its room
// from end to end, in huge pages.
void tst_JsonParser::roomFilledInStretchesIsInSmallPages()
{
#if !defined(Q_OS_LINUX)
    QSKIP("large arrays are mapped on Linux only");
#else
    if (!QFile::exists(u"/sys/kernel/mm/transparent_hugepage"_s))
        QSKIP("the system has no huge pages to ask for");
    using JsonInternal::Store;
    // Parts fill their rooms in stretches only when the parse is spread: a pool of
    // one thread (a single core, or a process held to one) reads the list whole,
    // end to end, and rightly in huge pages.
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    QThreadPool::globalInstance()->setMaxThreadCount(std::max(threads, 3));
    const auto restore = qScopeGuard([threads] { QThreadPool::globalInstance()->setMaxThreadCount(threads); });
    const QByteArray text = "{\"cases\":[" + JsonTexts::joined(40000, [](int i) -> QByteArray {
                                const QByteArray n = QByteArray::number(i);
                                return R"({"id":"c)" + n + R"(","time":[{"id":"t)" + n
                                       + R"(","hours":"2.5","state":"open"},{"id":"u)" + n + R"(","hours":"1"}],"n":)"
                                       + n + "}";
                            }) + "]}";
    const Spread::Allowed spread;
    const QByteArrayView name("time");
    const JsonParser::Unread unread{3, &name, 1};
    const Json leaving = JsonParser::parse(text, &unread);
    const Json whole = JsonParser::parse(text);
    const std::shared_ptr<const Store> left = Store::storeOf(leaving);
    const std::shared_ptr<const Store> read = Store::storeOf(whole);
    // Large enough to be mapped apart, which the flags below are of.
    QVERIFY(left->nodes.size() * sizeof(JsonInternal::Node) >= JsonInternal::MappedRoomMin);
    QVERIFY(left->members.size() * sizeof(JsonInternal::Member) >= JsonInternal::MappedRoomMin);
    for (const void *room : {static_cast<const void *>(left->nodes.data()), static_cast<const void *>(left->members.data())}) {
        const QByteArrayList flags = mappingFlagsAt(room);
        QVERIFY2(flags.contains("nh") && !flags.contains("hg"), flags.join(' ').constData());
    }
    for (const void *room : {static_cast<const void *>(read->nodes.data()), static_cast<const void *>(read->members.data())}) {
        const QByteArrayList flags = mappingFlagsAt(room);
        QVERIFY2(flags.contains("hg"), flags.join(' ').constData());
    }
#endif
}

void tst_JsonParser::keepsEntries(JsonInternal::PodArray<quint32> &array, const QList<int> &steps)
{
    constexpr quint32 Fill = 0xF111F111u;
    // What each position must hold: its own number where pushed, the fill where resized up.
    std::vector<quint32> want;
    for (const int step : steps) {
        if (step > 0) {
            while (array.size() < size_t(step)) {
                want.push_back(quint32(want.size()) * 2654435761u);
                array.push_back(want.back());
            }
        } else if (step == 0) {
            array.squeeze();
        } else {
            array.resize(size_t(-step), Fill);
            want.resize(size_t(-step), Fill);
        }
        QCOMPARE(array.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            if (array[i] != want[i])
                QFAIL(qPrintable(u"entry %1 of %2 lost"_s.arg(i).arg(want.size())));
        }
    }
}

// A document of several megabytes, its tree's arrays in mapped room, reads back
// as the text it was parsed from.
void tst_JsonParser::largeTreeReadsBack()
{
    QByteArray text = "[";
    for (int i = 0; i < 60000; ++i) {
        if (i)
            text += ',';
        text += R"({"id":"r)" + QByteArray::number(i) + R"(","n":)" + QByteArray::number(i * 7)
              + R"(,"name":"שוכר \")" + QByteArray::number(i % 13) + R"(\"","on":true,"x":[1,2,null]})";
    }
    text += ']';
    const Json tree = JsonParser::parse(text);
    QVERIFY(JsonInternal::Store::storeOf(tree)->nodes.size() * sizeof(JsonInternal::Node)
            >= JsonInternal::MappedRoomMin);
    QCOMPARE(tree.description(), text);
    const JArr rows = *tree.asArr();
    QCOMPARE(rows.size(), qsizetype(60000));
    QCOMPARE(rows.at(54321).asObj()->text("name"), u"שוכר \"7\""_s);
}

void tst_JsonParser::quickPassReadsAsByteByByte_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("elements"); // of the longest top array; 0 for none
    const auto row = [](int i) -> QByteArray {
        return R"({"id":"r)" + QByteArray::number(i) + R"(","name":"שורה )" + QByteArray::number(i % 7)
               + R"(","sum":"1.50","on":true,"days":[1,[2,{}]],"note":null})";
    };
    // Texts that hold what the pass could take for structure, with and
    // without escapes, and runs of backslashes that end a text or escape a quote.
    const auto tricky = [](int i) -> QByteArray {
        static const char *texts[] = {
            R"("],[{\"a\":\"}")", R"("\\")", R"("\\\"],")", R"("{[,]}:")", R"("\u005d\u002c")", R"("\\\\")",
        };
        return R"({"t":)" + QByteArray(texts[i % 6]) + R"(,"k\"":[)" + QByteArray(texts[(i + 2) % 6]) + "]}";
    };
    QTest::newRow("rows under a member, between others")
        << QByteArray(R"({"sum":{"a":"1","b":[3]},"rows":[)" + joined(40, row) + R"(],"after":[1,2],"z":""})") << 40;
    QTest::newRow("the root array") << QByteArray("[" + joined(40, row) + "]") << 40;
    QTest::newRow("texts with brackets, quotes and backslashes")
        << QByteArray(R"({"rows":[)" + joined(60, tricky) + "]}") << 60;
    QTest::newRow("plain rows and escapes in turn")
        << QByteArray("[" + joined(60, [&](int i) -> QByteArray { return i % 3 ? row(i) : tricky(i); }) + "]") << 60;
    QTest::newRow("long texts across the blocks") << QByteArray(
        "[" + joined(30, [](int i) -> QByteArray { return "\"" + QByteArray("אב,[]{}:").repeated(i % 17 + 1) + "\""; }) + "]")
                                                  << 30;
    QTest::newRow("white space everywhere")
        << QByteArray("{ \"rows\" :\n[\t" + joined(40, [&](int i) -> QByteArray { return " \r\n" + row(i) + "  "; }) + "] }")
        << 40;
    QTest::newRow("the longer of two arrays")
        << QByteArray(R"({"few":[)" + joined(10, row) + R"(],"more":[)" + joined(30, row) + "]}") << 30;
    QTest::newRow("elements of one byte") << QByteArray("[" + joined(300, [](int i) -> QByteArray { return QByteArray::number(i % 10); }) + "]")
                                         << 300;
    // Not JSON: each reading answers what it found, the same.
    QTest::newRow("a text never closed") << QByteArray("[" + joined(40, row) + R"(,"open ])") << 0;
    QTest::newRow("brackets that do not match") << QByteArray("[" + joined(40, row) + "}]]") << 0;
}

// The quick pass that finds where a long answer's parts are cut reads blocks
// at a time, and two halves of the text at once; whatever the alignment of the
// text's structure to its blocks, and wherever the halves meet, it answers what
// a reading byte by byte answers.
void tst_JsonParser::quickPassReadsAsByteByByte()
{
    QFETCH(QByteArray, text);
    QFETCH(int, elements);
    using namespace JsonInternal;
    for (int pad = 0; pad < 80; ++pad) {
        const QByteArray padded = QByteArray(pad, ' ') + text;
        const auto plain = longestTopArray(padded.constData(), padded.size(), TopArrayScan::ByteByByte);
        if (elements) {
            QVERIFY(plain);
            QCOMPARE(padded.at(plain->open), '[');
            QCOMPARE(padded.at(plain->close), ']');
            QCOMPARE(plain->commas.size(), size_t(elements - 1));
        }
        QCOMPARE(described(longestTopArray(padded.constData(), padded.size(), TopArrayScan::Blocks)), described(plain));
        QCOMPARE(described(longestTopArrayInHalves(padded.constData(), padded.size())), described(plain));
    }
    // Read in two halves from every cut, whether it lies between two elements,
    // inside one, inside a text or in an escape.
    const auto plain = longestTopArray(text.constData(), text.size(), TopArrayScan::ByteByByte);
    for (qsizetype cut = 1; cut < text.size(); ++cut)
        QCOMPARE(described(longestTopArrayInHalves(text.constData(), text.size(), cut)), described(plain));
}

PELVO_TEST_GUILESS_MAIN(tst_JsonParser)
#include "tst_jsonparser.moc"

// Names prepared to collide in a fixed hash must not line up in one probe chain
// of an object's look-up table (that made a 3 MB answer take many seconds to
// parse): every name is found after about as many steps as random names take.
void tst_JsonParser::collidingNamesKeepShortProbes()
{
    using namespace JsonInternal;
    const std::vector<std::string> names = CollidingNames::make(12);
    QCOMPARE(CollidingNames::fnvStep(2166136261u, names.front().data(), names.front().size()),
             CollidingNames::fnvStep(2166136261u, names.back().data(), names.back().size()));
    const Json tree = JsonParser::parse(CollidingNames::object(names));
    const JObj object = *tree.asObj();
    QCOMPARE(object.size(), qsizetype(names.size()));

    const Store &store = *Store::storeOf(tree);
    const Node &node = store.nodes[Store::indexOf(tree)];
    QVERIFY(node.b > HashMin);
    const Member *members = store.members.data() + node.a;
    const quint32 size = tableSize(node.b);
    const quint32 *table = store.index.data() + members[-1].value;
    quint64 steps = 0;
    for (quint32 i = 0; i < node.b; ++i) {
        const QByteArrayView key = store.key(members[i]);
        quint32 h = hashKey(key.data(), quint32(key.size())) & (size - 1);
        for (++steps; table[h] != i + 1; h = (h + 1) & (size - 1)) {
            QVERIFY(table[h] != 0);
            ++steps;
        }
    }
    // Half full, linear probing takes 1.5 steps a name on average; one chain would
    // take about half the names.
    QVERIFY2(steps <= 4 * quint64(node.b), qPrintable(u"%1 steps for %2 names"_s.arg(steps).arg(node.b)));
    for (size_t i = 0; i < names.size(); i += 97)
        QCOMPARE(object.member(QLatin1StringView(names[i].data(), qsizetype(names[i].size())))->description(),
                 QByteArray::number(qulonglong(i % 1000)));
}
