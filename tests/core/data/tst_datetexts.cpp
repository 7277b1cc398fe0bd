/*
 * Checks the functions that read ISO dates and time stamps and write them as day/month/year text,
 * month labels and padded numbers. Where a _data method exists, it fills the columns that the
 * method of the same name fetches, so column names and types must agree on both sides. The tested
 * functions are called with a leading :: because test methods bear the same names and would hide
 * them inside the class. Refusal is checked across functions: a stamp that parseStamp turns down
 * must also give nothing from stampMillis and a dash from heDateTime.
 */
#include "Core/data/DateTexts.h"
#include "tests/TestMain.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Seconds since 1970 of a UTC wall-clock time, by an independent route.
qint64 utcSeconds(int y, int mo, int d, int h, int mi, int s = 0)
{
    // QDateTime does the counting, so the expected epochs do not come from the parser being
    // tested. 2024-03-05 10:30 is 19787 days and 37800 seconds, which makes 1709634600.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch();
}

// Expected wherever a date text cannot be made. heDateTime() also reads it as the mark of a row
// that has no moment.
const QString Dash = u"\u2014"_s;

} // namespace

class tst_DateTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseIso_data();
    void parseIso();
    void parseStamp_data();
    void parseStamp();
    void stampMillis();
    void absentTexts();
    void heDate_data();
    void heDate();
    void heDateTime_data();
    void heDateTime();
    void pad0_data();
    void pad0();
    void monthLabel_data();
    void monthLabel();
};

// The first ten characters decide: whatever follows a good date is ignored, while a space in front
// shifts the date out of place and gives nothing.
void tst_DateTexts::parseIso_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: nothing

    QTest::newRow("date") << u"2024-03-05"_s << u"2024-03-05"_s;
    // The day is taken as written. 23:30 UTC on 5 March is already 01:30 on 6 March in Israel, and
    // the row still expects 5 March.
    QTest::newRow("stamp, no conversion") << u"2024-03-05T23:30:00Z"_s << u"2024-03-05"_s;
    QTest::newRow("stamp with offset") << u"2024-03-05T10:00:00+02:00"_s << u"2024-03-05"_s;
    QTest::newRow("letters follow") << u"2024-03-05abc"_s << u"2024-03-05"_s;
    QTest::newRow("space and time") << u"2024-03-05 10:00"_s << u"2024-03-05"_s;
    QTest::newRow("leap day") << u"2024-02-29"_s << u"2024-02-29"_s;
    QTest::newRow("short pieces") << u"2024-3-5"_s << QString();
    // The first ten characters here are "2024-3-5T1", so being long enough does not make up for
    // unpadded parts.
    QTest::newRow("short pieces, long text") << u"2024-3-5T10:00:00Z"_s << QString();
    QTest::newRow("day first") << u"05/03/2024"_s << QString();
    QTest::newRow("slashes") << u"2024/03/05"_s << QString();
    QTest::newRow("feb 30") << u"2024-02-30"_s << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("nine chars") << u"2024-03-0"_s << QString();
    QTest::newRow("leading space") << u" 2024-03-05"_s << QString();
    // QString::toInt would read "+3" as 3; the row holds the parser to two plain digits.
    QTest::newRow("sign in month") << u"2024-+3-05"_s << QString();
}

void tst_DateTexts::parseIso()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const auto got = ::parseIso(text);
    // A missing result becomes the word "nothing" in the second comparison, so a failing row shows
    // a readable mismatch and the empty optional is not dereferenced.
    if (expected.isEmpty())
        QCOMPARE(got, std::nullopt);
    else
        QCOMPARE(got ? got->toString() : u"nothing"_s, expected);
}

