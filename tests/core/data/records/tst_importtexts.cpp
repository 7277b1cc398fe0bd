/*
 * Checks the helpers and tables behind import texts: parsing a time stamp to a UTC moment,
 * grouping digits, reading counts from JSON and listing them in kind order. The stamp parser gets
 * the widest table, with accepted forms first and near misses after them, because it must refuse
 * text that names no exact moment. The table tests hold sizes and a few entries in place, so a
 * change to a table has to be matched here.
 */
#include "Core/data/records/ImportTexts.h"
#include "tests/TestMain.h"

#include "RecordFixtures.h"

#include <QObject>
#include <QTest>

#include <limits>

using CountList = QList<std::pair<qint64, QString>>;
Q_DECLARE_METATYPE(ImportCounts)

class TestImportTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void instant_data();
    void instant();
    void instantAgrees();
    void count_data();
    void count();
    void countsOfReadsNumbersOnly();
    void countsInKindOrder();
    void tables();
};

// Milliseconds since 1970 of a UTC wall time.
static qint64 utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    // Without Qt::UTC the time would be taken as local and the expected values would shift with
    // the machine's zone.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC).toMSecsSinceEpoch();
}

void TestImportTexts::instant_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("millis"); // -1: no instant

    // -1 is itself a real moment, one millisecond before 1970, so no row may expect it as a
    // result.
    const qint64 none = -1;
    const qint64 t1007 = utc(2024, 3, 5, 10, 7, 0);
    QTest::newRow("minutes, Z") << "2024-03-05T10:07Z" << t1007;
    QTest::newRow("lower-case t and z") << "2024-03-05t10:07:00z" << t1007;
    // The digits are a fraction of a second, so .5 is 500 ms and not 5; taking off the +02:00
    // offset turns 10:07 into 08:07.
    QTest::newRow("fraction and offset") << "2024-03-05T10:07:30.5+02:00" << utc(2024, 3, 5, 8, 7, 30, 500);
    QTest::newRow("hour-only offset") << "2024-03-05T10:07:30+02" << utc(2024, 3, 5, 8, 7, 30);
    // A negative offset is added to reach UTC, seconds included: 10:07:30 plus 1:30:15 is
    // 11:37:45.
    QTest::newRow("negative offset with seconds") << "2024-03-05T10:07:30-01:30:15" << utc(2024, 3, 5, 11, 37, 45);
    // The offset of 18 hours is still accepted, giving 02:00 UTC; +19:00 below is refused.
    QTest::newRow("offset +18:00") << "2024-03-05T20:00+18:00" << utc(2024, 3, 5, 2, 0, 0);
    // 0.123999999 s becomes 123 ms because the rest is cut off, not rounded to 124. Nine digits
    // are accepted, ten are not.
    QTest::newRow("nine fraction digits rounded down")
        << "2024-03-05T10:07:30.123999999Z" << utc(2024, 3, 5, 10, 7, 30, 123);
    // A point without digits passes when a zone follows; a point that ends the text does not.
    QTest::newRow("point then zone") << "2024-03-05T10:07:30.Z" << utc(2024, 3, 5, 10, 7, 30);
    QTest::newRow("leap day") << "2024-02-29T00:00Z" << utc(2024, 2, 29, 0, 0, 0);
    // Moments before 1970 are negative: half a second short of it is -500.
    QTest::newRow("before 1970") << "1969-12-31T23:59:59.5Z" << qint64(-500);

    // From here on the rows must yield no moment. The first three lack a zone, and guessing one
    // would move the time by hours.
    QTest::newRow("bare date") << "2024-03-05" << none;
    QTest::newRow("no zone") << "2024-03-05T10:07" << none;
    QTest::newRow("no zone after seconds") << "2024-03-05T10:07:30" << none;
    QTest::newRow("space separator") << "2024-03-05 10:07Z" << none;
    // Minutes in an offset need the colon, although the bare hour "+02" above is accepted.
    QTest::newRow("four-digit offset") << "2024-03-05T10:07:30+0200" << none;
    QTest::newRow("offset +19:00") << "2024-03-05T10:07+19:00" << none;
    QTest::newRow("offset minutes 60") << "2024-03-05T10:07+02:60" << none;
    QTest::newRow("ten fraction digits") << "2024-03-05T10:07:30.1234567891Z" << none;
    QTest::newRow("fraction runs to the end") << "2024-03-05T10:07:30.25" << none;
    QTest::newRow("point at the end") << "2024-03-05T10:07:30." << none;
    QTest::newRow("fraction without seconds") << "2024-03-05T10:07.5Z" << none;
    // The shape is right here but the calendar isn't; the day must be checked against its month
    // and not rolled over to March.
    QTest::newRow("no such day") << "2024-02-30T10:00Z" << none;
    QTest::newRow("hour 24") << "2024-03-05T24:00Z" << none;
    QTest::newRow("minute 60") << "2024-03-05T10:60Z" << none;
    QTest::newRow("second 60") << "2024-03-05T10:07:60Z" << none;
    QTest::newRow("one-digit hour") << "2024-03-05T1:07Z" << none;
    // The whole text has to be used up, so even one trailing space refuses it.
    QTest::newRow("trailing after Z") << "2024-03-05T10:07Z " << none;
    QTest::newRow("trailing after offset") << "2024-03-05T10:07+02:00x" << none;
    QTest::newRow("other zone letter") << "2024-03-05T10:07A" << none;
    QTest::newRow("empty") << "" << none;
    // The hour is written with Unicode digits that are not ASCII. A check such as QChar::isDigit()
    // would let them through, so the parser must test for 0 to 9.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("2024-03-05T١٠:07Z") << none;
}

