#include "Core/LocalDate.h"
#include "tests/TestMain.h"

#include <QSet>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QDateTime utc(const QString &iso)
{
    auto t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return t.toUTC();
}

QTimeZone zoneNamed(const QString &id)
{
    if (id == u"israel")
        return israelZone();
    if (id == u"UTC")
        return QTimeZone::utc();
    if (id.startsWith(u'+') || id.startsWith(u'-'))
        return QTimeZone(id.toInt());
    return QTimeZone(id.toLatin1());
}

} // namespace

namespace QTest {
template<>
char *toString(const LocalDate &d)
{
    return qstrdup(qPrintable(d.toString()));
}
template<>
char *toString(const YearMonth &m)
{
    return qstrdup(qPrintable(m.toString()));
}
} // namespace QTest

class tst_LocalDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void parseAbsent();
    void parseYearMonth_data();
    void parseYearMonth();
    void daysIn_data();
    void daysIn();
    void epochDay_data();
    void epochDay();
    void farDaysRoundTrip();
    void epochDayAgreesWithQDate();
    void plusMonths_data();
    void plusMonths();
    void textForm_data();
    void textForm();
    void orderingAndHashing();
    void ofInstant_data();
    void ofInstant();
    void atStartOfDay_data();
    void atStartOfDay();
    void startOfDayRoundTripsThroughIsraeliYear();
    void israelZoneOffsets();
    void israelTodayFollowsPinnedNow();
    void dateParseErrorCarriesText();
};

void tst_LocalDate::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<LocalDate>("expected");

    QTest::newRow("plain") << u"2024-03-05"_s << true << LocalDate(2024, 3, 5);
    QTest::newRow("leap day") << u"2024-02-29"_s << true << LocalDate(2024, 2, 29);
    QTest::newRow("leap day 2000") << u"2000-02-29"_s << true << LocalDate(2000, 2, 29);
    QTest::newRow("year zero") << u"0000-01-01"_s << true << LocalDate(0, 1, 1);
    QTest::newRow("before 1970") << u"1969-12-31"_s << true << LocalDate(1969, 12, 31);
    QTest::newRow("last day") << u"9999-12-31"_s << true << LocalDate(9999, 12, 31);

    const LocalDate none;
    QTest::newRow("not leap 2023") << u"2023-02-29"_s << false << none;
    QTest::newRow("not leap 1900") << u"1900-02-29"_s << false << none;
    QTest::newRow("april 31") << u"2024-04-31"_s << false << none;
    QTest::newRow("month 13") << u"2024-13-01"_s << false << none;
    QTest::newRow("month 0") << u"2024-00-10"_s << false << none;
    QTest::newRow("day 0") << u"2024-01-00"_s << false << none;
    QTest::newRow("short month") << u"2024-1-05"_s << false << none;
    QTest::newRow("short year") << u"24-01-05"_s << false << none;
    QTest::newRow("time follows") << u"2024-01-05T10:00"_s << false << none;
    QTest::newRow("leading space") << u" 2024-01-05"_s << false << none;
    QTest::newRow("trailing space") << u"2024-01-05 "_s << false << none;
    QTest::newRow("slashes") << u"2024/01/05"_s << false << none;
    QTest::newRow("plus sign month") << u"2024-+1-05"_s << false << none;
    QTest::newRow("minus sign year") << u"-024-01-05"_s << false << none;
    QTest::newRow("extra dash") << u"2024--1-05"_s << false << none;
    QTest::newRow("arabic-indic digits") << u"\u0662\u0660\u0662\u0664-01-05"_s << false << none;
    QTest::newRow("fullwidth digit") << u"2024-01-0\uFF15"_s << false << none;
    QTest::newRow("empty") << QString() << false << none;
}

void tst_LocalDate::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(LocalDate, expected);

    const auto got = LocalDate::parseOrNull(text);
    QCOMPARE(got.has_value(), reads);
    if (reads) {
        QCOMPARE(*got, expected);
        QCOMPARE(got->toString(), text);
    }
    // The optional overload (a member that may be missing) reads the same.
    QCOMPARE(LocalDate::parseOrNull(std::optional<QString>(text)), got);
}

