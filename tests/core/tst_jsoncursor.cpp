#include "Core/JsonCursor.h"
#include "tests/TestMain.h"

#include <QObject>
#include <QTest>

#include <array>
#include <optional>

// A cursor reads each member as the getters read it by name: the same text,
// optional text, decimal, flag and kind, for every kind of value, for repeated
// names, and through a built object that holds nodes of another tree.
class TestJsonCursor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void membersReadAsGetters_data();
    void membersReadAsGetters();
    void arrayElements();
    void nullAndScalars();
    void textBatch_data();
    void textBatch();
    void textBatchTextsStandAlone();
    void textsOfManyRecordsStandAlone();
    void fetchAheadLeavesNodes_data();
    void fetchAheadLeavesNodes();
};

namespace {

JObj cursorFixture(const QByteArray &json)
{
    const std::optional<JObj> o = JsonParser::parse(json).asObj();
    if (!o)
        qFatal("fixture is not a JSON object: %s", json.constData());
    return *o;
}

// What a getter gives for the member, as text, compared as a whole.
QString gotten(const JObj &o, const QString &name)
{
    const std::optional<Decimal> d = o.dec(name);
    const std::optional<JObj> sub = o.obj(name);
    return QStringLiteral("text=%1 str=%2 dec=%3 bool=%4 kind=%5 size=%6")
        .arg(o.text(name), o.str(name) ? QStringLiteral("yes") : QStringLiteral("no"),
             d ? d->toString() : QStringLiteral("none"), o.boolean(name) ? QStringLiteral("1") : QStringLiteral("0"))
        .arg(int(o.member(name) ? o.member(name)->kind() : Json::Kind::Null))
        .arg(sub ? sub->size() : o.arr(name).size());
}

QString cursorRead(const JsonCursor &v)
{
    const std::optional<Decimal> d = v.dec();
    return QStringLiteral("text=%1 str=%2 dec=%3 bool=%4 kind=%5 size=%6")
        .arg(v.text(), v.str() ? QStringLiteral("yes") : QStringLiteral("no"),
             d ? d->toString() : QStringLiteral("none"), v.boolValue() ? QStringLiteral("1") : QStringLiteral("0"))
        .arg(int(v.kind()))
        .arg(v.size());
}

// About the units of memory a long list's texts are made in together, so that
// what the test frees is given out again to texts of the same size.
constexpr qsizetype TextRoomUnits = 2048;

} // namespace

void TestJsonCursor::membersReadAsGetters_data()
{
    QTest::addColumn<JObj>("object");
    QTest::addColumn<QStringList>("names"); // in the order the cursor must give them

    QTest::newRow("every kind") << cursorFixture(R"({"s":"שלום","e":"","n":12.50,"ns":"7","bad":"7a","t":true,)"
                                                 R"("f":false,"z":null,"o":{"a":1},"a":[1,"x"],"x":1e3,"m":-0})")
                                << QStringList{"s", "e", "n", "ns", "bad", "t", "f", "z", "o", "a", "x", "m"};
    QTest::newRow("escaped texts") << cursorFixture(R"({"q":"a\"b\\c\u05d0\n","k\u00e9y":"v"})")
                                   << QStringList{"q", QStringLiteral("kéy")};
    // The first place, the last value.
    QTest::newRow("repeated names") << cursorFixture(R"({"a":1,"b":"x","a":"again","c":true,"b":false})")
                                    << QStringList{"a", "b", "c"};
    QByteArray wide = "{";
    QStringList wideNames;
    for (int i = 0; i < 40; ++i) {
        wide += (i ? ",\"" : "\"") + QByteArray::number(i) + "k\":\"v" + QByteArray::number(i) + '"';
        wideNames.append(QString::number(i) + u'k');
    }
    wide += R"(,"3k":"last"})";
    QTest::newRow("an object with a name table, a name repeated") << cursorFixture(wide) << wideNames;
    const JObj parsed = cursorFixture(R"({"inner":"x","n":"5"})");
    QTest::newRow("built around a parsed tree")
        << obj({{"held", parsed}, {"text", "t"}, {"flag", true}, {"amount", Decimal(42)}, {"none", std::nullopt}})
        << QStringList{"held", "text", "flag", "amount"};
    QTest::newRow("empty") << cursorFixture("{}") << QStringList{};
}