void TestImportTexts::instant()
{
    QFETCH(QString, text);
    QFETCH(qint64, millis);
    const auto got = importInstant(text);
    if (millis == -1) {
        // The message tests got again so that it doesn't read an empty optional when the check
        // passes.
        QVERIFY2(!got, qPrintable(got ? got->toString(Qt::ISODateWithMs) : QString()));
    } else {
        QVERIFY(got);
        QCOMPARE(got->toMSecsSinceEpoch(), millis);
        // Comparing moments doesn't reveal the zone a QDateTime is kept in, so it is checked
        // separately.
        QCOMPARE(got->timeSpec(), Qt::UTC);
    }
}

// The two texts differ even in month: 00:30 on 1 July at +03:00 is 21:30 on 30 June in UTC.
void TestImportTexts::instantAgrees()
{
    // The same moment written in two zones.
    QCOMPARE(importInstant(u"2024-07-01T00:30:00+03:00"), importInstant(u"2024-06-30T21:30Z"));
}

void TestImportTexts::count_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("three digits") << qint64(999) << "999";
    QTest::newRow("four digits") << qint64(1000) << "1,000";
    QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
    QTest::newRow("negative") << qint64(-1000) << "-1,000";
    // The smallest value has no positive counterpart in qint64, so formatting by negating first
    // would overflow on this row.
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9,223,372,036,854,775,807";
}

void TestImportTexts::count()
{
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(importCount(n), text);
}

void TestImportTexts::countsOfReadsNumbersOnly()
{
    // Just JSON numbers are taken: the text "4", null, the object and true are skipped. Fractions
    // are cut toward zero, so 2.9 gives 2 and -1.5 gives -1, and 1e2 reads as 100.
    const auto counts =
        countsOf(jobj(R"({"client":3,"item":"4","x":2.9,"y":-1.5,"z":null,"w":{"a":1},"e":1e2,"b":true})"));
    QCOMPARE(counts, (ImportCounts{{"client", 3}, {"x", 2}, {"y", -1}, {"e", 100}}));
    QCOMPARE(countsOf(std::nullopt), ImportCounts());
    QCOMPARE(countsOf(jobj("{}")), ImportCounts());
    // The same four pairs in another order must hash alike, so the hash can't depend on the order
    // of insertion.
    QCOMPARE(qHashCounts(counts), qHashCounts(ImportCounts{{"x", 2}, {"client", 3}, {"e", 100}, {"y", -1}}));
}

void TestImportTexts::countsInKindOrder()
{
    // The result follows the order of kinds, not of the input: documents come before warnings. The
    // zero client count is left out.
    QCOMPARE(importCounts({{"warning", 2}, {"client", 0}, {"document", 7}}),
             (CountList{{7, QStringLiteral("מסמכים")}, {2, QStringLiteral("הערות")}}));
    // Negative counts are dropped like zeros, and "payment" is dropped because it is not a listed
    // kind.
    QCOMPARE(importCounts({{"client", -3}, {"payment", 9}, {"item", 1}, {"expense", 1000}}),
             (CountList{{1, QStringLiteral("פריטים")}, {1000, QStringLiteral("הוצאות")}}));
    QCOMPARE(importCounts({}), CountList());
}

void TestImportTexts::tables()
{
    QCOMPARE(IMPORT_NAMES().size(), 10);
    QCOMPARE(IMPORT_NOTES().size(), 11);
    QCOMPARE(IMPORT_NAMES().value("greeninvoice"), QStringLiteral("חשבונית ירוקה (morning)"));
    // The name and note tables don't share all keys, so a source found in one may be absent from
    // the other.
    QVERIFY(!IMPORT_NAMES().contains("sumit-backup"));
    QVERIFY(!IMPORT_NOTES().contains("paperless"));
    QCOMPARE(IMPORT_NOTES().value("paperless-backup"), QStringLiteral("בכפתור הגיבוי"));
    QCOMPARE(IMPORT_KINDS().size(), 6);
    // The first and last entries are checked because the order of this list matters for display,
    // where a size check alone would miss a swap.
    QCOMPARE(IMPORT_KINDS().first().first, QStringLiteral("client"));
    QCOMPARE(IMPORT_KINDS().last().first, QStringLiteral("warning"));
    QCOMPARE(IMPORT_OPEN(), (QSet<QString>{"reading", "ready", "committing"}));
    QCOMPARE(IMPORT_STATUS().size(), 7);
    QCOMPARE(IMPORT_STATUS().value("ready"), QStringLiteral("ממתין לאישור"));
    // Two statuses share one text, so a status can't be recovered from what is shown.
    QCOMPARE(IMPORT_STATUS().value("cancelled"), IMPORT_STATUS().value("undone"));
}

PELVO_TEST_GUILESS_MAIN(TestImportTexts)
#include "tst_importtexts.moc"