void tst_DateTexts::parseStamp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<qint64>("epoch");
    QTest::addColumn<int>("millis");

    // The rows for this moment give their epoch as a distance from t. An offset is taken away from
    // the written time: 10:30 at +02:00 is 08:30 UTC, so 7200 seconds less.
    const qint64 t = utcSeconds(2024, 3, 5, 10, 30);
    QTest::newRow("utc") << u"2024-03-05T10:30:00Z"_s << true << t << 0;
    QTest::newRow("plus two") << u"2024-03-05T10:30:00+02:00"_s << true << t - 7200 << 0;
    QTest::newRow("plus two, short") << u"2024-03-05T10:30+02"_s << true << t - 7200 << 0;
    // A negative offset is added back: 5 * 3600 + 30 * 60 = 19800 seconds.
    QTest::newRow("minus five thirty") << u"2024-03-05T10:30:00-05:30"_s << true << t + 19800 << 0;
    QTest::newRow("offset seconds") << u"2024-03-05T10:30:00+01:00:15"_s << true << t - 3615 << 0;
    QTest::newRow("lower case, half") << u"2024-03-05t10:30:00.5z"_s << true << t << 500;
    QTest::newRow("six fraction digits") << u"2024-03-05T10:30:00.123456Z"_s << true << t << 123;
    // Digits past the third are cut, not rounded; rounding up would carry into the next second.
    QTest::newRow("nine fraction digits") << u"2024-03-05T10:30:00.999999999Z"_s << true << t << 999;
    QTest::newRow("two fraction digits") << u"2024-03-05T10:30:00.25Z"_s << true << t << 250;
    QTest::newRow("point, no digits") << u"2024-03-05T10:30:00.Z"_s << true << t << 0;
    QTest::newRow("no seconds") << u"2024-03-05T10:30Z"_s << true << t << 0;
    // Eighteen hours (64800 seconds) is the widest offset read, in both directions. One second
    // more, in "just over eighteen" below, is refused.
    QTest::newRow("plus eighteen") << u"2024-03-05T10:30:00+18:00"_s << true << t - 64800 << 0;
    QTest::newRow("minus eighteen") << u"2024-03-05T10:30:00-18:00"_s << true << t + 64800 << 0;
    QTest::newRow("leap day") << u"2024-02-29T00:00:00Z"_s << true << utcSeconds(2024, 2, 29, 0, 0) << 0;
    // The epoch is rounded down and millis count forward from it: -1 second plus 750 ms is 250 ms
    // before 1970.
    QTest::newRow("before 1970") << u"1969-12-31T23:59:59.750Z"_s << true << qint64(-1) << 750;
    QTest::newRow("offset crosses 1970") << u"1970-01-01T01:00:00+02:00"_s << true << qint64(-3600) << 0;

    // From here on the stamps are refused. Their epoch and millis are not compared; the zeros
    // merely fill the columns.
    QTest::newRow("no zone") << u"2024-03-05T10:30:00"_s << false << qint64(0) << 0;
    QTest::newRow("no zone, no seconds") << u"2024-03-05T10:30"_s << false << qint64(0) << 0;
    QTest::newRow("space for T") << u"2024-03-05 10:30:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("hour 24") << u"2024-03-05T24:00:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("minute 60") << u"2024-03-05T10:60:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("second 60") << u"2024-03-05T10:30:60Z"_s << false << qint64(0) << 0;
    QTest::newRow("ten fraction digits") << u"2024-03-05T10:30:00.1234567890Z"_s << false << qint64(0) << 0;
    QTest::newRow("fraction without seconds") << u"2024-03-05T10:30.5Z"_s << false << qint64(0) << 0;
    QTest::newRow("offset without colon") << u"2024-03-05T10:30:00+0200"_s << false << qint64(0) << 0;
    QTest::newRow("offset one digit") << u"2024-03-05T10:30:00+2"_s << false << qint64(0) << 0;
    QTest::newRow("plus nineteen") << u"2024-03-05T10:30:00+19:00"_s << false << qint64(0) << 0;
    QTest::newRow("just over eighteen") << u"2024-03-05T10:30:00+18:00:01"_s << false << qint64(0) << 0;
    QTest::newRow("offset minute 60") << u"2024-03-05T10:30:00+02:60"_s << false << qint64(0) << 0;
    QTest::newRow("trailing space") << u"2024-03-05T10:30:00Z "_s << false << qint64(0) << 0;
    QTest::newRow("after Z") << u"2024-03-05T10:30:00ZZ"_s << false << qint64(0) << 0;
    QTest::newRow("feb 30") << u"2024-02-30T10:30:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("month 13") << u"2024-13-05T10:30:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("single-digit hour") << u"2024-03-05T1:30:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("date only") << u"2024-03-05"_s << false << qint64(0) << 0;
    // U+0660 is a digit to QChar::isDigit, so the row fails if the parser tests characters that
    // way instead of asking for 0 to 9.
    QTest::newRow("arabic-indic digit") << u"2024-03-05T1\u0660:30:00Z"_s << false << qint64(0) << 0;
    QTest::newRow("empty") << QString() << false << qint64(0) << 0;
}