void TestJsonCursor::membersReadAsGetters()
{
    QFETCH(JObj, object);
    QFETCH(QStringList, names);
    const JsonCursor cursor(object);
    QVERIFY(cursor.isObj());
    QCOMPARE(cursor.size(), names.size());
    for (qsizetype i = 0; i < cursor.size(); ++i) {
        const QString name = QString::fromUtf8(cursor.nameAt(i));
        QCOMPARE(name, names.at(i));
        QCOMPARE(cursorRead(cursor.valueAt(i)), gotten(object, name));
        QCOMPARE(cursor.valueAt(i).node(), *object.member(name));
    }
    // A held object is read in its own tree.
    if (const std::optional<JObj> held = object.obj("held")) {
        const JsonCursor inner = cursor.valueAt(0);
        QVERIFY(inner.isObj());
        QCOMPARE(inner.size(), 2);
        QCOMPARE(inner.valueAt(1).dec(), std::optional<Decimal>(Decimal(5)));
        QCOMPARE(*inner.asObj(), *held);
    }
}

void TestJsonCursor::arrayElements()
{
    const JObj o = cursorFixture(R"({"list":[{"a":"1"},2,"three",null,[4]]})");
    const JsonCursor list = JsonCursor(o).valueAt(0);
    QVERIFY(list.isArr());
    QCOMPARE(list.size(), 5);
    const QList<Json> elements = o.arr("list");
    for (qsizetype i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).node(), elements.at(i));
        QCOMPARE(list.at(i).kind(), elements.at(i).kind());
    }
    QVERIFY(list.at(0).asObj().has_value());
    QVERIFY(!list.at(1).asObj().has_value());
    QCOMPARE(list.at(2).text(), QStringLiteral("three"));
    QCOMPARE(list.at(4).size(), 1);
}

void TestJsonCursor::nullAndScalars()
{
    const JsonCursor none;
    QCOMPARE(none.kind(), Json::Kind::Null);
    QCOMPARE(none.size(), 0);
    QCOMPARE(none.text(), QString());
    QVERIFY(!none.str() && !none.dec() && !none.boolValue() && !none.asObj());
    QVERIFY(none.node().isNull());
    const Json defaultMade;
    QCOMPARE(JsonCursor(defaultMade).kind(), Json::Kind::Null);
    const Json text = Json::str(QStringLiteral("12"));
    QCOMPARE(JsonCursor(text).size(), 0);
    QCOMPARE(JsonCursor(text).dec(), std::optional<Decimal>(Decimal(12)));
}

void TestJsonCursor::fetchAheadLeavesNodes_data()
{
    QTest::addColumn<Json>("node");
    const JObj parsed = cursorFixture(R"({"list":[{"a":"1","a":"2"},{},[],{"last":"x"}]})");
    const QList<Json> list = parsed.arr("list");
    QTest::newRow("default-made") << Json();
    QTest::newRow("scalar") << Json::str(QStringLiteral("טקסט"));
    QTest::newRow("built, empty") << Json(JObj());
    QTest::newRow("repeated name") << list.at(0);
    QTest::newRow("parsed, empty") << list.at(1);
    QTest::newRow("array") << list.at(2);
    QTest::newRow("the tree's last object") << list.at(3);
    QTest::newRow("built, holding another tree's") << Json(JObj({{QStringLiteral("held"), list.at(3)}}));
    QTest::newRow("another tree's, held") << *JObj({{QStringLiteral("held"), list.at(3)}}).member("held");
}

