#include "Core/data/records/RecordCursor.h"
#include "tests/TestMain.h"

#include "Core/Json.h"
#include "Core/JsonCursor.h"

#include <QObject>
#include <QTest>

// A record's table of members reads each declared name into its own field, and
// nothing for a name that only looks like one: of the same length with one
// byte changed anywhere (also in the middle of a long name, past the bytes the
// lookup's words hold), a prefix, a longer name, an empty one.
class TestRecordMembers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void declaredNamesOnly_data();
    void declaredNamesOnly();
    void textsWithoutABatch();
};

namespace {

struct Sample
{
    QString a;
    QString abc;
    QString date;
    QString taxId;
    QString clientName;
    QString paymentTermsDays;
    QString businessOriginalAt;
    QString allocationAttemptsOfTheDay;
    bool flag = false;
    qint64 number = 0;
};

constexpr auto SAMPLE_MEMBERS = Records::members<Sample>({
    {"a", Records::asText<&Sample::a>},
    {"abc", Records::asText<&Sample::abc>},
    {"date", Records::asText<&Sample::date>},
    {"taxId", Records::asText<&Sample::taxId>},
    {"clientName", Records::asText<&Sample::clientName>},
    {"paymentTermsDays", Records::asText<&Sample::paymentTermsDays>},
    {"businessOriginalAt", Records::asText<&Sample::businessOriginalAt>},
    {"allocationAttemptsOfTheDay", Records::asText<&Sample::allocationAttemptsOfTheDay>},
    {"flag", Records::asFlag<&Sample::flag>},
    {"number", [](Sample &s, const JsonCursor &v, JsonTextBatch &) { s.number = Records::integerAt(v); }},
});

Sample read(const QByteArray &json)
{
    const Json tree = JsonParser::parse(json);
    Sample s;
    JsonTextBatch texts;
    SAMPLE_MEMBERS.read(s, JsonCursor(*tree.asObj()), texts);
    texts.finish();
    return s;
}

// Every text field of a sample, by its member's name.
QStringList texts(const Sample &s)
{
    return {s.a, s.abc, s.date, s.taxId, s.clientName, s.paymentTermsDays, s.businessOriginalAt,
            s.allocationAttemptsOfTheDay};
}

} // namespace

void TestRecordMembers::declaredNamesOnly_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("field"); // the text field read, -1 for none
    const QList<QByteArray> declared = {"a", "abc", "date", "taxId", "clientName", "paymentTermsDays",
                                        "businessOriginalAt", "allocationAttemptsOfTheDay"};
    for (int i = 0; i < declared.size(); ++i) {
        const QByteArray &name = declared.at(i);
        QTest::addRow("%s", name.constData()) << name << i;
        for (int at = 0; at < name.size(); ++at) {
            QByteArray changed = name;
            changed[at] = changed.at(at) == 'Q' ? 'R' : 'Q';
            QTest::addRow("%s, byte %d changed", name.constData(), at) << changed << -1;
        }
        QTest::addRow("%s, a byte short", name.constData()) << name.chopped(1) << -1;
        QTest::addRow("%s, a byte more", name.constData()) << name + 's' << -1;
    }
    QTest::addRow("empty") << QByteArray() << -1;
}

void TestRecordMembers::declaredNamesOnly()
{
    QFETCH(QByteArray, name);
    QFETCH(int, field);
    const Sample s = read("{\"" + name + "\":\"read\",\"flag\":true,\"number\":\"42.9\"}");
    const QStringList got = texts(s);
    for (int i = 0; i < got.size(); ++i)
        QCOMPARE(got.at(i), i == field ? QStringLiteral("read") : QString());
    // The members beside it are read as ever: a flag and a reading of its own.
    QVERIFY(s.flag);
    QCOMPARE(s.number, 42);
}

// A decoding that carries no text batch reads its texts one by one, as
// text() gives them.
void TestRecordMembers::textsWithoutABatch()
{
    struct Month
    {
        QString period;
        bool marked = false;
    };
    static constexpr auto MONTH_MEMBERS = Records::members<Month, Records::NoTexts>({
        {"period", Records::asText<&Month::period>},
        {"marked", Records::asFlag<&Month::marked>},
    });
    const Json tree = JsonParser::parse(QByteArray(R"({"marked":"true","period":"2025-03","other":1})"));
    Month m;
    Records::NoTexts none;
    MONTH_MEMBERS.read(m, JsonCursor(*tree.asObj()), none);
    QCOMPARE(m.period, QStringLiteral("2025-03"));
    QVERIFY(!m.marked); // a JSON true only
}

PELVO_TEST_GUILESS_MAIN(TestRecordMembers)
#include "tst_recordmembers.moc"