void tst_LocalDate::parseAbsent()
{
    QCOMPARE(LocalDate::parseOrNull(std::optional<QString>()), std::nullopt);
    QCOMPARE(YearMonth::parseOrNull(std::optional<QString>()), std::nullopt);
}

void tst_LocalDate::parseYearMonth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<YearMonth>("expected");

    QTest::newRow("july") << u"2024-07"_s << true << YearMonth(2024, 7);
    QTest::newRow("december") << u"1999-12"_s << true << YearMonth(1999, 12);
    QTest::newRow("year zero") << u"0000-01"_s << true << YearMonth(0, 1);
    QTest::newRow("one-digit month") << u"2024-7"_s << false << YearMonth();
    QTest::newRow("full date") << u"2024-07-01"_s << false << YearMonth();
    QTest::newRow("month 13") << u"2024-13"_s << false << YearMonth();
    QTest::newRow("month 0") << u"2024-00"_s << false << YearMonth();
    QTest::newRow("plus sign") << u"2024-+7"_s << false << YearMonth();
    QTest::newRow("slash") << u"2024/07"_s << false << YearMonth();
    QTest::newRow("space") << u"2024-07 "_s << false << YearMonth();
    QTest::newRow("empty") << QString() << false << YearMonth();
}

void tst_LocalDate::parseYearMonth()
{
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(YearMonth, expected);

    const auto got = YearMonth::parseOrNull(text);
    QCOMPARE(got.has_value(), reads);
    if (reads) {
        QCOMPARE(*got, expected);
        QCOMPARE(got->toString(), text);
    }
}

void tst_LocalDate::daysIn_data()
{
    QTest::addColumn<qint64>("year");
    QTest::addColumn<qint64>("month");
    QTest::addColumn<qint64>("days");

    QTest::newRow("jan") << qint64(2023) << qint64(1) << qint64(31);
    QTest::newRow("apr") << qint64(2023) << qint64(4) << qint64(30);
    QTest::newRow("jun") << qint64(2023) << qint64(6) << qint64(30);
    QTest::newRow("sep") << qint64(2023) << qint64(9) << qint64(30);
    QTest::newRow("nov") << qint64(2023) << qint64(11) << qint64(30);
    QTest::newRow("dec") << qint64(2023) << qint64(12) << qint64(31);
    QTest::newRow("feb 2023") << qint64(2023) << qint64(2) << qint64(28);
    QTest::newRow("feb 2024") << qint64(2024) << qint64(2) << qint64(29);
    QTest::newRow("feb 1900") << qint64(1900) << qint64(2) << qint64(28);
    QTest::newRow("feb 2000") << qint64(2000) << qint64(2) << qint64(29);
    QTest::newRow("feb 2100") << qint64(2100) << qint64(2) << qint64(28);
    QTest::newRow("feb year 0") << qint64(0) << qint64(2) << qint64(29);
    QTest::newRow("feb year -4") << qint64(-4) << qint64(2) << qint64(29);
    QTest::newRow("feb year -100") << qint64(-100) << qint64(2) << qint64(28);
    QTest::newRow("month 0") << qint64(2024) << qint64(0) << qint64(31);
    QTest::newRow("month 13") << qint64(2024) << qint64(13) << qint64(31);
    QTest::newRow("month -2") << qint64(2024) << qint64(-2) << qint64(31);
}

void tst_LocalDate::daysIn()
{
    QFETCH(qint64, year);
    QFETCH(qint64, month);
    QFETCH(qint64, days);
    QCOMPARE(LocalDate::daysIn(year, month), days);
    if (month >= 1 && month <= 12)
        QCOMPARE(YearMonth(year, month).atEndOfMonth(), LocalDate(year, month, days));
}