// Fetching ahead passes over what is no object or holds no members, and reads
// nothing past a tree's end: every step leaves every node as it reads.
void TestJsonCursor::fetchAheadLeavesNodes()
{
    QFETCH(Json, node);
    const QByteArray before = node.description();
    for (const auto step : {JsonCursor::Ahead::Node, JsonCursor::Ahead::Members, JsonCursor::Ahead::Text})
        JsonCursor::fetchAhead(node, step);
    QCOMPARE(node.description(), before);
}

// A batch's texts are the texts text() gives, null or empty alike, for every
// kind of value and every width of character, with and without the shared
// copies of an answer's decoding, past the room of one allocation too.
void TestJsonCursor::textBatch_data()
{
    QTest::addColumn<QByteArray>("json"); // an array of the values read
    QTest::addColumn<bool>("shared");

    const QByteArray mixed = QByteArrayLiteral(R"(["case-1","לקוח מספר 1","",null,12,true,{"a":"b"},["x"],)")
                             + QByteArrayLiteral(R"("\ufeffעם סימן","\ufeff\ufeffשניים","\ufeff","א\ufeff","😀 a 😀","\u0000x","\ud83d\ude00","é€",)")
                             + QByteArrayLiteral(R"("a\"b\\c\n","late","late","late"])");
    QTest::newRow("every kind") << mixed << false;
    QTest::newRow("every kind, shared copies") << mixed << true;
    QByteArray many = "[";
    for (int i = 0; i < 40; ++i)
        many += (i ? ",\"" : "\"") + (i % 3 ? QByteArray::number(i) + "-תיק" : QByteArray("ready")) + '"';
    many += ']';
    QTest::newRow("more than one allocation holds") << many << false;
    QTest::newRow("more than one allocation holds, shared copies") << many << true;
    // Runs of plain ASCII on both sides of eight bytes, other letters at each
    // place of an eight-byte stretch, and ASCII tails shorter than eight.
    QByteArray runs = "[";
    const QList<QByteArray> letters = {"א", "€", "😀", "é", "״"};
    for (int before = 0; before <= 17; ++before) {
        for (const QByteArray &letter : letters) {
            for (int after : {0, 1, 6, 7, 8, 9, 16}) {
                runs += (runs.size() > 1 ? ",\"" : "\"") + QByteArray(before, char('a' + before % 26)) + letter
                        + QByteArray(after, char('0' + after % 10)) + '"';
            }
        }
        runs += ",\"" + QByteArray(before, 'q') + '"';
    }
    runs += R"(,"שלום עולם, מה שלומך היום?","ab\ufeffcd efgh","12345678שם","\ufeffabcdefghij","€€€€€€€€€ab"])";
    QTest::newRow("runs of letters") << runs << false;
    QTest::newRow("runs of letters, shared copies") << runs << true;
    QTest::newRow("a long text") << QByteArray("[\"" + QByteArray(5000, 'x') + "\",\"" + QByteArray(300, 'y') + "\"]")
                                 << true;
}

void TestJsonCursor::textBatch()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, shared);
    std::optional<JsonTextShare> scope;
    if (shared)
        scope.emplace();
    QList<QString> batched;
    QList<QString> read;
    {
        const Json tree = JsonParser::parse(json);
        const JsonCursor list(tree);
        QVERIFY(list.isArr());
        batched.resize(list.size(), QStringLiteral("stale"));
        JsonTextBatch texts;
        for (qsizetype i = 0; i < list.size(); ++i) {
            read.append(list.at(i).text());
            texts.take(list.at(i), batched[i]);
        }
        texts.finish();
    }
    // The tree is gone: the texts are their own.
    QCOMPARE(batched.size(), read.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(batched.at(i), read.at(i));
        QCOMPARE(batched.at(i).isNull(), read.at(i).isNull());
        QCOMPARE(batched.at(i).size(), read.at(i).size());
        // As every QString's, the characters end with a terminator.
        QCOMPARE(batched.at(i).utf16()[batched.at(i).size()], u'\0');
    }
}

