/*
 * Checks how member, invitation, numbering and notice records are read from JSON, and how
 * MinVersion::below compares dotted versions. Most slots parse an inline object and compare it
 * with a brace-built record, so the records' own equality does much of the checking. Series and
 * version cases run from tables, one call per row. Null or mistyped values are expected to fall
 * back to defaults instead of failing the read.
 */
#include "Core/data/records/Members.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestMembers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void member();
    void invitation();
    void series_data();
    void series();
    void nextNumber();
    void below_data();
    void below();
    void notices();
};

void TestMembers::member()
{
    QCOMPARE(Member::of(jobj("{}")), Member());
    const Member m = Member::of(jobj(R"({"userId":"u-2","fullName":"רון","email":"ron@x.example","roleKey":"admin",
        "roleName":"מנהל","status":"active","isExternal":true,"isMe":true,"canManage":true,"roleId":"r-1",
        "since":"2024-01-01","lastLoginAt":""})"));
    // The braces fill Member by position, so a field added or moved in the middle shifts the
    // values here. lastLoginAt keeps its empty string, which is different from having no value.
    QCOMPARE(m, (Member{"u-2", "רון", "ron@x.example", "admin", "מנהל", "active", true, true, true, "r-1",
                        QString("2024-01-01"), QString("")}));
    QCOMPARE(Member::of(jobj(R"({"isMe":"true","since":null,"lastLoginAt":5})")), Member());
}

void TestMembers::invitation()
{
    QCOMPARE(Invitation::of(jobj("{}")), Invitation());
    const Invitation i = Invitation::of(jobj(R"({"id":"i-1","email":"a@x.example","fullName":"א","roleKey":"cpa",
        "roleName":"רו״ח","status":"pending","createdAt":"2025-01-01T10:00:00Z","isExternal":true,"roleId":"r-9",
        "expiresAt":"2025-02-01T10:00:00Z","lastSentAt":null})"));
    QCOMPARE(i, (Invitation{"i-1", "a@x.example", "א", "cpa", "רו״ח", "pending", "2025-01-01T10:00:00Z", true, "r-9",
                            QString("2025-02-01T10:00:00Z"), std::nullopt}));
    // Leaves lastSentAt out where the first object has null; both mean no value and must hash
    // alike.
    QCOMPARE(qHash(i), qHash(Invitation::of(jobj(R"({"id":"i-1","email":"a@x.example","fullName":"א","roleKey":"cpa",
        "roleName":"רו״ח","status":"pending","createdAt":"2025-01-01T10:00:00Z","isExternal":true,"roleId":"r-9",
        "expiresAt":"2025-02-01T10:00:00Z"})"))));
}

Q_DECLARE_METATYPE(Series)

void TestMembers::series_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Series>("expected");
    QTest::newRow("empty") << QByteArray("{}") << Series();
    QTest::newRow("complete") << QByteArray(R"({"type":"receipt","typeName":"קבלה","prefix":"R-","digits":5,
        "resetYearly":true,"nextNumber":120,"issuedCount":119,"lastNumberText":"R-00119","locked":true,"seriesYear":2025})")
                              << Series{"receipt", "קבלה", "R-", 5, true, 120, 119, QString("R-00119"), true, 2025};
    // A number written as text is accepted: "25" reads as 25, while the null further down leaves
    // the default.
    Series fromString;
    fromString.nextNumber = 25;
    QTest::newRow("next number as string") << QByteArray(R"({"nextNumber":"25"})") << fromString;
    Series year;
    year.seriesYear = 2025;
    QTest::newRow("year with fraction") << QByteArray(R"({"seriesYear":2025.0})") << year;
    QTest::newRow("year not a number") << QByteArray(R"({"seriesYear":"this year"})") << Series();
    QTest::newRow("wrong kinds") << QByteArray(R"({"digits":"x","nextNumber":null,"locked":"true","lastNumberText":1})")
                                 << Series();
}

void TestMembers::series()
{
    QFETCH(QByteArray, json);
    QFETCH(Series, expected);
    const Series s = Series::of(jobj(json));
    QCOMPARE(s.nextNumber, expected.nextNumber);
    QCOMPARE(s.seriesYear, expected.seriesYear);
    QCOMPARE(s, expected);
    QCOMPARE(qHash(s), qHash(expected));
}