void tst_DateTexts::parseStamp()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(qint64, epoch);
    QFETCH(int, millis);

    const auto got = ::parseStamp(text);
    QCOMPARE(got.has_value(), reads);
    // A refused row must end here, since got holds no value to look into below.
    if (!reads) {
        QCOMPARE(::stampMillis(text), std::nullopt);
        QCOMPARE(::heDateTime(text), Dash);
        return;
    }
    QCOMPARE(got->epoch, epoch);
    QCOMPARE(got->millis, millis);
    // With the row before 1970 this is -1 * 1000 + 750 = -250.
    QCOMPARE(::stampMillis(text), epoch * 1000 + millis);
}

void tst_DateTexts::stampMillis()
{
    const qint64 base = utcSeconds(2024, 3, 5, 10, 30) * 1000;
    QCOMPARE(::stampMillis(u"2024-03-05T10:30:00.250Z"_s), base + 250);
    // Moments compare by these numbers whatever zone they were written in.
    QVERIFY(*::stampMillis(u"2024-03-05T12:29:59.999+02:00"_s) < *::stampMillis(u"2024-03-05T10:30:00Z"_s));
    // One millisecond after -1000 is -999. Treating the fraction as negative too would give -1001.
    QCOMPARE(::stampMillis(u"1969-12-31T23:59:59.001Z"_s), qint64(-999));
}

void tst_DateTexts::absentTexts()
{
    // An optional without a value is a different input from the empty text, which the tables
    // cover.
    const std::optional<QString> none;
    QCOMPARE(::parseIso(none), std::nullopt);
    QCOMPARE(::parseStamp(none), std::nullopt);
    QCOMPARE(::stampMillis(none), std::nullopt);
    QVERIFY(!::israelDateTime(none));
    QCOMPARE(::heDate(none), Dash);
    QCOMPARE(::heDateShort(none), Dash);
    QCOMPARE(::heDateTime(none), Dash);
    QCOMPARE(::heDate(std::optional<QString>(u"2024-03-05"_s)), u"05/03/2024"_s);
}

void tst_DateTexts::heDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("shortDate");

    QTest::newRow("plain") << u"2024-03-05"_s << u"05/03/2024"_s << u"05/03/24"_s;
    QTest::newRow("short year") << u"2005-11-20"_s << u"20/11/2005"_s << u"20/11/05"_s;
    // Like parseIso, this keeps the written day and converts no zone; heDateTime does convert.
    QTest::newRow("stamp as written") << u"2024-03-05T23:30:00Z"_s << u"05/03/2024"_s << u"05/03/24"_s;
    QTest::newRow("year 2000") << u"2000-01-01"_s << u"01/01/2000"_s << u"01/01/00"_s;
    // The long form keeps four year digits, and the short form takes the last two, so year 7 gives
    // 0007 and 07.
    QTest::newRow("early year") << u"0007-12-31"_s << u"31/12/0007"_s << u"31/12/07"_s;
    QTest::newRow("empty") << QString() << Dash << Dash;
    QTest::newRow("unreadable") << u"yesterday"_s << Dash << Dash;
    QTest::newRow("not a day") << u"2023-02-29"_s << Dash << Dash;
}

void tst_DateTexts::heDate()
{
    QFETCH(QString, text);
    QFETCH(QString, date);
    QFETCH(QString, shortDate);
    QCOMPARE(::heDate(text), date);
    QCOMPARE(::heDateShort(text), shortDate);
}

