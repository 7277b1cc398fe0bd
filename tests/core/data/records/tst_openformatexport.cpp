/*
 * Reads the JSON summary of an export into OpenFormatExport and checks its counts, totals and the
 * archive bytes decoded from Base64. The nested software and ita objects are flattened into plain
 * fields of the record. The zip table separates texts that decode from texts that must give an
 * empty archive, and the last slots cover dropped list entries and what equality and hashing take
 * into account.
 */
#include "Core/data/records/OpenFormatExport.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

class TestOpenFormatExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void empty();
    void complete();
    void zip_data();
    void zip();
    void software();
    void lists();
    void equality();
};

void TestOpenFormatExport::empty()
{
    const OpenFormatExport e = OpenFormatExport::of(jobj("{}"));
    QCOMPARE(e, OpenFormatExport());
    QVERIFY(e.zip.isEmpty());
    QCOMPARE(e.regNumber, 0);
}

void TestOpenFormatExport::complete()
{
    // Counts and document type codes may be numbers or text: "30" reads as 30, 305.0 as 305 and
    // "400" as 400.
    const OpenFormatExport e = OpenFormatExport::of(jobj(R"({"dir":"C:/OPENFRMT/51432198.25/03051015",
        "primaryId":"000000000123456","from":"2025-01-01","to":"2025-03-31","createdAt":"2025-03-05 10:15",
        "businessName":"מאפיית השחר","taxId":"514321987",
        "software":{"name":"Pelvo","version":"1.0","regNumber":"00123"},
        "records":[{"code":"C100","name":"כותרת מסמך","count":12},{"code":"D110","name":"פרטי מסמך","count":"30"}],
        "total":44,
        "documentTypes":[{"code":305.0,"name":"חשבונית מס","count":10,"total":"11700.50"},{"code":"400","name":"קבלה"}],
        "voided":2,"warnings":["חסר מספר הקצאה",7],"fileName":"openformat.zip","zip":"UEs",
        "ita":{"state":"sent","message":"נשלח"}})"));
    QCOMPARE(e.dir, QStringLiteral("C:/OPENFRMT/51432198.25/03051015"));
    // Stays text, as a number would lose the leading zeros.
    QCOMPARE(e.primaryId, QStringLiteral("000000000123456"));
    QCOMPARE(e.from, QStringLiteral("2025-01-01"));
    QCOMPARE(e.to, QStringLiteral("2025-03-31"));
    QCOMPARE(e.createdAt, QStringLiteral("2025-03-05 10:15"));
    QCOMPARE(e.businessName, QStringLiteral("מאפיית השחר"));
    QCOMPARE(e.taxId, QStringLiteral("514321987"));
    QCOMPARE(e.softwareName, QStringLiteral("Pelvo"));
    QCOMPARE(e.softwareVersion, QStringLiteral("1.0"));
    // "00123" is read as decimal; taken as octal it would be 83.
    QCOMPARE(e.regNumber, 123);
    QCOMPARE(e.records, (QList<OpenFormatExport::RecordCount>{{"C100", "כותרת מסמך", 12}, {"D110", "פרטי מסמך", 30}}));
    QCOMPARE(e.total, 44);
    // The total "11700.50" equals 11700.5, so trailing zeros do not matter. The second type has
    // neither count nor total, and both stay at their defaults.
    QCOMPARE(e.documentTypes,
             (QList<OpenFormatExport::DocTypeTotal>{
                 {305, "חשבונית מס", 10, Decimal::strict(u"11700.5").value()}, {400, "קבלה", 0, Decimal()}}));
    QCOMPARE(e.voided, 2);
    QCOMPARE(e.warnings, QStringList{"חסר מספר הקצאה"});
    QCOMPARE(e.fileName, QStringLiteral("openformat.zip"));
    QCOMPARE(e.zip, QByteArray("PK"));
    QCOMPARE(e.itaState, QStringLiteral("sent"));
    QCOMPARE(e.itaMessage, QStringLiteral("נשלח"));
}