void tst_LocalDate::epochDay_data()
{
    QTest::addColumn<LocalDate>("date");
    QTest::addColumn<qint64>("days");

    QTest::newRow("epoch") << LocalDate(1970, 1, 1) << qint64(0);
    QTest::newRow("day before") << LocalDate(1969, 12, 31) << qint64(-1);
    QTest::newRow("2000-03-01") << LocalDate(2000, 3, 1) << qint64(11017);
    QTest::newRow("2024-02-29") << LocalDate(2024, 2, 29) << qint64(19782);
    QTest::newRow("1900-01-01") << LocalDate(1900, 1, 1) << qint64(-25567);
    QTest::newRow("1600-02-29") << LocalDate(1600, 2, 29) << qint64(-135081);
    QTest::newRow("0000-03-01") << LocalDate(0, 3, 1) << qint64(-719468);
    QTest::newRow("0000-01-01") << LocalDate(0, 1, 1) << qint64(-719528);
    QTest::newRow("-0001-12-31") << LocalDate(-1, 12, 31) << qint64(-719529);
    // Either side of the years where the arithmetic leaves 64 bits for 128
    // (2^40): every 400 years are 146097 days, so 1 January and 1 March of
    // 2000 + 400k are 10957 and 11017 days plus k times 146097.
    const auto cycles = [](qint64 k, qint64 month) {
        return std::pair{LocalDate(2000 + 400 * k, month, 1), (month == 1 ? 10957 : 11017) + 146097 * k};
    };
    for (const qint64 k : {qint64(2748779064), qint64(2748779065), qint64(-2748779074), qint64(-2748779075)})
        for (const qint64 month : {1, 3}) {
            const auto [date, days] = cycles(k, month);
            QTest::addRow("%s", qPrintable(date.toString())) << date << days;
        }
}

void tst_LocalDate::epochDay()
{
    QFETCH(LocalDate, date);
    QFETCH(qint64, days);
    QCOMPARE(date.toEpochDay(), days);
    QCOMPARE(LocalDate::ofEpochDay(days), date);
}

// Day counts either side of where the reading of a day count leaves 64 bits
// for 128 (2^62) come back as themselves, in order.
void tst_LocalDate::farDaysRoundTrip()
{
    constexpr qint64 edge = qint64(1) << 62;
    for (const qint64 n : {edge - 2, edge - 1, edge, -edge - 1, -edge, -edge + 1}) {
        const LocalDate d = LocalDate::ofEpochDay(n);
        QCOMPARE(d.toEpochDay(), n);
        QVERIFY2(d < LocalDate::ofEpochDay(n + 1), qPrintable(QString::number(n)));
    }
}

// An independent calendar: Qt's Julian days. Every day over four 400-year
// cycles either side of 1970, across the missing year 0 of QDate.
void tst_LocalDate::epochDayAgreesWithQDate()
{
    constexpr qint64 epochJd = 2440588;
    LocalDate previous = LocalDate::ofEpochDay(-600000 - 1);
    for (qint64 n = -600000; n <= 600000; ++n) {
        const LocalDate d = LocalDate::ofEpochDay(n);
        if (d.toEpochDay() != n)
            QFAIL(qPrintable(u"round trip fails at %1"_s.arg(n)));
        if (!(previous < d))
            QFAIL(qPrintable(u"not ascending at %1"_s.arg(n)));
        previous = d;
        int y = 0, m = 0, dd = 0;
        QDate::fromJulianDay(n + epochJd).getDate(&y, &m, &dd);
        const qint64 expectedYear = y < 0 ? y + 1 : y; // QDate has no year 0
        if (d != LocalDate(expectedYear, m, dd))
            QFAIL(qPrintable(u"%1 is %2, Qt says %3-%4-%5"_s.arg(n).arg(d.toString()).arg(y).arg(m).arg(dd)));
    }
}