void tst_DateTexts::heDateTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("winter") << u"2024-03-05T10:30:00Z"_s << u"05/03/2024 12:30"_s;
    // Israel is two hours ahead of UTC in winter and three in summer, so 21:15 in the next row
    // becomes 00:15 on the following day.
    QTest::newRow("summer, next day") << u"2024-07-01T21:15:00Z"_s << u"02/07/2024 00:15"_s;
    QTest::newRow("seconds dropped") << u"2024-03-05T10:30:59.999Z"_s << u"05/03/2024 12:30"_s;
    QTest::newRow("written in israel") << u"2024-03-05T10:30:00+02:00"_s << u"05/03/2024 10:30"_s;
    QTest::newRow("written in new york") << u"2024-03-04T20:00:00-05:00"_s << u"05/03/2024 03:00"_s;
    // Summer time began on 29 March 2024 at 02:00 (00:00 UTC) and ended on
    // 27 October 2024 at 02:00 summer time (23:00 UTC the day before).
    QTest::newRow("just before spring change") << u"2024-03-28T23:59:00Z"_s << u"29/03/2024 01:59"_s;
    // One minute after the row above, the clock goes from 01:59 to 03:00.
    QTest::newRow("spring change") << u"2024-03-29T00:00:00Z"_s << u"29/03/2024 03:00"_s;
    QTest::newRow("just before autumn change") << u"2024-10-26T22:59:00Z"_s << u"27/10/2024 01:59"_s;
    // One minute after 01:59 the clock shows 01:00, so the hour from 01:00 comes twice that night
    // and only the UTC moment tells the two apart.
    QTest::newRow("autumn change") << u"2024-10-26T23:00:00Z"_s << u"27/10/2024 01:00"_s;
    QTest::newRow("new year's eve") << u"2023-12-31T22:00:00Z"_s << u"01/01/2024 00:00"_s;
    QTest::newRow("leap day") << u"2024-02-28T22:00:00Z"_s << u"29/02/2024 00:00"_s;
    QTest::newRow("before 1970") << u"1969-12-31T21:30:00Z"_s << u"31/12/1969 23:30"_s;
    QTest::newRow("no zone") << u"2024-03-05T10:30:00"_s << Dash;
    QTest::newRow("date only") << u"2024-03-05"_s << Dash;
}

void tst_DateTexts::heDateTime()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The two named rows expect a dash in whatever zone, so they run even without the real one.
    // currentDataTag() gives a char pointer; wrapping the other side in QByteArray compares the
    // text, not the addresses.
    if (israelZone().id() != "Asia/Jerusalem" && QTest::currentDataTag() != QByteArray("no zone")
        && QTest::currentDataTag() != QByteArray("date only"))
        QSKIP("no Asia/Jerusalem here; the fixed UTC+2 stands in");
    QCOMPARE(::heDateTime(text), expected);

    const auto t = ::israelDateTime(text);
    QCOMPARE(t.has_value(), expected != Dash);
}

void tst_DateTexts::pad0_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    QTest::newRow("7, 2") << qint64(7) << 2 << u"07"_s;
    QTest::newRow("123, 2") << qint64(123) << 2 << u"123"_s;
    QTest::newRow("5, 4") << qint64(5) << 4 << u"0005"_s;
    QTest::newRow("0, 2") << qint64(0) << 2 << u"00"_s;
    QTest::newRow("exact") << qint64(12) << 2 << u"12"_s;
    // The zeros go before the sign: "-5" is two characters long, so width 3 puts one zero in
    // front.
    QTest::newRow("negative") << qint64(-5) << 3 << u"0-5"_s;
    QTest::newRow("negative, wide enough") << qint64(-12) << 3 << u"-12"_s;
    QTest::newRow("width 0") << qint64(9) << 0 << u"9"_s;
}

void tst_DateTexts::pad0()
{
    QFETCH(qint64, n);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(::pad0(n, width), expected);
}

void tst_DateTexts::monthLabel_data()
{
    QTest::addColumn<YearMonth>("month");
    QTest::addColumn<QString>("expected");

    QTest::newRow("january") << YearMonth(2024, 1) << u"ינואר 2024"_s;
    QTest::newRow("march") << YearMonth(2024, 3) << u"מרץ 2024"_s;
    QTest::newRow("december") << YearMonth(2024, 12) << u"דצמבר 2024"_s;
    QTest::newRow("no leading zeros") << YearMonth(7, 5) << u"מאי 7"_s;
    // Month 13 has no name in MONTHS_LONG, so the label falls back to year and number instead of
    // looking past the twelve names.
    QTest::newRow("not a month") << YearMonth(2024, 13) << u"2024-13"_s;
}

void tst_DateTexts::monthLabel()
{
    QFETCH(YearMonth, month);
    QFETCH(QString, expected);
    QCOMPARE(::monthLabel(month), expected);
    // QCOMPARE wants both sides of one type, hence the std::size_t around 12.
    QCOMPARE(MONTHS_LONG.size(), std::size_t(12));
}

PELVO_TEST_GUILESS_MAIN(tst_DateTexts)
#include "tst_datetexts.moc"