void TestOpenFormatExport::zip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("padded") << QByteArray("UEs=") << QByteArray("PK");
    // Four Base64 characters carry three bytes. UEs has 18 bits, which is two bytes and two spare
    // bits, so the missing = loses nothing.
    QTest::newRow("unpadded") << QByteArray("UEs") << QByteArray("PK");
    QTest::newRow("one byte, no padding") << QByteArray("UA") << QByteArray("P");
    QTest::newRow("whole groups") << QByteArray("UEsDBA") << QByteArray("PK\x03\x04");
    QTest::newRow("plus and slash") << QByteArray("+/+/") << QByteArray("\xfb\xff\xbf");
    // The source holds a backslash and an n, which JSON turns into a real line break inside the
    // text; a raw one would not be valid JSON.
    QTest::newRow("line break inside") << QByteArray("UEsD\\nBA==") << QByteArray();
    QTest::newRow("url alphabet") << QByteArray("-_-_") << QByteArray();
    QTest::newRow("space") << QByteArray("UEs ") << QByteArray();
    QTest::newRow("single character") << QByteArray("U") << QByteArray();
    QTest::newRow("padding in the middle") << QByteArray("UE==UEs=") << QByteArray();
    // UEs takes one = to fill its group of four; more is refused.
    QTest::newRow("too much padding") << QByteArray("UEs===") << QByteArray();
    QTest::newRow("empty") << QByteArray("") << QByteArray();
}

void TestOpenFormatExport::zip()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    // The text is pasted in unescaped, so a row must already be valid inside a JSON string.
    // Refused text and empty text both end as an empty array.
    QCOMPARE(OpenFormatExport::of(jobj(QByteArray(R"({"zip":")" + text + R"("})"))).zip, bytes);
    // A number under "zip" is no archive.
    QVERIFY(OpenFormatExport::of(jobj(R"({"zip":12})")).zip.isEmpty());
}

void TestOpenFormatExport::software()
{
    // Both keys count inside the software object; at the top level they are ignored.
    const auto without = OpenFormatExport::of(jobj(R"({"regNumber":5,"name":"x"})"));
    QCOMPARE(without.softwareName, QString());
    QCOMPARE(without.regNumber, 0);
    const auto noReg = OpenFormatExport::of(jobj(R"({"software":{"name":"Pelvo"}})"));
    QCOMPARE(noReg.softwareName, QStringLiteral("Pelvo"));
    QCOMPARE(noReg.regNumber, 0);
    const auto ita = OpenFormatExport::of(jobj(R"({"ita":{"state":"failed"}})"));
    QCOMPARE(ita.itaState, QStringLiteral("failed"));
    QCOMPARE(ita.itaMessage, QString());
    QCOMPARE(OpenFormatExport::of(jobj(R"({"ita":"sent"})")).itaState, QString());
}

void TestOpenFormatExport::lists()
{
    // Entries that are not objects, 3 and "y", are dropped, while an object with bad fields stays.
    // A record's code is text, so 100 becomes empty; a document type's code is a number, so "305"
    // reads as 305.
    const auto e = OpenFormatExport::of(jobj(R"({"records":[{"code":100,"name":"a"},3],
        "documentTypes":[{"name":"x"},"y",{"code":"305","total":"x"}]})"));
    QCOMPARE(e.records, (QList<OpenFormatExport::RecordCount>{{"", "a", 0}}));
    QCOMPARE(e.documentTypes,
             (QList<OpenFormatExport::DocTypeTotal>{{0, "x", 0, Decimal()}, {305, "", 0, Decimal()}}));
    // 1.50 and 1.5 are one value in two notations, so the hash must not depend on the digits as
    // written.
    QCOMPARE(qHash(OpenFormatExport::DocTypeTotal{1, "a", 2, Decimal::strict(u"1.50").value()}),
             qHash(OpenFormatExport::DocTypeTotal{1, "a", 2, Decimal::strict(u"1.5").value()}));
}

void TestOpenFormatExport::equality()
{
    const QByteArray json = R"({"records":[{"code":"A","count":1},{"code":"B","count":2}],"zip":"UEsDBA=="})";
    const auto a = OpenFormatExport::of(jobj(json));
    QCOMPARE(a, OpenFormatExport::of(jobj(json)));
    // Swapped records make a different export. In the comparison after this one the archives
    // differ in their last byte, 04 against 05.
    QVERIFY(!(a == OpenFormatExport::of(jobj(R"({"records":[{"code":"B","count":2},{"code":"A","count":1}],"zip":"UEsDBA=="})"))));
    QVERIFY(!(a == OpenFormatExport::of(jobj(R"({"records":[{"code":"A","count":1},{"code":"B","count":2}],"zip":"UEsDBQ=="})"))));
}

PELVO_TEST_GUILESS_MAIN(TestOpenFormatExport)
#include "tst_openformatexport.moc"