void tst_LocalDate::plusMonths_data()
{
    QTest::addColumn<LocalDate>("from");
    QTest::addColumn<qint64>("months");
    QTest::addColumn<LocalDate>("expected");

    QTest::newRow("into leap feb") << LocalDate(2024, 1, 31) << qint64(1) << LocalDate(2024, 2, 29);
    QTest::newRow("into short feb") << LocalDate(2023, 1, 31) << qint64(1) << LocalDate(2023, 2, 28);
    QTest::newRow("back into feb") << LocalDate(2024, 3, 31) << qint64(-1) << LocalDate(2024, 2, 29);
    QTest::newRow("back over year") << LocalDate(2024, 1, 15) << qint64(-1) << LocalDate(2023, 12, 15);
    QTest::newRow("leap day + 12") << LocalDate(2024, 2, 29) << qint64(12) << LocalDate(2025, 2, 28);
    QTest::newRow("minus 13") << LocalDate(2024, 1, 10) << qint64(-13) << LocalDate(2022, 12, 10);
    QTest::newRow("zero") << LocalDate(2024, 5, 31) << qint64(0) << LocalDate(2024, 5, 31);
    QTest::newRow("to 30-day month") << LocalDate(2024, 5, 31) << qint64(1) << LocalDate(2024, 6, 30);
    QTest::newRow("30-day month to 31-day") << LocalDate(2024, 6, 30) << qint64(1) << LocalDate(2024, 7, 30);
    QTest::newRow("end of 30-day back to 31-day") << LocalDate(2027, 4, 30) << qint64(-1) << LocalDate(2027, 3, 30);
    QTest::newRow("year end + 2 into feb") << LocalDate(2027, 12, 31) << qint64(2) << LocalDate(2028, 2, 29);
    QTest::newRow("dec + 1") << LocalDate(2024, 12, 1) << qint64(1) << LocalDate(2025, 1, 1);
    QTest::newRow("jan - 1 at year 0") << LocalDate(0, 1, 20) << qint64(-1) << LocalDate(-1, 12, 20);
    QTest::newRow("minus 24 before 1970") << LocalDate(1970, 2, 28) << qint64(-24) << LocalDate(1968, 2, 28);
    QTest::newRow("many years") << LocalDate(2000, 2, 29) << qint64(-1200) << LocalDate(1900, 2, 28);
}

void tst_LocalDate::plusMonths()
{
    QFETCH(LocalDate, from);
    QFETCH(qint64, months);
    QFETCH(LocalDate, expected);
    QCOMPARE(from.plusMonths(months), expected);
}

void tst_LocalDate::textForm_data()
{
    QTest::addColumn<LocalDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("padded") << LocalDate(5, 3, 7) << u"0005-03-07"_s;
    QTest::newRow("plain") << LocalDate(2024, 3, 5) << u"2024-03-05"_s;
    QTest::newRow("five-digit year") << LocalDate(12345, 11, 30) << u"12345-11-30"_s;
    QTest::newRow("negative year") << LocalDate(-1, 1, 1) << u"-001-01-01"_s;
    QTest::newRow("unchecked fields") << LocalDate(2024, 13, 99) << u"2024-13-99"_s;
    QTest::newRow("lowest") << LocalDate(std::numeric_limits<qint64>::min(), 1, 1)
                            << u"-9223372036854775808-01-01"_s;
}

void tst_LocalDate::textForm()
{
    QFETCH(LocalDate, date);
    QFETCH(QString, text);
    QCOMPARE(date.toString(), text);
    QCOMPARE(YearMonth(date.year(), date.monthValue()).toString(), text.first(text.lastIndexOf(u'-')));
}

void tst_LocalDate::orderingAndHashing()
{
    QVERIFY(LocalDate(2024, 12, 31) < LocalDate(2025, 1, 1));
    QVERIFY(LocalDate(2025, 1, 2) > LocalDate(2025, 1, 1));
    QVERIFY(LocalDate(2025, 2, 1) > LocalDate(2025, 1, 31));
    QVERIFY(LocalDate(-1, 12, 31) < LocalDate(0, 1, 1));
    QVERIFY(YearMonth(2024, 12) < YearMonth(2025, 1));
    QVERIFY(YearMonth(2025, 2) > YearMonth(2025, 1));
    QCOMPARE(LocalDate(2024, 3, 5), LocalDate(2024, 3, 5));
    QVERIFY(LocalDate(2024, 3, 5) != LocalDate(2024, 5, 3));

    QList<LocalDate> dates{{2025, 1, 1}, {2024, 12, 31}, {2024, 1, 31}, {2024, 2, 1}};
    std::sort(dates.begin(), dates.end());
    QCOMPARE(dates, (QList<LocalDate>{{2024, 1, 31}, {2024, 2, 1}, {2024, 12, 31}, {2025, 1, 1}}));

    // Fields in order: (3, 5) and (5, 3) are different keys.
    QSet<LocalDate> set{{2024, 3, 5}, {2024, 5, 3}, {2024, 3, 5}};
    QCOMPARE(set.size(), 2);
    QVERIFY(set.contains(LocalDate(2024, 5, 3)));
    QCOMPARE(qHash(LocalDate(2024, 3, 5)), qHash(LocalDate(2024, 3, 5)));
    QSet<YearMonth> months{{2024, 3}, {2024, 3}, {2023, 3}};
    QCOMPARE(months.size(), 2);
}

