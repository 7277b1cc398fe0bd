// A parse that leaves the values of some members unread (JsonParser::Unread):
// they stand in the tree as their very text, found wherever their brackets,
// quotes and escapes fall, in one piece, in parts and while the text is written.

#include "Core/Json.h"
#include "tests/TestMain.h"

#include "Core/JsonArriving.h"
#include "Core/JsonCursor.h"
#include "Core/Spread.h"
#include "core/UnreadTrees.h"
#include "tests/core/JsonTexts.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

// Named, not anonymous: the core tests are built as one unit, where other
// tests' helpers have these names too.
namespace JsonUnreadTest {

using JsonTexts::failure;
using JsonTexts::joined;
using JsonTexts::nested;

// A parse with the members `names` of the objects `depth` deep left unread.
Json parsedLeaving(const QByteArray &text, int depth, const QByteArrayList &names)
{
    QList<QByteArrayView> views;
    for (const QByteArray &name : names)
        views.append(name);
    const JsonParser::Unread unread{depth, views.constData(), int(views.size())};
    return JsonParser::parse(text, &unread);
}

QString unreadFailure(const QByteArray &text, int depth, const QByteArrayList &names)
{
    try {
        parsedLeaving(text, depth, names);
        return u"ok"_s;
    } catch (const JsonParseException &e) {
        return e.message();
    }
}

} // namespace JsonUnreadTest

class tst_JsonUnread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leftAsText_data();
    void leftAsText();
    void atEveryAlignment();
    void faults_data();
    void faults();
    void inParts();
};

// The arrays and objects of the members named, at the depth named, are left
// as their very text, and that text parsed in its place gives the tree the
// whole text's parse gives; every other value is parsed as ever.
void tst_JsonUnread::leftAsText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("kept");
    const QByteArrayList time{"time"};
    QTest::newRow("an array") << QByteArray(R"({"a":1,"time":[{"id":"t1"}],"b":"x"})") << 1 << time
                              << QByteArrayList{R"([{"id":"t1"}])"};
    QTest::newRow("an object") << QByteArray(R"({"trustBy":{"fees":"1"},"time":{}})") << 1
                               << QByteArrayList{"trustBy", "time"} << QByteArrayList{R"({"fees":"1"})", "{}"};
    QTest::newRow("an empty array") << QByteArray(R"({"time":[]})") << 1 << time << QByteArrayList{"[]"};
    QTest::newRow("other kinds of value are read") << QByteArray(R"({"time":"[1]","files":3,"rates":null,"x":true})")
                                                   << 1 << QByteArrayList{"time", "files", "rates", "x"}
                                                   << QByteArrayList{};
    QTest::newRow("only at its depth") << QByteArray(R"({"cases":[{"time":[1],"x":{"time":[2]}}],"time":[3]})") << 3
                                       << time << QByteArrayList{"[1]"};
    QTest::newRow("only the very name") << QByteArray(R"({"times":[1],"tim":[2],"Time":[3],"time":[4]})") << 1
                                        << time << QByteArrayList{"[4]"};
    QTest::newRow("a name sent with an escape") << QByteArray(R"({"ti\u006de":[1]})") << 1 << time
                                                << QByteArrayList{"[1]"};
    QTest::newRow("strings holding brackets, quotes and backslashes")
        << QByteArray(R"({"time":["]}\"[{",{"k\"]":"\\"},"\\\\]","\u005d"],"n":1})") << 1 << time
        << QByteArrayList{R"(["]}\"[{",{"k\"]":"\\"},"\\\\]","\u005d"])"};
    QTest::newRow("white space inside and around")
        << QByteArray("{ \"time\" :\n [ 1 , { \"a\" : [ ] } ]\t, \"n\" : 2 }") << 1 << time
        << QByteArrayList{"[ 1 , { \"a\" : [ ] } ]"};
    QTest::newRow("nested") << QByteArray(R"({"time":[[[[]]],{"x":{"y":[{}]}}],"n":[1]})") << 1 << time
                            << QByteArrayList{R"([[[[]]],{"x":{"y":[{}]}}])"};
    QTest::newRow("a repeated name: its last value") << QByteArray(R"({"time":[1],"n":0,"time":[2]})") << 1 << time
                                                     << QByteArrayList{"[2]"};
    QTest::newRow("texts past ASCII") << QByteArray(R"({"time":[{"תיאור":"פגישה ]"}],"שם":"דנה"})") << 1 << time
                                      << QByteArrayList{R"([{"תיאור":"פגישה ]"}])"};
    QTest::newRow("none named") << QByteArray(R"({"time":[1]})") << 1 << QByteArrayList{} << QByteArrayList{};
    QByteArrayList many;
    for (int k = 0; k < 18; ++k)
        many.append("name" + QByteArray::number(k));
    QTest::newRow("past sixteen names") << QByteArray(R"({"name3":[1],"name17":[2],"time":[3],"name":[4]})") << 1
                                        << (many + time) << QByteArrayList{"[1]", "[2]", "[3]"};
    const QByteArray longName(70, 'n');
    QTest::newRow("a long name") << "{\"" + longName + R"(":[1],"time":[2],")" + longName.chopped(1) + R"(":[3]})"
                                 << 1 << QByteArrayList{longName, "time"} << QByteArrayList{"[1]", "[2]"};
}