// Texts made together still behave each as its own: changing or dropping one
// leaves the others as they were.
void TestJsonCursor::textBatchTextsStandAlone()
{
    const Json tree = JsonParser::parse(QByteArrayLiteral(R"(["case-1","c-1","לקוח"])"));
    const JsonCursor list(tree);
    QString id;
    QString client;
    QString name;
    JsonTextBatch texts;
    texts.take(list.at(0), id);
    texts.take(list.at(1), client);
    texts.take(list.at(2), name);
    texts.finish();
    id.append(QStringLiteral("-more-than-it-had"));
    client[0] = u'k';
    QCOMPARE(id, QStringLiteral("case-1-more-than-it-had"));
    QCOMPARE(client, QStringLiteral("k-1"));
    QCOMPARE(name, QStringLiteral("לקוח"));
    id = QString();
    client = QString();
    name.append(u'!');
    QCOMPARE(name, QStringLiteral("לקוח!"));
    name.squeeze();
    QCOMPARE(name, QStringLiteral("לקוח!"));
}

// The texts of many records decoded in one scope, each record's in a batch of
// its own as a list's decoding makes them, stay each its own however the others
// go: some dropped while later records are still being made, the scope ended,
// the memory they took given out again, one changed in place.
void TestJsonCursor::textsOfManyRecordsStandAlone()
{
    constexpr int RECORDS = 60;
    QByteArray json = "[";
    for (int i = 0; i < RECORDS; ++i)
        json += (i ? "," : "") + QByteArray(R"(["c)") + QByteArray::number(i) + R"(","לקוח מספר )"
                + QByteArray::number(i) + R"(","office)" + QByteArray::number(i) + R"(@example.co.il"])";
    json += ']';
    const auto expected = [](int i, int text) {
        switch (text) {
        case 0:
            return QStringLiteral("c%1").arg(i);
        case 1:
            return QStringLiteral("לקוח מספר %1").arg(i);
        default:
            return QStringLiteral("office%1@example.co.il").arg(i);
        }
    };
    const Json tree = JsonParser::parse(json);
    const JsonCursor list(tree);
    QList<std::array<QString, 3>> records(RECORDS);
    {
        const JsonTextShare scope;
        for (int i = 0; i < RECORDS; ++i) {
            JsonTextBatch texts;
            for (int text = 0; text < 3; ++text)
                texts.take(list.at(i).at(text), records[i][size_t(text)]);
            texts.finish();
            // Every third record's texts are let go as soon as it is made,
            // and the memory freed given out to others.
            if (i % 3 == 0) {
                records[i] = {};
                const QString other(TextRoomUnits, u'Z');
                QCOMPARE(other.size(), TextRoomUnits);
            }
        }
    }
    // The scope is gone, and with it what it held; so are a few more records'.
    for (int i = 1; i < RECORDS; i += 3)
        records[i] = {};
    QList<QString> others;
    for (int k = 0; k < 8; ++k)
        others.append(QString(TextRoomUnits, QChar(u'0' + k)));
    for (int i = 0; i < RECORDS; ++i) {
        for (int text = 0; text < 3; ++text)
            QCOMPARE(records[i][size_t(text)], i % 3 == 2 ? expected(i, text) : QString());
    }
    // Changed in place, a text leaves the ones beside it as they were.
    for (int i = 2; i < RECORDS; i += 3) {
        records[i][0].append(QStringLiteral("-and-more-than-it-had-before"));
        records[i][1].prepend(u'!');
        records[i][2][0] = u'O';
    }
    for (int i = 2; i < RECORDS; i += 3) {
        QCOMPARE(records[i][0], expected(i, 0) + QStringLiteral("-and-more-than-it-had-before"));
        QCOMPARE(records[i][1], u'!' + expected(i, 1));
        QCOMPARE(records[i][2], u'O' + expected(i, 2).mid(1));
    }
}

PELVO_TEST_APPLESS_MAIN(TestJsonCursor)
#include "tst_jsoncursor.moc"