void tst_LocalDate::ofInstant_data()
{
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<LocalDate>("expected");

    QTest::newRow("late evening, israel") << u"2024-03-05T22:30:00Z"_s << u"israel"_s << LocalDate(2024, 3, 6);
    QTest::newRow("late evening, utc") << u"2024-03-05T22:30:00Z"_s << u"UTC"_s << LocalDate(2024, 3, 5);
    QTest::newRow("winter 23:59") << u"2024-01-01T21:59:59Z"_s << u"israel"_s << LocalDate(2024, 1, 1);
    QTest::newRow("winter midnight") << u"2024-01-01T22:00:00Z"_s << u"israel"_s << LocalDate(2024, 1, 2);
    QTest::newRow("summer 23:59") << u"2024-07-01T20:59:59Z"_s << u"israel"_s << LocalDate(2024, 7, 1);
    QTest::newRow("summer midnight") << u"2024-07-01T21:00:00Z"_s << u"israel"_s << LocalDate(2024, 7, 2);
    // Summer time began on Friday 29 March 2024 at 02:00 and ended on Sunday
    // 27 October 2024 at 02:00 (back to 01:00).
    QTest::newRow("spring change") << u"2024-03-29T00:00:00Z"_s << u"israel"_s << LocalDate(2024, 3, 29);
    QTest::newRow("autumn eve 23:30") << u"2024-10-26T20:30:00Z"_s << u"israel"_s << LocalDate(2024, 10, 26);
    QTest::newRow("autumn 00:30") << u"2024-10-26T21:30:00Z"_s << u"israel"_s << LocalDate(2024, 10, 27);
    QTest::newRow("before 1970, utc") << u"1969-12-31T23:59:59.999Z"_s << u"UTC"_s << LocalDate(1969, 12, 31);
    QTest::newRow("before 1970, +2") << u"1969-12-31T22:00:00Z"_s << u"+7200"_s << LocalDate(1970, 1, 1);
    QTest::newRow("1960, utc") << u"1960-06-15T12:00:00Z"_s << u"UTC"_s << LocalDate(1960, 6, 15);
    QTest::newRow("leap day, israel") << u"2024-02-28T22:00:00Z"_s << u"israel"_s << LocalDate(2024, 2, 29);
    QTest::newRow("year's turn, israel") << u"2026-12-31T22:30:00Z"_s << u"israel"_s << LocalDate(2027, 1, 1);
    QTest::newRow("year's turn, utc") << u"2026-12-31T22:30:00Z"_s << u"UTC"_s << LocalDate(2026, 12, 31);
    QTest::newRow("end of feb, israel") << u"2031-02-28T22:30:00Z"_s << u"israel"_s << LocalDate(2031, 3, 1);
    QTest::newRow("end of june, summer") << u"2027-06-30T21:30:00Z"_s << u"israel"_s << LocalDate(2027, 7, 1);
    QTest::newRow("west of utc") << u"2024-03-01T02:00:00Z"_s << u"-18000"_s << LocalDate(2024, 2, 29);
}

void tst_LocalDate::ofInstant()
{
    QFETCH(QString, instant);
    QFETCH(QString, zone);
    QFETCH(LocalDate, expected);
    const QDateTime t = utc(instant);
    QVERIFY(t.isValid());
    QCOMPARE(LocalDate::of(t, zoneNamed(zone)), expected);
}