void tst_JsonUnread::leftAsText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, depth);
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, kept);
    const Json tree = JsonUnreadTest::parsedLeaving(text, depth, names);
    QCOMPARE(UnreadTrees::keptIn(tree), kept);
    QCOMPARE(UnreadTrees::readWhole(tree).description(), JsonParser::parse(text).description());
}

// A value left unread is passed over 64 bytes at a time: its end is found
// wherever its brackets, quotes and escapes fall within those blocks.
void tst_JsonUnread::atEveryAlignment()
{
    const QByteArrayList pieces{R"(\")", R"(\\)", R"(\\\")", R"(])", R"(}[)", R"(ש)", R"(\u0022)"};
    for (int pad = 0; pad < 140; ++pad) {
        for (const QByteArray &piece : pieces) {
            // A text ending with the piece, then brackets after it at every distance.
            const QByteArray value = "[\"" + QByteArray(pad, 'x') + piece + "\",[{\"a\":[" + QByteArray(pad % 70, ' ')
                                     + "]}]]";
            const QByteArray text = R"({"n":1,"time":)" + value + R"(,"after":[1]})";
            QCOMPARE(JsonUnreadTest::failure(text), u"ok"_s);
            const Json tree = JsonUnreadTest::parsedLeaving(text, 1, {"time"});
            QCOMPARE(UnreadTrees::keptIn(tree), QByteArrayList{value});
            QCOMPARE(UnreadTrees::readWhole(tree).description(), JsonParser::parse(text).description());
        }
    }
}

// A text that does not end a value left unread, or nests too deep in it, is
// refused as the parse of the whole refuses it; a fault that leaves its
// brackets whole is found by that value's own parse, when it is asked for.
void tst_JsonUnread::faults_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("refused");
    const int max = JsonParser::MaxDepth;
    QTest::newRow("unclosed") << QByteArray(R"({"time":[1,2)") << true;
    QTest::newRow("unclosed, a bracket in a string") << QByteArray(R"({"time":[1,"]"})") << true;
    QTest::newRow("an unterminated string") << QByteArray(R"({"time":["x]})") << true;
    QTest::newRow("an escape at the end") << QByteArray(R"({"time":["x\)") << true;
    QTest::newRow("nested to the limit") << "{\"time\":" + JsonUnreadTest::nested(max - 1, "[", "]", "") + "}"
                                         << false;
    QTest::newRow("nested past the limit") << "{\"time\":" + JsonUnreadTest::nested(max, "[", "]", "") + "}" << true;
    QTest::newRow("nested past the limit in long blocks")
        << "{\"time\":" + JsonUnreadTest::nested(max, "[ ", " ]", "") + "}" << true;
    QTest::newRow("a bad value inside") << QByteArray(R"({"time":[1,,tru]})") << false;
    QTest::newRow("a bad value after") << QByteArray(R"({"time":[1],"n":tru})") << true;
}

void tst_JsonUnread::faults()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, refused);
    const QString message = JsonUnreadTest::unreadFailure(text, 1, {"time"});
    if (!refused) {
        QCOMPARE(message, u"ok"_s);
        return;
    }
    QVERIFY(message != u"ok"_s);
    QVERIFY(JsonUnreadTest::failure(text) != u"ok"_s);
    if (message.startsWith(u"too deep"))
        QCOMPARE(message, JsonUnreadTest::failure(text));
}

// A long list read in parts on the pool's threads, and read while it is
// written, leaves the same values unread in every part.
void tst_JsonUnread::inParts()
{
    constexpr int COUNT = 30000;
    const QByteArray text = "{\"sum\":{\"time\":[0]},\"cases\":["
                            + JsonTexts::joined(COUNT, [](int i) -> QByteArray {
                                  const QByteArray n = QByteArray::number(i);
                                  return R"({"id":"c)" + n + R"(","time":[{"id":"t)" + n + R"(","d":"\"]} )" + n
                                         + R"("}],"name":"תיק )" + n + R"(","n":)" + n + "}";
                              })
                            + "]}";
    const QByteArray wholeText = JsonParser::parse(text).description();
    const auto check = [&](const Json &tree) {
        const QByteArrayList kept = UnreadTrees::keptIn(tree);
        QCOMPARE(kept.size(), COUNT);
        QCOMPARE(kept.constFirst(), QByteArray(R"([{"id":"t0","d":"\"]} 0"}])"));
        QCOMPARE(UnreadTrees::readWhole(tree).description(), wholeText);
    };
    const Spread::Allowed spread;
    check(JsonUnreadTest::parsedLeaving(text, 3, {"time"}));
    if (QTest::currentTestFailed())
        return;
    const QByteArrayView name("time");
    const JsonParser::Unread unread{3, &name, 1};
    QByteArray buffer(text.size(), Qt::Uninitialized);
    char *const out = buffer.data();
    const std::optional<Json> arriving = JsonParser::parseArriving(
        buffer,
        [&](TextArrival &arrival) {
            for (qsizetype at = 0; at < text.size();) {
                const qsizetype n = std::min<qsizetype>(64 * 1024, text.size() - at);
                std::memcpy(out + at, text.constData() + at, size_t(n));
                at += n;
                arrival.arrived(at);
            }
            return true;
        },
        &unread);
    QVERIFY(arriving);
    check(*arriving);
}

PELVO_TEST_GUILESS_MAIN(tst_JsonUnread)
#include "tst_jsonunread.moc"