void TestMembers::nextNumber()
{
    QCOMPARE(NextNumber::of(jobj("{}")), NextNumber());
    QCOMPARE(NextNumber::of(jobj("{}")).number, 1);

    // 42.7 is cut to 42. A timestamp gives its leading date, 2025-03-05, and a plain date works
    // too, but 2025-3-5 lacks the zero padding and 05/03/2025 has another order, so both leave
    // their fields empty.
    const NextNumber n = NextNumber::of(jobj(R"({"numberText":"INV-0042","nextNumber":42.7,"first":true,"canSet":true,
        "minIssueDate":"2025-03-05T10:00:00Z","booksLockedUntil":"2025-02-28","canIssueEarlier":true,
        "earlierMinIssueDate":"2025-3-5","creditBaseDate":"05/03/2025"})"));
    QCOMPARE(n.text, QStringLiteral("INV-0042"));
    QCOMPARE(n.number, 42);
    QVERIFY(n.first && n.canSet && n.canIssueEarlier);
    QCOMPARE(n.minIssueDate, std::optional<LocalDate>(LocalDate(2025, 3, 5)));
    QCOMPARE(n.booksLockedUntil, std::optional<LocalDate>(LocalDate(2025, 2, 28)));
    QCOMPARE(n.earlierMinIssueDate, std::nullopt);
    QCOMPARE(n.creditBaseDate, std::nullopt);
    // The text comes from numberText only; a "text" member is not read.
    QCOMPARE(NextNumber::of(jobj(R"({"text":"x","number":5})")), NextNumber());
}

// Versions are compared part by part as whole numbers, a missing part counting as 0: 1.10 is above
// 1.9 because 10 > 9, 120 equals 120.0, and 1.2 is below 1.2.1. If either side cannot be read, the
// answer is false, so a garbled version does not count as too old.
void TestMembers::below_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("min");
    QTest::addColumn<bool>("below");
    QTest::newRow("120 < 121") << "120" << "121" << true;
    QTest::newRow("120 = 120") << "120" << "120" << false;
    QTest::newRow("120 = 120.0") << "120" << "120.0" << false;
    QTest::newRow("120 > 119.9") << "120" << "119.9" << false;
    QTest::newRow("1.10 > 1.9") << "1.10" << "1.9" << false;
    QTest::newRow("1.2 < 1.2.1") << "1.2" << "1.2.1" << true;
    QTest::newRow("2 > 1.99.99") << "2" << "1.99.99" << false;
    QTest::newRow("empty build") << "" << "5" << false;
    QTest::newRow("empty min") << "1" << "" << false;
    QTest::newRow("blank min") << "1" << " \n" << false;
    // Reading just the leading 1.2 would make this true, since 1 < 9; false shows that one bad
    // part makes the whole version unreadable.
    QTest::newRow("letters") << "1.2-beta" << "9" << false;
    QTest::newRow("plus sign") << "+3" << "4" << true;
    // An empty part does not make a version unreadable, here or with the leading point in the next
    // row.
    QTest::newRow("double point") << "1..2" << "1.3" << true;
    QTest::newRow("leading point") << ".5" << "6" << true;
    QTest::newRow("out of range") << "99999999999999999999" << "1" << false;
    // This is the smallest signed 64-bit value and must still be read. Parsing the digits first
    // and negating afterwards would overflow, because 9223372036854775808 does not fit as a
    // positive number.
    QTest::newRow("lowest value reads") << "-9223372036854775808" << "0" << true;
    QTest::newRow("sign alone") << "-" << "1" << false;
    QTest::newRow("space inside") << "1. 2" << "3" << false;
}

void TestMembers::below()
{
    QFETCH(QString, build);
    QFETCH(QString, min);
    QFETCH(bool, below);
    QCOMPARE((MinVersion{min, "block"}.below(build)), below);
}

void TestMembers::notices()
{
    QVERIFY(SystemNotice::list(jobj("{}")).isEmpty());
    QVERIFY(SystemNotice::list(jobj(R"({"notices":{}})")).isEmpty());
    // An entry needs an id and a message that are not blank; a non-object is skipped, and of two
    // entries with the same id the first wins. Of the seven entries n1 and n4 remain, in their
    // original order. The numeric level of n4 costs just that field, which becomes empty.
    const auto list = SystemNotice::list(jobj(R"({"notices":[
        {"id":"n1","level":"info","message":"עדכון","linkText":"עוד","linkUrl":"https://x.example"},
        {"id":"   ","message":"no id"},
        {"id":"n2","message":""},
        {"id":"n3","message":" \n"},
        "text",
        {"id":"n1","message":"a second n1"},
        {"id":"n4","level":5,"message":"אחרון"}]})"));
    QCOMPARE(list, (QList<SystemNotice>{{"n1", "info", "עדכון", "עוד", "https://x.example"}, {"n4", "", "אחרון", "", ""}}));
    QCOMPARE(MinVersion::of(jobj(R"({"min":"120","mode":"nudge"})")), (MinVersion{"120", "nudge"}));
}

PELVO_TEST_GUILESS_MAIN(TestMembers)
#include "tst_members.moc"