void tst_LocalDate::atStartOfDay_data()
{
    QTest::addColumn<LocalDate>("date");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("expected");

    QTest::newRow("utc") << LocalDate(2024, 3, 5) << u"UTC"_s << u"2024-03-05T00:00:00Z"_s;
    QTest::newRow("israel winter") << LocalDate(2024, 3, 5) << u"israel"_s << u"2024-03-04T22:00:00Z"_s;
    QTest::newRow("israel summer") << LocalDate(2024, 7, 1) << u"israel"_s << u"2024-06-30T21:00:00Z"_s;
    QTest::newRow("spring change day") << LocalDate(2024, 3, 29) << u"israel"_s << u"2024-03-28T22:00:00Z"_s;
    QTest::newRow("day after spring") << LocalDate(2024, 3, 30) << u"israel"_s << u"2024-03-29T21:00:00Z"_s;
    QTest::newRow("autumn change day") << LocalDate(2024, 10, 27) << u"israel"_s << u"2024-10-26T21:00:00Z"_s;
    QTest::newRow("day after autumn") << LocalDate(2024, 10, 28) << u"israel"_s << u"2024-10-27T22:00:00Z"_s;
    QTest::newRow("before 1970") << LocalDate(1969, 12, 31) << u"UTC"_s << u"1969-12-31T00:00:00Z"_s;
    QTest::newRow("1900 leap rule") << LocalDate(1900, 3, 1) << u"UTC"_s << u"1900-03-01T00:00:00Z"_s;
    // Sao Paulo's clocks went from 00:00 to 01:00 on 2018-11-04: midnight did
    // not exist, the day began at 01:00 (-02:00).
    QTest::newRow("midnight skipped") << LocalDate(2018, 11, 4) << u"America/Sao_Paulo"_s
                                      << u"2018-11-04T03:00:00Z"_s;
}

void tst_LocalDate::atStartOfDay()
{
    QFETCH(LocalDate, date);
    QFETCH(QString, zone);
    QFETCH(QString, expected);
    const QTimeZone z = zoneNamed(zone);
    if (!z.isValid())
        QSKIP("zone not in this system's database");
    const QDateTime start = date.atStartOfDay(z);
    QCOMPARE(start, utc(expected));
    QCOMPARE(start.timeSpec(), Qt::UTC);
    QCOMPARE(LocalDate::of(start, z), date);
}

void tst_LocalDate::startOfDayRoundTripsThroughIsraeliYear()
{
    const QTimeZone z = israelZone();
    for (LocalDate d(2023, 12, 25); d < LocalDate(2025, 1, 5); d = d.plusDays(1)) {
        const QDateTime start = d.atStartOfDay(z);
        QCOMPARE(LocalDate::of(start, z), d);
        QCOMPARE(LocalDate::of(start.addMSecs(-1), z), d.plusDays(-1));
    }
    // Year 0 has no QDate of its own; it still turns into an instant.
    const QDateTime yearZero = LocalDate(0, 1, 1).atStartOfDay(QTimeZone::utc());
    QCOMPARE(yearZero.toMSecsSinceEpoch(), LocalDate(0, 1, 1).toEpochDay() * 86400000);
}

void tst_LocalDate::israelZoneOffsets()
{
    const QTimeZone &z = israelZone();
    QVERIFY(z.isValid());
    QCOMPARE(&israelZone(), &z); // made once
    if (z.id() != "Asia/Jerusalem")
        QSKIP("no Asia/Jerusalem here; the fixed UTC+2 stands in");
    QCOMPARE(z.offsetFromUtc(utc(u"2024-01-15T12:00:00Z"_s)), 7200);
    QCOMPARE(z.offsetFromUtc(utc(u"2024-07-15T12:00:00Z"_s)), 10800);
}

void tst_LocalDate::israelTodayFollowsPinnedNow()
{
    pinCurrentInstant(utc(u"2024-03-05T22:30:00Z"_s));
    QCOMPARE(israelToday(), LocalDate(2024, 3, 6));
    QCOMPARE(currentInstant(), utc(u"2024-03-05T22:30:00Z"_s));
    pinCurrentInstant(utc(u"2024-03-05T21:59:00Z"_s));
    QCOMPARE(israelToday(), LocalDate(2024, 3, 5));
    pinCurrentInstant(std::nullopt);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const LocalDate today = israelToday();
    QVERIFY(today == LocalDate::of(before, israelZone())
            || today == LocalDate::of(QDateTime::currentDateTimeUtc(), israelZone()));
}

void tst_LocalDate::dateParseErrorCarriesText()
{
    try {
        const QString text = u"2024-7"_s;
        if (!YearMonth::parseOrNull(text))
            throw DateParseError(text);
        QFAIL("read a month that is not one");
    } catch (const DateParseError &e) {
        QCOMPARE(e.text, u"2024-7"_s);
    }
}

PELVO_TEST_GUILESS_MAIN(tst_LocalDate)
#include "tst_localdate.moc"
